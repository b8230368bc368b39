// The subcommands of ludovant-tool. Each takes the arguments after the tool's name (argv[0] is the
// subcommand) and returns the process exit status.
#pragma once

#include <string>
#include <vector>

#include "model/Game.h"
#include "model/OpenSaveGame.h"

int ToolPack(int argc, char** argv);
int ToolUnpack(int argc, char** argv);
int ToolCheck(int argc, char** argv);
int ToolRun(int argc, char** argv);
int ToolEval(int argc, char** argv);
int ToolDocs(int argc, char** argv);
int ToolPlay(int argc, char** argv);
int ToolReport(int argc, char** argv);
int ToolControls(int argc, char** argv);

// The game file of a game folder: its gam.elv (unless preferXml), else its only .xml file; empty, with the
// reason in `error`, when there is none.
std::string ResolveGameFolder(const std::string& folder, bool preferXml, std::string* error);

// Whether a display opens, asked before the window library touches one (it aborts the process when it finds
// none). When none does, writes one line, "ludovant-tool COMMAND: no display could be opened (why); ADVICE", and
// returns false.
bool ToolDisplayReady(const char* command, const char* advice);

// The XML files in the folder of a packaged game file that were changed after it (the player would not
// play those changes), as paths beside `packedFile`.
std::vector<std::string> NewerXmlBeside(const std::string& packedFile);

// A game read for checking: the game as the player reads it, its XML text and the reader's log lines.
struct LoadedGame {
    Game game;
    std::string xml;
    std::vector<std::string> readerLines;
    std::vector<int> readerRows;              // the line of the file each reader line was made at (0: not known)
    std::vector<LenientAttribute> attributes; // the attributes the reader read leniently
    std::vector<UnpairedImage> unpairedImages;
    std::vector<std::string> readerMeanings; // what each reader line means, in English
    bool packed = false;                     // read from a packaged gam.elv
};
// Reads an XML game file or a packaged gam.elv. False with the reason in `error` (empty when a message was
// already written) when there is no game to check.
bool LoadGameForCheck(const std::string& input, const std::string& passEnv, LoadedGame* out, std::string* error);
