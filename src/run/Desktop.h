// What the player checks before its first window: the display it needs, said in one line when it is missing;
// and what it tells the person who started it when there is no game to play.
#pragma once

#include <string>

struct NoGame;

// True when a display opens; otherwise writes one line saying why to standard error, and the player exits
// with status 1.
bool PlayerDisplayReady();

// A player started elsewhere than in its game's folder (a double click on an exported game, a shortcut, a
// terminal in another folder) plays the game beside its program: when the working directory holds no game
// (neither gam.elv nor the development game file) and the program's folder holds gam.elv, that folder becomes
// the working directory. True when it did.
bool EnterGameDirectoryBesideProgram();

// The game the player was given on its command line (a file dropped on the program, a path typed): a folder
// becomes the working directory; a file's folder does, and the file is the game to read: an XML game file
// (ending in .xml, any case) as the development game is read, any other as the packaged game. False, with the
// reason, when the path is neither a folder nor a file.
struct GivenGame {
    std::string packagedFile = "gam.elv";
    std::string xmlFile;
    bool folder = false; // a folder was given
};
bool EnterGivenGame(const std::string& path, GivenGame& game, std::string& error);

// The name of the running program's file ("Démo Ludovant.exe"), in UTF-8, from the program's first argument.
std::string ProgramFileName(const char* argv0);

// What the person who started the player is told when there is no game to play, in plain words: what is wrong
// (the first paragraph), what to do, and where the player looked. Paragraphs are separated by an empty line.
struct PersonMessage {
    std::string title;
    std::string text;
};
PersonMessage NoGameMessage(const NoGame& why, const std::string& program);
