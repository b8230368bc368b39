// Obtaining the game at start-up: the packaged file gam.elv of the working directory, else the development
// game file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/Game.h"

// Why no game could be read, for the person in front of the player (a window) as well as for the log.
struct NoGame {
    enum Reason {
        PackageMissing,    // no gam.elv in any of `folders`
        PackageUnreadable, // gam.elv is there but cannot be read (permissions, a folder of that name)
        PackageDamaged,    // gam.elv does not decrypt: cut, damaged, or packed with another pass phrase
        PackageEmpty,      // gam.elv decrypts to no text at all
        PackageNotAGame,   // gam.elv decrypts to a text that holds no game
        XmlGameUnreadable, // the XML game file the run was given cannot be read (no gam.elv was looked for)
    };
    Reason reason = PackageMissing;
    std::string packageName = "gam.elv"; // the packaged file's name (another when the player was given one)
    bool folderGiven = false;            // the folder looked in was named on the command line
    std::string package;              // gam.elv's absolute path (the first folder's when it is missing)
    std::string packageDetail;        // why gam.elv gave no game, as the log says it (French); empty when missing
    int readError = 0;                // PackageUnreadable: the errno value
    std::vector<std::string> folders; // the folders gam.elv was looked for in, absolute
    // The development game file (or the XML game file), absolute, when it exists but could not be read, and the
    // XML reader's description of why ("Error reading end tag."); both empty when there was none to read.
    std::string xmlGame;
    std::string xmlGameError;
};

// Replaces `game` with the game read. False when no game could be read from either source: the reason has been
// logged, the last line saying in one line what the real fault is, and `why` (when given) says it too.
// `programFolder` is a folder that was looked in for gam.elv before this one (the player's own, beside its
// program), named among the folders looked in when it holds no gam.elv either; empty for none.
// `packagedFile` is the packaged file's name in the working directory: gam.elv unless the player was given another.
bool ReadGameAtStartup(Game& game, const std::string& programFolder = std::string(), NoGame* why = nullptr,
                       const std::string& packagedFile = "gam.elv");

// Reads the XML game file `path` in place of gam.elv. False when it holds no game (the reader has logged why),
// and `why` (when given) says it.
bool ReadXmlGame(const std::string& path, Game& game, NoGame* why = nullptr);

// The game read on a thread of its own while the window opens, for the run to take when it comes to reading its game
// (PlayOptions::readAhead): the reading ReadGameAtStartup does (ReadXmlGame's when an XML game file is given), with
// the run's own log lines kept aside and written when the run takes the game, where it would have written them. The
// thread reads in a context of its own (base/RunContext.h): no fallbacks are watched and no trace is taken there.
// Made once the working directory is the game's.
class GameReadAhead {
public:
    struct Sources {
        std::string xmlGameFile;              // when set, read instead of gam.elv
        std::string programFolder;            // as ReadGameAtStartup's
        std::string packagedFile = "gam.elv"; // as ReadGameAtStartup's
        bool identity = false;                // also work out the game's identity (run/GameIdentity.h)
        // Other start-up work that needs no window (a font to load), done on the thread before the reading.
        std::function<void()> before;
    };
    explicit GameReadAhead(Sources sources);
    ~GameReadAhead(); // waits for the thread
    GameReadAhead(const GameReadAhead&) = delete;
    GameReadAhead& operator=(const GameReadAhead&) = delete;

    // Waits for the read, writes its log lines to the log in force and gives what was read, as ReadGameAtStartup
    // does (and `why` as it fills it). `identity` gets the game's identity when it was asked for and a game was read.
    // What the reading threw is thrown here. Once only.
    bool Take(Game& game, NoGame* why, std::string* identity);

private:
    struct Read;
    std::unique_ptr<Read> read_;
    std::thread thread_;
};
