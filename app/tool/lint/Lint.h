// The game checker: every mistake the player would silently ignore or turn into a wrong value, found in a
// game file and named one line each (where, level, a stable code, what was found, what to write instead).
#pragma once

#include <string>
#include <vector>

#include "base/Mistakes.h"
#include "model/OpenSaveGame.h"

class Game;

// One kind of mistake: its stable code, whether the game cannot do what it says (error) or does something
// legal but almost surely unintended (warning), and the text of its "Common mistakes" entry.
struct MistakeKind {
    Mistake id;
    bool error;
    const char* title;   // one line: the mistake
    const char* player;  // what the player does with it
    const char* write;   // what to write instead
    const char* example; // a mistaken text, as a maker wrote it
    const char* code() const { return MistakeCode(id); }
};

// Every kind the checker reports, one for each mistake, in the order of the enumeration and of the docs page.
const std::vector<MistakeKind>& MistakeKinds();

struct Finding {
    const MistakeKind* kind = nullptr;
    std::string scene;   // empty for the whole game
    int event = -1;      // counted as the log counts events: from 0, comments and folders included
    char slot = 0;       // 'c' condition, 'a' action, 0 neither
    int index = -1;      // the condition's or the action's position in its event, from 0
    std::string name;    // the condition's or the action's name
    int parameter = -1;  // the parameter's position, from 0
    std::string place;   // other places: "object \"o\", animation 0, direction 1", "Info/WindowW"...
    std::string message; // what was found and what the player does with it
    std::string fix;     // what to write instead; empty when nothing is known
    int order[5] = {-1, -1, -1, -1, -1};
};

// What the checker reads: the game as the player reads it, the file's own text (for its encoding), the directory
// files are looked for in, and what the reader read leniently (its log lines, the attributes).
struct LintInput {
    const Game* game = nullptr;
    std::string xml;
    std::string dir;
    std::vector<std::string> readerLines;
    std::vector<int> readerRows;              // the line of the XML file each was read at, when known
    std::vector<LenientAttribute> attributes; // the attributes the reader read leniently
    std::vector<UnpairedImage> unpairedImages;
    std::vector<std::string> readerMeanings; // what each reader line means, in English
    std::string packedFile;                  // the gam.elv checked, when it is one
    std::vector<std::string> newerXml;       // the XML game files beside it that are newer than it
};

std::vector<Finding> LintGame(const LintInput& input);

// One finding as one line of text: where: level code: what; write ...
std::string FormatFinding(const Finding& f);
// One finding as one JSON object on one line.
std::string FindingJson(const Finding& f);
// The "Common mistakes" page, in Markdown, from MistakeKinds().
std::string MistakesMarkdown();
