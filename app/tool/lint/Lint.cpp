// The game checker's walk: the file's text (encoding, attributes the reader reads leniently, event types),
// then each scene's objects, placements, conditions and actions, every parameter checked against the kind the
// name tables give it, every name against what the game defines, every expression parsed.
#include "tool/lint/Lint.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "base/ClosestName.h"
#include "base/Latin1.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/algo.h"
#include "events/Access.h"
#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "events/Params.h"
#include "events/SceneExpressions.h"
#include "events/Vocabulary.h"
#include "expr/Diagnose.h"
#include "expr/Parameter.h"
#include "expr/expression.h"
#include "model/Game.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Keys.h"
#include "run/FrameLoop.h"
#include "scene/Loading.h"
#include "scene/SceneIG.h"

namespace {

const MistakeKind* Kind(Mistake m) {
    return &MistakeKinds()[static_cast<size_t>(m)];
}

// The mistake of a code the event compiler names.
Mistake Coded(const char* code) {
    Mistake m = Mistake::Reader;
    if (!MistakeFromCode(code, &m))
        std::abort(); // a code that names no mistake is a programming error
    return m;
}

// Lowers a copy of the text. The cast to unsigned char matters for accented bytes: where char is
// signed, 0xE9 would reach tolower as a negative number, for which its behaviour is undefined.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Closest(const std::string& text, const std::vector<std::string>& valid) {
    return ClosestName(text, valid);
}

std::string BaseName(const std::string& path) {
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so a bare file name
    // comes back whole.
    return path.substr(path.find_last_of(kPathSeparators) + 1);
}

// A text as a finding quotes it; a very long one is cut, so that a finding stays one readable line.
std::string Quote(const std::string& s) {
    // A text of up to 80 bytes is quoted whole. A longer one shows its first 60 (80 - 20), which
    // leaves room for the dots and the length: a text of 200 reads as its first 60, then (200
    // characters).
    constexpr size_t kShown = 80;
    if (s.size() <= kShown)
        return "\"" + s + "\"";
    return "\"" + s.substr(0, kShown - 20) + "...\" (" + std::to_string(s.size()) + " characters)";
}

std::string Trimmed(const std::string& s) {
    // Spaces alone are trimmed, not tabs or line ends. A text made of nothing but spaces, or an
    // empty one, gives an empty result. For " a b " the first kept index is 1 and the last 3, so 3
    // - 1 + 1 = 3 characters remain: "a b".
    const size_t begin = s.find_first_not_of(' ');
    return begin == std::string::npos ? "" : s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

// The fix for a name nothing is defined with. When a definition differs from it only by surrounding spaces, the
// definition is the mistake (every use of the name misses it), so the fix points there; else the closest name.
std::string UnknownNameFix(const std::string& text, const std::vector<std::string>& valid) {
    // Both sides are trimmed, so "hero" is matched with a definition written "hero ". A definition
    // that already equals the trimmed text is left to the closest-name search below, since there
    // the use and not the definition has the spaces. An empty trimmed text is excluded, or it
    // would match a definition made of spaces.
    const std::string trimmed = Trimmed(text);
    for (const std::string& name : valid)
        if (name != trimmed && Trimmed(name) == trimmed && !trimmed.empty())
            return Quote(trimmed) + " where it is defined as " + Quote(name) + " (remove the surrounding spaces there)";
    const std::string closest = Closest(text, valid);
    return closest.empty() ? "" : Quote(closest);
}

// True for a regular file, also through a symbolic link, as stat follows links. A folder, a
// missing file and a path that cannot be reached give false.
bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The path of an existing file whose name differs from `relative` only in case, looked for one component at a
// time from `dir`; empty when there is none.
std::string SameNameOtherCase(const std::string& dir, const std::string& relative) {
    // The path is followed downwards: at each step the folder is listed, the entry equal to the
    // component when case is ignored is taken, and the next step lists that entry. With
    // images/hero.png written and Images/Hero.png on disk, `at` goes from dir to dir/Images to
    // dir/Images/Hero.png, while `found` gathers the same names without dir.
    std::vector<std::string> parts;
    SpliterV(&parts, relative, '/');
    std::string at = dir.empty() ? "." : dir;
    std::string found;
    for (const std::string& part : parts) {
        // A leading, doubled or trailing separator may leave an empty part; it and "." name no new
        // folder, so they add nothing to either path.
        if (part.empty() || part == ".") {
            continue;
        }
        DIR* d = opendir(at.c_str());
        if (!d)
            return "";
        std::string match;
        // Entries come in no particular order. A match that differs in case is held while the
        // listing goes on, because an entry with the exact spelling may still come; that one ends
        // the search.
        while (dirent* entry = readdir(d)) {
            if (Lower(entry->d_name) == Lower(part)) {
                match = entry->d_name;
                if (match == part)
                    break;
            }
        }
        closedir(d);
        if (match.empty())
            return "";
        at += "/" + match;
        found += (found.empty() ? "" : "/") + match;
    }
    // The last component may have matched a folder, so the result is given only when the whole
    // path is a regular file.
    return IsFile(at) ? found : "";
}

// The other files of the folder of `path` whose names differ from its name only in case: on Windows, and in a
// folder exported to it, they are one file, and which one a game opens depends on the system.
std::vector<std::string> CaseTwins(const std::string& path) {
    // A path without a slash is looked up in the current folder, and its whole text is the name.
    // The name itself is left out of the result by the exact comparison below, so a file with no
    // neighbour gives an empty list.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> twins;
    DIR* d = opendir(folder.c_str());
    if (!d)
        return twins;
    while (dirent* entry = readdir(d))
        if (entry->d_name != name && Lower(entry->d_name) == Lower(name))
            twins.push_back(entry->d_name);
    closedir(d);
    // readdir gives no fixed order, and CaseClash quotes the first twin: sorting keeps the message
    // the same from one run to the next.
    std::sort(twins.begin(), twins.end());
    return twins;
}

// Whether a file holds FLAC, which the desktop players decode and the web page does not.
bool IsFlac(const std::string& path) {
    char head[4] = {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // The first four bytes decide, whatever the file's extension says. A file that cannot be
    // opened or holds fewer than four bytes is not FLAC.
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return got == 4 && std::memcmp(head, "fLaC", 4) == 0;
}

bool In(const std::string& s, const std::vector<std::string_view>& words) {
    return std::find(words.begin(), words.end(), s) != words.end();
}

std::vector<std::string> Strings(const std::vector<std::string_view>& words) {
    return std::vector<std::string>(words.begin(), words.end());
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// A constant parameter's value as the player computes it: only for texts without references.
bool ConstantValue(const std::string& text, double* value) {
    return ParameterConstant(text, value) && *value != kErrorValue;
}

std::string Number(double v) {
    char out[64];
    std::snprintf(out, sizeof out, "%g", v);
    return out;
}

// A path the player opens here but not on every system: a drive letter, a `\` separator, an absolute path.
std::string NonPortable(const std::string& path) {
    // The result completes a sentence begun by the caller ("file ... starts with a drive letter"),
    // and an empty one means the path is portable. The first reason found is the one given:
    // C:\img\a.png is reported for its drive letter, although it also holds backslashes.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return "starts with a drive letter";
    if (path.find('\\') != std::string::npos)
        return "uses '\\' as a separator, which names no folder outside Windows";
    if (!path.empty() && path[0] == '/')
        return "is absolute: it names a file of this machine only, not one of the game's folder";
    return "";
}

std::string PortableFix(const std::string& path) {
    std::string fixed = path;
    // The order of the steps matters: separators are turned first, then the drive is cut, and the
    // slashes that leaves in front are removed last. C:\img\a.png becomes C:/img/a.png, then
    // /img/a.png, then img/a.png.
    std::replace(fixed.begin(), fixed.end(), '\\', '/');
    if (fixed.size() >= 2 && fixed[1] == ':')
        fixed = fixed.substr(2);
    while (!fixed.empty() && fixed[0] == '/')
        fixed = fixed.substr(1);
    return "a path relative to the game's folder with '/' separators, as " + Quote(fixed);
}

// What a scene defines and sets, gathered before its events are checked.
struct SceneFacts {
    std::set<std::string> objects;
    std::set<std::string> sceneVariables;  // set by ModVarScene
    std::set<std::string> objectVariables; // set by ModVarObjet, on any object
    std::set<std::string> timers;          // started by ResetTimer
    std::set<std::string> waited;          // read by a Timer condition
};

std::vector<std::string> List(const std::set<std::string>& s) {
    return std::vector<std::string>(s.begin(), s.end());
}

class Linter {
public:
    explicit Linter(const LintInput& in) : in_(in), game_(*in.game) {
        for (const Scene& s : game_.scenes) {
            sceneNames_.push_back(s.nom);
            compiled_.emplace_back();
            programs_.push_back(CompileEvents(s.events, &game_.scenes, &compiled_.back()));
        }
        images_.images.resize(game_.nomsImages.size());
        images_.defaultImageLoaded = true;
        for (std::string_view k : KeyNames())
            keyNames_.emplace_back(k);
    }

    std::vector<Finding> Run() {
        CheckText();
        for (const std::string& xml : in_.newerXml)
            Add(Global(Mistake::StalePackage,
                       Quote(BaseName(xml)) + " is newer than " + Quote(BaseName(in_.packedFile)) +
                           " (the player reads " + Quote(BaseName(in_.packedFile)) +
                           ": the changes since it was packed do not play, and they are not checked here: "
                           "ludovant-tool check " +
                           xml + " checks them)",
                       "the package again: ludovant-tool pack " + xml + " -o " + in_.packedFile));
        for (size_t i = 0; i < in_.readerLines.size(); ++i) {
            const std::string& line = in_.readerLines[i];
            const int row = i < in_.readerRows.size() ? in_.readerRows[i] : 0;
            // The lines about an unpaired image are said by its finding.
            if (std::any_of(in_.unpairedImages.begin(), in_.unpairedImages.end(),
                            [&](const UnpairedImage& u) { return row > 0 && u.row == row; }))
                continue;
            const std::string meaning = i < in_.readerMeanings.size() ? in_.readerMeanings[i] : "";
            Finding f = Global(Mistake::Reader, line + (meaning.empty() ? "" : " (" + meaning + ")"), "");
            // A package's lines are those of the text packed, which the maker does not see.
            if (in_.packedFile.empty() && i < in_.readerRows.size() && in_.readerRows[i] > 0)
                f.place = "line " + std::to_string(in_.readerRows[i]);
            Add(f);
        }
        CheckImages();
        // The window's sides are brought within what a window can be.
        for (const auto& [side, value] : {std::make_pair("WindowW", game_.windowW), {"WindowH", game_.windowH}})
            if (value < kMinWindowSide || value > kMaxWindowSide) {
                Finding f =
                    Global(Mistake::WindowSize,
                           std::string(side) + " " + std::to_string(value) + " is outside " +
                               std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                               " (the window is " + std::to_string(std::clamp(value, kMinWindowSide, kMaxWindowSide)) +
                               " pixels, the game's view stays " + std::to_string(value) + ")",
                           "a size from " + std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide));
                f.place = std::string("Info/") + side;
                Add(f);
            }
        for (size_t s = 0; s < game_.scenes.size(); ++s)
            CheckScene(static_cast<int>(s));
        for (const auto& [key, place] : variablesSet_) {
            const auto& [object, name] = key;
            const bool spaces = !name.empty() && (std::isspace(static_cast<unsigned char>(name.front())) ||
                                                  std::isspace(static_cast<unsigned char>(name.back())));
            if (spaces || (object ? objectVariablesRead_ : sceneVariablesRead_).count(name))
                continue; // a name with spaces is named as such where it is set
            here_ = place;
            Add(At(Mistake::UnreadVariable,
                   std::string(object ? "object" : "scene") + " variable " + Quote(name) +
                       " is set but nothing in the game reads it (no condition, no " +
                       (object ? "OBJ(...[" + name + "])" : "VAL(" + name + "[])") + ")",
                   Fix(Closest(name, List(object ? objectVariablesRead_ : sceneVariablesRead_)))));
        }
        here_ = Place();
        std::stable_sort(found_.begin(), found_.end(), [](const Finding& a, const Finding& b) {
            return std::lexicographical_compare(a.order, a.order + 5, b.order, b.order + 5);
        });
        return found_;
    }

private:
    // Where the finding being made is: set by the walk, copied into each finding.
    struct Place {
        // A value of -1, or a slot of 0, means that level does not apply. A finding about an event
        // as a whole has an event number but slot 0 and index -1; one about a call's third
        // parameter has all levels filled, with parameter 2, as the counts start at 0.
        int sceneIndex = -1;
        int event = -1;
        char slot = 0;
        int index = -1;
        std::string name;
        int parameter = -1;
    };

    // A finding made again at the same place (a reference repeated in one expression) is said once.
    void Add(Finding f) {
        std::string key = f.kind->code() + std::string(1, '\0') + f.message + '\0' + f.place;
        for (int o : f.order)
            key += '\0' + std::to_string(o);
        if (said_.insert(key).second)
            found_.push_back(std::move(f));
    }

    Finding Global(Mistake code, const std::string& message, const std::string& fix) {
        Finding f;
        f.kind = Kind(code);
        f.message = message;
        f.fix = fix;
        return f;
    }

    Finding At(Mistake code, const std::string& message, const std::string& fix) {
        Finding f = Global(code, message, fix);
        if (here_.sceneIndex >= 0)
            f.scene = game_.scenes[static_cast<size_t>(here_.sceneIndex)].nom;
        f.event = here_.event;
        f.slot = here_.slot;
        f.index = here_.index;
        f.name = here_.name;
        f.parameter = here_.parameter;
        f.order[0] = here_.sceneIndex;
        f.order[1] = here_.event;
        f.order[2] = here_.slot == 'c' ? 1 : here_.slot == 'a' ? 2 : 0;
        f.order[3] = here_.index;
        f.order[4] = here_.parameter;
        return f;
    }

    // --- The file's own text ---------------------------------------------------------------------------------

    void CheckText() {
        const Latin1Misread misread = FindLatin1Misread(in_.xml);
        const std::string bytes = in_.xml.substr(misread.at, misread.length);
        const int line = 1 + static_cast<int>(std::count(in_.xml.begin(), in_.xml.begin() + misread.at, '\n'));
        if (misread.kind == Latin1Misread::Kind::Utf8)
            Add(Global(Mistake::Utf8File,
                       "the file holds UTF-8 sequences, which the player reads as ISO-8859-1 (the first, on line " +
                           std::to_string(line) + ": \"" + bytes + "\" shows as \"" + Latin1ToUtf8(bytes) + "\")",
                       "the file saved as ISO-8859-1 (Latin-1)"));
        else if (misread.kind == Latin1Misread::Kind::Control)
            WindowsCharacters(misread, line);
        UnpairedImages();
        for (const LenientAttribute& a : in_.attributes)
            Lenient(a);
        here_ = Place();
    }

    // The reader keeps the images' names and files in two lists, each entry appended when its attribute is
    // there: an Image without one of them shifts one list against the other for every image after it.
    void UnpairedImages() {
        for (const UnpairedImage& u : in_.unpairedImages) {
            std::string message, fix;
            if (u.missing == std::string("fichier")) {
                message = "image " + Quote(u.nom) +
                          " has no fichier (the player pairs names and files in their order: " +
                          (u.last ? std::string("this image has no file and is drawn as the default image")
                                  : "each image after it takes the file of the next one, and the last has no file") +
                          ")";
                fix = "fichier=\"images/...png\" on it";
            } else if (u.missing == std::string("nom")) {
                message = "the image of file " + Quote(u.fichier) + " has no nom (no direction can name it" +
                          (u.last ? std::string(")")
                                  : "; the player pairs names and files in their order: each image after it takes the "
                                    "file of the one before it)");
                fix = "nom=\"...\" on it, the name directions use";
            } else {
                message = "an image has neither nom nor fichier (it is skipped)";
                fix = "nom and fichier on it, or the element removed";
            }
            Finding f = Global(Mistake::ImageUnpaired, message, fix);
            f.place = "Images/Image " + std::to_string(u.index) + " (line " + std::to_string(u.row) + ")";
            Add(f);
        }
    }

    // Bytes 0x80 to 0x9F: Windows editors write their curly quotes, dashes, "…", "œ" and "€" there, where
    // ISO-8859-1, the game's encoding, has no letter but control codes.
    void WindowsCharacters(const Latin1Misread& misread, int line) {
        static const char* const kWindows[32] = {"€", "",  "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š",
                                                 "‹", "Œ", "",  "Ž", "",  "",  "‘", "’", "“", "”", "•",
                                                 "–", "—", "˜", "™", "š", "›", "œ", "",  "ž", "Ÿ"};
        const size_t count = misread.count;
        const unsigned char c = static_cast<unsigned char>(in_.xml[misread.at]);
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", c);
        Finding f = Global(Mistake::WindowsCharacter,
                           std::to_string(count) + " byte" + (count > 1 ? "s" : "") +
                               " from 0x80 to 0x9F, which ISO-8859-1 has no letter for (the first, " + code +
                               (kWindows[c - 0x80][0] ? std::string(", Windows' \"") + kWindows[c - 0x80] + "\"" : "") +
                               ", on line " + std::to_string(line) + "): the text shows no letter there",
                           "plain ASCII in their place: \"...\" for \"…\", ' and \" for curly quotes, - for dashes, "
                           "oe for \"œ\", EUR for \"€\"");
        Add(f);
    }

    // An attribute the reader read leniently, named where it is: the Info part, a scene's colour, an object's
    // animation or direction, a placement, a condition or an action.
    void Lenient(const LenientAttribute& a) {
        here_ = Place();
        here_.sceneIndex = a.scene;
        std::string place;
        if (a.scene < 0) {
            place = "Info/" + a.info;
        } else if (a.animation >= 0) {
            place = "object " + Quote(a.object) + ", animation " + std::to_string(a.animation);
            if (a.kind != LenientAttribute::Kind::TrueUnlessFalse)
                place += ", direction " + std::to_string(a.direction);
        } else if (a.placement >= 0) {
            place = "placement " + std::to_string(a.placement) + " " + Quote(a.placementName);
        } else if (a.event >= 0) {
            here_.event = a.event;
            here_.slot = a.slot;
            here_.index = a.index;
            here_.name = a.call;
        } else {
            place = "background colour";
        }
        switch (a.kind) {
        case LenientAttribute::Kind::Integer:
            Integer(a, place);
            break;
        case LenientAttribute::Kind::Real:
            Real(a, place);
            break;
        case LenientAttribute::Kind::TrueUnlessFalse:
        case LenientAttribute::Kind::TrueOnlyWhenTrue:
            Flag(a, place);
            break;
        }
        here_ = Place();
    }

    void Integer(const LenientAttribute& a, const std::string& place) {
        const std::string v = std::to_string(static_cast<long>(a.value));
        Finding f =
            At(Mistake::LooseNumber,
               a.attribute + "=" + Quote(a.text) + (a.number ? " reads as " + v : " is no number: the default is kept"),
               a.number ? Quote(v) : "an integer");
        f.place = place;
        Add(f);
    }

    void Real(const LenientAttribute& a, const std::string& place) {
        std::string fix = "a number with a decimal point";
        if (a.text.find(',') != std::string::npos) {
            std::string dotted = a.text;
            std::replace(dotted.begin(), dotted.end(), ',', '.');
            fix = Quote(dotted);
        }
        Finding f = At(Mistake::LooseNumber, a.attribute + "=" + Quote(a.text) + " reads as " + ::Number(a.value), fix);
        f.place = place;
        Add(f);
    }

    // A flag the reader reads as true unless written `false`, or as true only when written `true`.
    void Flag(const LenientAttribute& a, const std::string& place) {
        const bool reads = a.kind == LenientAttribute::Kind::TrueUnlessFalse;
        const std::string lower = Lower(a.text);
        const bool meant = lower == "true" || lower == "1" || lower == "yes" || lower == "oui" || lower == "vrai";
        const bool meantKnown =
            meant || lower == "false" || lower == "0" || lower == "no" || lower == "non" || lower == "faux";
        const char* read = reads ? "true" : "false";
        const bool opposite = meantKnown && meant != reads;
        // The game plays as it reads today, and the maker may have tuned the rest to that: both fixes are named.
        const std::string plays = opposite && a.attribute == "Contraire" ? " (the condition is not negated)" : "";
        Finding f = At(opposite ? Mistake::BadBoolean : Mistake::LooseBoolean,
                       a.attribute + "=" + Quote(a.text) + " reads as " + read + plays,
                       opposite ? Quote(read) + " to keep what plays, " + Quote(meant ? "true" : "false") +
                                      " for what " + Quote(a.text) + " says"
                       : meantKnown ? Quote(meant ? "true" : "false")
                                    : "\"true\" or \"false\"");
        f.place = place;
        Add(f);
    }

    // --- Images ------------------------------------------------------------------------------------------------

    // Remembers where a variable is first set, and names a name with spaces at its ends.
    void NoteSet(const CompiledAction& a) {
        const bool object = a.name == "ModVarObjet";
        const size_t k = object ? 1 : 0;
        if ((a.name != "ModVarScene" && !object) || a.params.size() <= k)
            return;
        const std::string& name = a.params[k].text;
        Place at = here_;
        at.parameter = static_cast<int>(k);
        variablesSet_.emplace(std::make_pair(object, name), at);
        if (!name.empty() && (std::isspace(static_cast<unsigned char>(name.front())) ||
                              std::isspace(static_cast<unsigned char>(name.back())))) {
            const size_t b = name.find_first_not_of(" \t"), e = name.find_last_not_of(" \t");
            here_.parameter = static_cast<int>(k);
            Add(At(Mistake::VariableSpaces,
                   "variable name " + Quote(name) + " has spaces at its ends: it is another name than " +
                       Quote(b == std::string::npos ? "" : name.substr(b, e - b + 1)),
                   Quote(b == std::string::npos ? "" : name.substr(b, e - b + 1))));
            here_.parameter = -1;
        }
    }

    // Whether the scene may hold several objects of a name: placed more than once, or created or duplicated.
    bool Several(const std::string& name) const { return several_.count(name) > 0; }

    // Where the player, working in the game's folder, opens a file: an absolute path as it is.
    std::string Path(const std::string& file) const {
        // The path library does the joining: with an absolute right-hand side, operator/ gives
        // that side alone, which matches how the player opens such a path. With no game folder
        // given, the file is taken from the current one.
        return in_.dir.empty() ? file : (std::filesystem::path(in_.dir) / file).string();
    }

    // A file the game names beside one whose name differs only in case.
    void CaseClash(const std::string& file, const std::string& what) {
        const std::vector<std::string> twins = CaseTwins(Path(file));
        if (twins.empty())
            return;
        const std::string message = what + "file " + Quote(file) + " has a neighbour named " + Quote(twins.front()) +
                                    ", which differs only in case (on Windows and in a folder exported to it they "
                                    "are one file: which one plays depends on the system)";
        const std::string fix = "a name that differs by more than case for one of the two";
        Add(what.empty() ? At(Mistake::CaseClash, message, fix) : Global(Mistake::CaseClash, message, fix));
    }

    std::string FileFix(const std::string& file) const {
        const std::string other = SameNameOtherCase(in_.dir, file);
        return other.empty() ? "" : Quote(other);
    }

    void CheckImages() {
        for (const char* name : {"Vide.png", "vide.png"}) {
            Image image;
            if (!IsFile(Path(name)))
                Add(Global(Mistake::MissingImage,
                           std::string("default image ") + Quote(name) + " is missing beside the game " +
                               (name[0] == 'V' ? "(without it no scene loads: nothing plays)"
                                               : "(the reader's placeholder for images it cannot read)"),
                           ""));
            else if (!image.LoadFromFile(Path(name)))
                Add(Global(Mistake::UndecodableImage,
                           std::string("default image ") + Quote(name) +
                               " is no image the player can decode (without it no scene loads)",
                           "a PNG, JPEG, BMP, TGA or GIF file"));
        }
        for (size_t i = 0; i < game_.fichiersImages.size(); ++i) {
            const std::string name = i < game_.nomsImages.size() ? Quote(game_.nomsImages[i]) : "#" + std::to_string(i);
            const std::string& file = game_.fichiersImages[i];
            const std::string portable = NonPortable(file);
            if (!portable.empty())
                Add(Global(Mistake::NonPortablePath,
                           "image " + name + ": file " + Quote(file) + " " + portable +
                               (IsFile(Path(file)) ? "" : " (here it opens nothing: the default image is drawn)"),
                           PortableFix(file)));
            Image image;
            if (!IsFile(Path(file))) {
                if (portable.empty())
                    Add(Global(Mistake::MissingImage, "image " + name + ": file " + Quote(file) + " is missing",
                               FileFix(file)));
            } else if (!image.LoadFromFile(Path(file))) {
                Add(Global(Mistake::UndecodableImage,
                           "image " + name + ": file " + Quote(file) +
                               " is no image the player can decode (the default image is drawn instead)",
                           "a PNG, JPEG, BMP, TGA or GIF file"));
            }
            if (IsFile(Path(file)))
                CaseClash(file, "image " + name + ": ");
        }
    }

    // --- Scenes --------------------------------------------------------------------------------------------------

    void CheckScene(int s) {
        const Scene& scene = game_.scenes[static_cast<size_t>(s)];
        here_ = Place();
        here_.sceneIndex = s;
        // The background colour: each component taken modulo 256, as the window is given it.
        std::string drawn;
        for (const auto& [name, value] : {std::make_pair("r", scene.r), {"v", scene.v}, {"b", scene.b}})
            if (value < 0 || value > 255)
                drawn += (drawn.empty() ? "" : ", ") + std::string(name) + "=\"" + std::to_string(value) +
                         "\" is drawn as " + std::to_string(static_cast<uint8_t>(value));
        if (!drawn.empty()) {
            Finding f =
                At(Mistake::ColourRange, "the background colour has a component outside 0 to 255 (" + drawn + ")",
                   "numbers from 0 to 255");
            f.place = "background colour";
            Add(f);
        }
        // The scene as the player loads it, every image an undecoded one: what its objects show is theirs to say.
        loaded_ = std::make_unique<SceneIG>();
        LoadScene(game_, static_cast<unsigned>(s), loaded_.get(), nullptr, images_);
        facts_ = SceneFacts();
        for (const Object& o : scene.objets)
            facts_.objects.insert(o.nom);
        several_.clear();
        std::set<std::string> placed;
        for (const Position& p : scene.positions)
            if (!placed.insert(p.nom).second)
                several_.insert(p.nom);
        program_ = &programs_[static_cast<size_t>(s)];
        for (const CompiledEvent& e : program_->events)
            for (const CompiledAction& a : e.actions) {
                if (a.kind == ActionKind::Skipped || a.params.empty())
                    continue;
                const std::string& first = a.Text(0);
                if (a.name == "ModVarScene")
                    facts_.sceneVariables.insert(first);
                else if (a.name == "ModVarObjet")
                    facts_.objectVariables.insert(a.Text(1));
                else if (a.name == "ResetTimer")
                    facts_.timers.insert(first);
                else if (a.name == "Create" || a.name == "Duplicate")
                    several_.insert(first);
            }
        for (const CompiledEvent& e : program_->events)
            for (const CompiledCondition& c : e.conditions)
                if (c.runs && c.name == "Timer")
                    facts_.waited.insert(c.Text(1));
        const std::vector<std::string> images(game_.nomsImages.begin(), game_.nomsImages.end());
        const std::set<std::string> imageSet(images.begin(), images.end());
        for (const Object& o : scene.objets)
            for (size_t a = 0; a < o.animations.size(); ++a)
                for (size_t d = 0; d < o.animations[a].images.size(); ++d) {
                    std::vector<std::string> names;
                    SpliterV(&names, o.animations[a].images[d], ';');
                    for (const std::string& n : names)
                        if (!imageSet.count(n)) {
                            Finding f =
                                At(Mistake::UnknownImage, "no image is named " + Quote(n), UnknownNameFix(n, images));
                            f.place = "object " + Quote(o.nom) + ", animation " + std::to_string(a) + ", direction " +
                                      std::to_string(d);
                            Add(f);
                        }
                }
        for (size_t i = 0; i < scene.positions.size(); ++i) {
            const Position& p = scene.positions[i];
            const Object* o = Definition(p.nom);
            if (!o) {
                Add(At(Mistake::UnknownPlacement,
                       "a placement names " + Quote(p.nom) + ", which the scene does not define",
                       UnknownNameFix(p.nom, List(facts_.objects))));
                continue;
            }
            const std::string place = "placement " + std::to_string(i) + " " + Quote(p.nom);
            const int animations = static_cast<int>(o->animations.size());
            const bool known = p.animation >= 0 && p.animation < animations;
            if (!known) {
                Finding f = At(Mistake::UnknownAnimation,
                               "animation " + std::to_string(p.animation) + ": " + Quote(p.nom) + " has " +
                                   std::to_string(animations) + " animation" + (animations == 1 ? "" : "s") +
                                   " (the object keeps animation 0)",
                               "an animation from 0 to " + std::to_string(animations ? animations - 1 : 0));
                f.place = place;
                Add(f);
            }
            // The placement's animation is taken only when the object shows it in the placement's direction; else
            // the object keeps animation 0, drawn with no image when that one does not show the direction either.
            const int target = known ? p.animation : 0;
            if (animations > 0 && !Accepts(*o, target, p.direction)) {
                const bool drawn = target != 0 && Accepts(*o, 0, p.direction);
                Finding f = At(Mistake::UnknownDirection,
                               "direction " + std::to_string(p.direction) + ": animation " + std::to_string(target) +
                                   " of " + Quote(p.nom) + " has " + Directions(*o, target) +
                                   (drawn ? " (the object keeps animation 0)" : " (the object is drawn with no image)"),
                               "one of its " + Directions(*o, target));
                f.place = place;
                Add(f);
            }
        }
        for (size_t e = 0; e < program_->events.size(); ++e) {
            const CompiledEvent& event = program_->events[e];
            if (event.type == EventType::Skipped)
                continue;
            here_.event = static_cast<int>(e);
            here_.slot = 0;
            here_.index = -1;
            here_.name.clear();
            ReportCompiled(0, -1);
            selected_.clear();
            conditionSelected_.clear();
            created_.clear();
            createdUnknown_ = false;
            // An OR event's selection, like the one a negated condition leaves, is not followed name by name.
            everySelected_ = event.type != EventType::And;
            for (const CompiledCondition& c : event.conditions) {
                CheckCall('c', c, c.entry ? &c.entry->parameters : nullptr);
                everySelected_ = everySelected_ || (c.negated && !c.loc); // it keeps every object of other names
                if (c.entry && !c.entry->negatable && c.negated)
                    Add(At(Mistake::IgnoredContraire,
                           "Contraire=\"true\": " + Quote(c.name) +
                               " does not read its negation flag (it is not negated)",
                           "Contraire=\"false\", and for the opposite a condition that tests it"));
            }
            for (const CompiledAction& a : event.actions) {
                CheckCall('a', a, a.kind == ActionKind::Skipped ? nullptr : &a.entry->parameters);
                CheckDisplayNumbers(a);
                CheckImageRestart(event, a);
                CheckTimerRestart(event, a);
                CheckCameraLimits(a);
                CheckHiddenCollision(event, a);
                NoteSet(a);
                // The scene change ends the event: the actions after it never run (after a first Scene naming no
                // scene, the finding of that name says so).
                if (a.kind == ActionKind::Scene && a.Code(0) >= 0 &&
                    a.index + 1 < static_cast<int>(event.actions.size()) &&
                    std::none_of(event.actions.begin(), event.actions.begin() + a.index,
                                 [](const CompiledAction& earlier) { return earlier.kind == ActionKind::Scene; })) {
                    const CompiledAction& next = event.actions[static_cast<size_t>(a.index) + 1];
                    here_.index = next.index;
                    here_.name = next.name;
                    const size_t after = event.actions.size() - static_cast<size_t>(next.index);
                    Add(At(Mistake::AfterSceneChange,
                           Quote(next.name) +
                               (after > 1 ? " and the " + std::to_string(after - 1) + " after it follow" : " follows") +
                               " \"Scene\" in the event: the scene change ends the event, so " +
                               (after > 1 ? "they never run" : "it never runs"),
                           "the action before \"Scene\" (a sound on a channel goes on playing in the new scene), or in "
                           "the new scene's DepartScene event"));
                    here_.index = a.index;
                    here_.name = a.name;
                }
                if ((a.name == "PlaySound" || a.name == "PlayMusic") &&
                    std::any_of(event.actions.begin() + a.index + 1, event.actions.end(),
                                [](const CompiledAction& later) { return later.kind == ActionKind::Scene; }))
                    Add(At(Mistake::SoundCutByScene,
                           Quote(a.name) + " is followed by \"Scene\" in the same event: the scene change stops it "
                                           "at once (it is not heard)",
                           a.name + "Canal with a channel from 0 to 15: a channel goes on playing after a scene "
                                    "change"));
            }
        }
        here_ = Place();
    }

    static std::string Fix(const std::string& name) { return name.empty() ? "" : Quote(name); }

    // The compiler's diagnostics for the event being walked: its type (slot 0), or one call and its parameters.
    void ReportCompiled(char slot, int index) {
        for (const EventDiagnostic& d : compiled_[static_cast<size_t>(here_.sceneIndex)])
            if (d.event == here_.event && d.slot == slot && d.index == index) {
                here_.parameter = d.parameter;
                Add(CompiledFinding(d));
            }
        here_.parameter = -1;
    }

    Finding CompiledFinding(const EventDiagnostic& d) {
        const Mistake code = Coded(d.code);
        const std::string what = d.slot == 'c' ? "condition" : "action";
        const std::string instead = " (" + d.instead + ")";
        if (code == Mistake::BadEventType) {
            const std::string closest = Closest(d.text, Strings(EventTypeNames()));
            return At(code, "event type " + Quote(d.text) + " is neither AND nor OR: " + d.instead,
                      closest.empty() ? "\"AND\" or \"OR\"" : Quote(closest));
        }
        if (code == Mistake::UnknownCondition || code == Mistake::UnknownAction)
            return At(code, "unknown " + what + " name " + Quote(d.text) + instead,
                      Fix(Closest(d.text, Names(d.slot))));
        if (code == Mistake::ParameterCount)
            return At(code,
                      std::to_string(d.given) + " parameter" + (d.given == 1 ? "" : "s") + ", the " + what + " reads " +
                          std::to_string(d.reads) + instead,
                      "");
        if (code == Mistake::ExtraParameters)
            return At(code,
                      std::to_string(d.given) + " parameters, the " + what + " reads " + std::to_string(d.reads) +
                          instead,
                      "");
        if (code == Mistake::BadComparison) {
            static const std::map<std::string, std::string> usual = {
                {"==", "="}, {"=<", "<="}, {"=>", ">="}, {"<>", "!="}, {"=!", "!="}, {"≠", "!="}, {"===", "="}};
            const auto u = usual.find(d.text);
            return At(code, Quote(d.text) + " is no comparison" + instead,
                      u != usual.end() ? Quote(u->second) : "one of " + Join(VocabularyWords(ParamKind::Compare)));
        }
        if (code == Mistake::BadOperator) {
            static const std::map<std::string, std::string> usual = {
                {"+=", "+"}, {"-=", "-"}, {"*=", "*"}, {"/=", "/"}, {"==", "="}, {":=", "="},
                {"x", "*"},  {"X", "*"},  {"×", "*"},  {"÷", "/"},  {"++", "+"}, {"--", "-"}};
            const auto u = usual.find(d.text);
            return At(code, Quote(d.text) + " is no operator" + instead,
                      u != usual.end() ? Quote(u->second) : "one of " + Join(VocabularyWords(ParamKind::Assign)));
        }
        if (code == Mistake::UnknownKey) {
            static const std::map<std::string, std::string> usual = {
                {"enter", "Return"},     {"backspace", "Back"},   {"esc", "Escape"},  {"ctrl", "LControl"},
                {"control", "LControl"}, {"shift", "LShift"},     {"alt", "LAlt"},    {"spacebar", "Space"},
                {"del", "Delete"},       {"ins", "Insert"},       {"pgup", "PageUp"}, {"pgdn", "PageDown"},
                {"leftarrow", "Left"},   {"rightarrow", "Right"}, {"uparrow", "Up"},  {"downarrow", "Down"}};
            std::string fix;
            const auto u = usual.find(Lower(d.text));
            if (u != usual.end())
                fix = u->second;
            else if (d.text.size() == 1 && std::isdigit(static_cast<unsigned char>(d.text[0])))
                fix = "Num" + d.text;
            else if (d.text != "Count")
                fix = Closest(d.text, keyNames_);
            return At(code, Quote(d.text) + " is no key name" + instead, Fix(fix));
        }
        if (code == Mistake::UnknownButton)
            return At(code, Quote(d.text) + " is no mouse button name" + instead,
                      Fix(Closest(d.text, VocabularyWords(ParamKind::Button))));
        if (code == Mistake::UnknownScene)
            return At(code, "no scene is named " + Quote(d.text), Fix(Closest(d.text, sceneNames_)));
        return At(code, Quote(d.text) + instead, "");
    }

    // For a scene variable read where nothing sets it: the other scenes that set it, which do not hand it over.
    std::string ElsewhereSet(const std::string& name) const {
        std::string scenes;
        for (size_t i = 0; i < game_.scenes.size(); ++i)
            if (static_cast<int>(i) != here_.sceneIndex && programs_[i].Sets("ModVarScene", 0, name))
                scenes += (scenes.empty() ? "" : ", ") + Quote(game_.scenes[i].nom);
        return scenes.empty() ? ""
                              : ": scene " + scenes + " sets it, but scene variables do not survive a scene change";
    }

    // Whether a call's loc flag can change anything: it chooses the objects an object name means and the list
    // references are read in, so a call with neither reads it for nothing.
    static bool ReadsLoc(const ParamKinds& kinds) {
        for (int k = 0; k < kinds.size(); ++k)
            switch (kinds[k]) {
            case ParamKind::Object:
            case ParamKind::Expression:
            case ParamKind::Colour:
            case ParamKind::Text:
            case ParamKind::Persistence:
            case ParamKind::Channel:
                return true;
            // The kinds not listed above read the same with either value of the flag. A new kind
            // that names an object or computes an expression has to be added to the list, or its
            // calls get an ignored-loc finding.
            default:
                break;
            }
        return false;
    }

    // The scene's first definition of an object name as the player loaded it (its images made sprites), or null.
    const Object* Definition(const std::string& name) const {
        for (const Object& o : loaded_->objectDefinitions)
            if (o.nom == name)
                return &o;
        return nullptr;
    }

    // Whether the object, turned to direction `d`, takes animation `a`: the object's own answer.
    static bool Accepts(const Object& definition, int a, int d) {
        Object o = definition;
        o.direc = static_cast<unsigned>(d);
        return o.SetAnim(a);
    }

    // The directions the object shows animation `a` in, as a finding lists them.
    static std::string Directions(const Object& o, int a) {
        std::string list;
        for (size_t d = 0; d < o.animations[static_cast<size_t>(a)].sprites.size(); ++d)
            if (Accepts(o, a, static_cast<int>(d)))
                list += (list.empty() ? "" : ", ") + std::to_string(d);
        return list.empty() ? "no direction with images" : "directions " + list;
    }

    // The most images a direction shows: of `direction` in any animation (ChangeDirection; any direction of a
    // rotating one), or of any direction of animation `animation` (ChangeAnimation); -1 for any.
    static size_t MostImages(const Object& o, int animation, int direction) {
        size_t most = 0;
        for (size_t a = 0; a < o.animations.size(); ++a)
            for (size_t d = 0; d < o.animations[a].sprites.size(); ++d)
                if ((animation < 0 || a == static_cast<size_t>(animation)) &&
                    (direction < 0 || d == static_cast<size_t>(direction) || !o.animations[a].typeNormal))
                    most = std::max(most, o.animations[a].sprites[d].size());
        return most;
    }

    // ChangeAnimation or ChangeDirection to a number, in an event that holds frame after frame (a key held, a
    // collision, a position): each time it runs the image starts again from the first, even when the object already
    // has that animation or direction, so an animation of several images never plays. An event that runs once
    // (DepartScene), now and then (Timer), or tests what it sets (the animation, the direction, a variable it
    // sets) is left alone.
    void CheckImageRestart(const CompiledEvent& event, const CompiledAction& action) {
        const bool animation = action.name == "ChangeAnimation";
        if ((!animation && action.name != "ChangeDirection") || action.params.size() < 2)
            return;
        double v = 0;
        const Object* o = Definition(action.Text(0));
        if (!o || !ConstantValue(action.Text(1), &v))
            return;
        const int n = ToIntField(v);
        if (MostImages(*o, animation ? n : -1, animation ? -1 : n) < 2)
            return; // one image: nothing to see restart
        // A condition that reads what the action sets: OBJ(object[anim]) or OBJ(object[direc]).
        const auto readsIt = [&](const ReferenceShape& r) {
            return r.reference.kind == ExprReference::Kind::Object && r.reference.name == action.Text(0) &&
                   ReadsOf(r.reference) == (animation ? Reads::Anim : Reads::Direc);
        };
        if (Guarded(event, [&](const CompiledCondition& c) {
                if (c.name == (animation ? "NumeroAnimation" : "Direction"))
                    return true;
                for (const CompiledParam& p : c.params) {
                    const std::vector<ReferenceShape> shapes = ReferenceShapes(p.text);
                    if (std::any_of(shapes.begin(), shapes.end(), readsIt))
                        return true;
                }
                return false;
            }))
            return;
        here_.parameter = 1;
        const std::string what = animation ? "animation" : "direction";
        Add(At(Mistake::ImageRestart,
               Quote(action.name) + " sets " + Quote(action.Text(0)) + "'s " + what + " to " + Quote(action.Text(1)) +
                   " in every frame the event holds: each time its image starts again from the first (the " + what +
                   " does not play)",
               std::string("a condition before it that the ") + what + " is not already " + action.Text(1) + ": " +
                   (animation ? "NumeroAnimation" : "Direction") + " " + Quote(action.Text(0)) + ", " +
                   Quote(action.Text(1)) + ", \"!=\""));
        here_.parameter = -1;
    }

    // Whether an event that may hold frame after frame does not run its actions again and again: it runs once
    // (DepartScene), now and then (Timer), tests a variable its actions set, or has a condition `guard` accepts.
    template <typename Guard> static bool Guarded(const CompiledEvent& event, Guard guard) {
        std::set<std::string> set; // the variables the event's actions set
        for (const CompiledAction& a : event.actions)
            if ((a.name == "ModVarScene" || a.name == "ModVarObjet") && !a.params.empty())
                set.insert(a.Text(a.name == "ModVarObjet" ? 1 : 0));
        return std::any_of(event.conditions.begin(), event.conditions.end(), [&](const CompiledCondition& c) {
            return c.name == "DepartScene" || c.name == "Timer" || guard(c) ||
                   ((c.name == "VarScene" || c.name == "VarObjet") && !c.params.empty() &&
                    set.count(c.Text(c.name == "VarObjet" ? 1 : 0)));
        });
    }

    // Cache on an object the event's Collision tested: a hidden object still collides, so the event holds on in every
    // frame they touch and its other actions run again each time.
    void CheckHiddenCollision(const CompiledEvent& event, const CompiledAction& action) {
        if (action.name != "Cache" || action.params.empty())
            return;
        const std::string& hidden = action.Text(0);
        const auto collides = [&](const CompiledCondition& c) {
            return c.name == "Collision" && c.runs && (c.Text(0) == hidden || c.Text(1) == hidden);
        };
        const auto other = [&](const CompiledAction& a) { return a.name != "Cache" && a.name != "Montre"; };
        if (std::none_of(event.conditions.begin(), event.conditions.end(), collides) ||
            std::none_of(event.actions.begin(), event.actions.end(), other) ||
            Guarded(event, [&](const CompiledCondition& c) {
                return (c.name == "Visible" || c.name == "Opacity") && !c.params.empty() && c.Text(0) == hidden;
            }))
            return;
        here_.parameter = 0;
        Add(At(Mistake::HiddenCollides,
               "\"Cache\" hides " + Quote(hidden) +
                   " after its Collision, but a hidden object still collides: the event holds on in every frame they "
                   "touch, and its other actions run again each time",
               "Delete " + Quote(hidden) + " to take it away, Opacity " + Quote(hidden) +
                   " 0 (a transparent object does not collide), or a condition Visible " + Quote(hidden) +
                   " before the Collision"));
        here_.parameter = -1;
    }

    // ResetTimer in an event that runs in every frame (an AND of Toujours only, or none; an OR with one): the timer
    // never runs for more than a frame, so a Timer condition waiting for it never holds.
    void CheckTimerRestart(const CompiledEvent& event, const CompiledAction& action) {
        const auto always = [](const CompiledCondition& c) { return c.name == "Toujours"; };
        const bool everyFrame = event.type == EventType::And
                                    ? std::all_of(event.conditions.begin(), event.conditions.end(), always)
                                    : std::any_of(event.conditions.begin(), event.conditions.end(), always);
        // An event of neither type runs in every frame too, but its type is the mistake, said as such.
        if (action.name != "ResetTimer" || action.params.empty() || !facts_.waited.count(action.Text(0)) ||
            event.type == EventType::Always || !everyFrame)
            return;
        here_.parameter = 0;
        Add(At(Mistake::TimerRestart,
               "\"ResetTimer\" restarts timer " + Quote(action.Text(0)) +
                   " in every frame: it never runs for more than a frame, so the Timer condition waiting for it never "
                   "holds",
               "the ResetTimer where the waiting starts: under DepartScene, on the event that starts it, or in the "
               "Timer event itself to repeat"));
        here_.parameter = -1;
    }

    // FixCamera's constant limits against the places the scene puts its object at (placements, MettreX and MettreY,
    // Create, each to a constant): exactly on a limit, the camera follows neither axis.
    void CheckCameraLimits(const CompiledAction& action) {
        if (action.name != "FixCamera" || action.params.size() < 5)
            return;
        const std::string& object = action.Text(0);
        std::vector<std::pair<int, std::pair<float, std::string>>> places; // axis (0 x, 1 y), where, what
        const Scene& scene = game_.scenes[static_cast<size_t>(here_.sceneIndex)];
        for (size_t i = 0; i < scene.positions.size(); ++i)
            if (scene.positions[i].nom == object)
                for (int axis : {0, 1})
                    places.push_back(
                        {axis, {axis ? scene.positions[i].y : scene.positions[i].x, "placement " + std::to_string(i)}});
        for (const CompiledEvent& e : program_->events)
            for (const CompiledAction& a : e.actions) {
                const bool create = a.name == "Create"; // an object made at x, y
                if ((a.name != "MettreX" && a.name != "MettreY" && !create) || a.params.empty() || a.Text(0) != object)
                    continue;
                for (int axis : {0, 1}) {
                    double v = 0;
                    const size_t k = create ? 1 + static_cast<size_t>(axis) : 1;
                    if ((create || (a.name == "MettreY") == (axis == 1)) && k < a.params.size() &&
                        ConstantValue(a.Text(static_cast<int>(k)), &v))
                        places.push_back(
                            {axis, {static_cast<float>(v), "event " + std::to_string(a.event) + "'s " + a.name}});
                }
            }
        static const char* const kLimits[] = {"x min", "y min", "x max", "y max"};
        for (int k = 1; k <= 4; ++k) {
            double limit = 0;
            const int axis = (k - 1) % 2;
            if (!ConstantValue(action.Text(k), &limit))
                continue;
            for (const auto& [on, place] : places)
                if (on == axis && static_cast<double>(place.first) == limit) {
                    here_.parameter = k;
                    Add(At(Mistake::CameraOnLimit,
                           std::string(kLimits[k - 1]) + " " + Quote(action.Text(k)) + ": " + place.second + " puts " +
                               Quote(object) + " at " + (axis ? "y " : "x ") + ::Number(limit) +
                               ", exactly on the limit (there the camera follows it on neither axis)",
                           Quote(::Number(limit + (k <= 2 ? -0.5 : 0.5))) +
                               ", half a pixel beyond the place (there the object is inside the limits: the camera "
                               "follows it on both axes)"));
                    here_.parameter = -1;
                    break;
                }
        }
    }

    void CheckDisplayNumbers(const CompiledAction& action) {
        if (action.params.size() < 2)
            return;
        const std::string& name = action.name;
        const std::string params[] = {action.Text(0), action.Text(1)};
        const Object* o = Definition(params[0]);
        double v = 0;
        if (!o || !ConstantValue(params[1], &v))
            return;
        const int n = ToIntField(v);
        here_.parameter = 1;
        // What the object itself refuses in every state it can be in: the action never changes it.
        bool animation = false, direction = false, image = false;
        size_t most = 0;
        for (size_t a = 0; a < o->animations.size(); ++a) {
            Object turned = *o;
            turned.anim = static_cast<unsigned>(a);
            direction = direction || turned.SetDirec(n);
            for (size_t d = 0; d < o->animations[a].sprites.size(); ++d) {
                turned.direc = static_cast<unsigned>(d);
                animation = animation || Accepts(*o, n, static_cast<int>(d));
                image = image || turned.SetSprite(n);
                most = std::max(most, o->animations[a].sprites[d].size());
            }
        }
        if (name == "ChangeAnimation" && !animation) {
            Add(At(Mistake::UnknownAnimation,
                   "animation " + Quote(params[1]) + ": " + Quote(o->nom) + " has " +
                       std::to_string(o->animations.size()) + " animation" + (o->animations.size() == 1 ? "" : "s") +
                       " (the action is refused: the animation stays)",
                   "an animation from 0 to " + std::to_string(o->animations.empty() ? 0 : o->animations.size() - 1)));
        } else if (name == "ChangeDirection" && !direction) {
            Add(At(Mistake::UnknownDirection,
                   "direction " + Quote(params[1]) + ": no animation of " + Quote(o->nom) +
                       " has it (the action is refused: the direction stays)",
                   o->animations.empty() ? "" : "one of animation 0's " + Directions(*o, 0)));
        } else if (name == "ChangeSprite" && !image) {
            Add(At(Mistake::UnknownSprite,
                   "image " + Quote(params[1]) + ": no direction of " + Quote(o->nom) + " has " +
                       std::to_string(n < 0 ? 0 : n + 1) + " images (the action is refused: the image stays)",
                   "an image index from 0 to " + std::to_string(most ? most - 1 : 0)));
        } else if (name == "Opacity" && action.params.size() > 2 && action.Assign(2) == Assignment::Set &&
                   (n < 0 || n > 255)) {
            Add(At(Mistake::OpacityRange,
                   "opacity " + Quote(params[1]) + " is outside 0 to 255 (it is kept at " + (n < 0 ? "0" : "255") + ")",
                   n < 0 ? "\"0\"" : "\"255\""));
        }
        here_.parameter = -1;
    }

    // Gathers the names of all condition tables or of all action tables, for the closest-name
    // search on an unknown one. An action's name is compared with actions alone, so a condition's
    // name used as an action is not proposed as it stands.
    std::vector<std::string> Names(char slot) const {
        std::vector<std::string> names;
        if (slot == 'c') {
            for (const ConditionTable& t : AllConditionTables())
                for (size_t i = 0; i < t.count; ++i)
                    names.emplace_back(t.entries[i].name);
        } else {
            for (const ActionTable& t : AllActionTables())
                for (size_t i = 0; i < t.count; ++i)
                    names.emplace_back(t.entries[i].name);
        }
        return names;
    }

    // A condition or an action, `kinds` its row's parameters (none for an unknown name).
    void CheckCall(char slot, const CompiledCall& call, const ParamKinds* kinds) {
        here_.slot = slot;
        here_.index = call.index;
        here_.name = call.name;
        here_.parameter = -1;
        ReportCompiled(slot, call.index);
        if (!kinds || call.params.size() < static_cast<size_t>(kinds->size()))
            return; // the call never runs: its parameters are not read
        localCall_ = call.loc;
        for (int k = 0; k < kinds->size(); ++k) {
            here_.parameter = k;
            CheckParameter((*kinds)[k], call.params[static_cast<size_t>(k)]);
        }
        localCall_ = false;
        here_.parameter = -1;
        CheckSelection(slot, call, *kinds);
        if (call.loc && !ReadsLoc(*kinds))
            Add(At(Mistake::IgnoredLoc,
                   "loc=\"true\": " + Quote(call.name) +
                       " names no object and computes nothing, so the flag changes nothing (no selection is read)",
                   "loc=\"false\""));
    }

    // A local condition or action looks only at the objects earlier conditions of its event selected (and, for
    // an action, those earlier actions created): naming objects nothing selected, it finds none.
    void CheckSelection(char slot, const CompiledCall& call, const ParamKinds& kinds) {
        const std::string& name = call.name;
        const bool loc = call.loc;
        std::vector<std::string> params;
        for (const CompiledParam& p : call.params)
            params.push_back(p.text);
        const bool create = slot == 'a' && name == "Create"; // its name is a definition, not a selection
        for (int k = 0; k < kinds.size(); ++k) {
            if (kinds[k] != ParamKind::Object || (create && k == 0))
                continue;
            const std::string& object = params[static_cast<size_t>(k)];
            // After a Create of a name the scene lacks, that name is the mistake, not the flag.
            if (loc && !selected_.count(object) && facts_.objects.count(object) && !createdUnknown_) {
                here_.parameter = k;
                Add(At(Mistake::LocNothingSelected,
                       "loc=\"true\" but no earlier condition of the event selects a " + Quote(object) +
                           (slot == 'c' ? " (the condition finds no object: it is always false)"
                                        : " (the action finds no object)"),
                       "loc=\"false\""));
                here_.parameter = -1;
                break;
            }
        }
        if (slot == 'a' && !create && !loc && kinds.size() > 0 && kinds[0] == ParamKind::Object &&
            ((conditionSelected_.count(params[0]) && Several(params[0])) || created_.count(params[0]))) {
            here_.parameter = 0;
            Add(At(Mistake::LocMissing,
                   "loc=\"false\": the action acts on every " + Quote(params[0]) + " of the scene, not only on " +
                       (conditionSelected_.count(params[0]) ? "those the event's conditions selected"
                                                            : "the one the event's Create just made"),
                   "loc=\"true\""));
            here_.parameter = -1;
        }
        if (slot == 'c') {
            for (int k = 0; k < kinds.size(); ++k)
                if (kinds[k] == ParamKind::Object) {
                    selected_.insert(params[static_cast<size_t>(k)]);
                    conditionSelected_.insert(params[static_cast<size_t>(k)]);
                }
        } else if ((name == "Create" || name == "Duplicate") && !params.empty()) {
            selected_.insert(params[0]);
            if (create) {
                created_.insert(params[0]);
                if (!facts_.objects.count(params[0]))
                    createdUnknown_ = true;
            }
        }
    }

    void CheckParameter(ParamKind kind, const CompiledParam& param) {
        const std::string& text = param.text;
        switch (kind) {
        case ParamKind::Object:
            if (!facts_.objects.count(text))
                Add(At(Mistake::UnknownObject, "no object of the scene is named " + Quote(text),
                       UnknownNameFix(text, List(facts_.objects))));
            break;
        case ParamKind::Expression:
            Expression(text, kind);
            break;
        case ParamKind::Persistence: {
            double v = 0;
            if (Expression(text, kind) && ConstantValue(text, &v) && !(v >= 0 && v <= 1))
                Add(At(Mistake::PersistenceRange,
                       "persistence " + Quote(text) + " is outside 0 to 1 (" +
                           (v > 1 ? "the force grows in every frame" : "the force fades faster than in one frame") +
                           ")",
                       "0 (one frame), 1 (forever) or a number between them"));
            break;
        }
        case ParamKind::Channel:
            if (Expression(text, kind)) {
                double v = 0;
                const int n = ConstantValue(text, &v) ? ToIntField(v) : 0;
                if (n < 0 || n >= 16)
                    Add(At(Mistake::BadChannel, "channel " + Quote(text) + " is outside 0 to 15",
                           "a channel from 0 to 15"));
            }
            break;
        case ParamKind::Compare:
        case ParamKind::Assign:
        case ParamKind::Key:
        case ParamKind::Button:
            break; // read by the compiler (ReportCompiled)
        case ParamKind::Colour:
            Colour(param);
            break;
        case ParamKind::SoundFile:
            if (!NonPortable(text).empty())
                Add(At(Mistake::NonPortablePath,
                       "file " + Quote(text) + " " + NonPortable(text) +
                           (IsFile(Path(text)) ? "" : " (here it opens nothing: the sound is silent)"),
                       PortableFix(text)));
            if (!IsFile(Path(text))) {
                if (NonPortable(text).empty())
                    Add(At(Mistake::MissingSound, "file " + Quote(text) + " does not exist (the sound is silent)",
                           FileFix(text)));
            } else if (!SoundFilePlays(Path(text), here_.name.find("Music") != std::string::npos)) {
                Add(At(Mistake::UndecodableSound,
                       "file " + Quote(text) + " is no sound the player can decode (the sound is silent)",
                       "a WAV or Ogg Vorbis file"));
            } else if (IsFlac(Path(text))) {
                Add(At(Mistake::WebUnplayableSound,
                       "file " + Quote(text) +
                           " is FLAC: it plays here and on Windows, but the web page cannot decode it (the sound is "
                           "silent there)",
                       "an Ogg Vorbis or WAV file"));
            }
            if (IsFile(Path(text)))
                CaseClash(text, "");
            break;
        case ParamKind::Scene:
            break; // read by the compiler (ReportCompiled)
        case ParamKind::Timer:
            if (here_.slot == 'c' && !facts_.timers.count(text))
                Add(At(Mistake::UnsetTimer,
                       "no ResetTimer of the scene starts timer " + Quote(text) +
                           " (the condition holds in every frame)",
                       Fix(Closest(text, List(facts_.timers)))));
            break;
        case ParamKind::SceneVariable:
            if (here_.slot == 'c')
                sceneVariablesRead_.insert(text);
            if (here_.slot == 'c' && !facts_.sceneVariables.count(text))
                Add(At(Mistake::UnsetVariable,
                       "scene variable " + Quote(text) +
                           " is read but no ModVarScene of the scene sets it (it reads 0" + ElsewhereSet(text) + ")",
                       Fix(Closest(text, List(facts_.sceneVariables)))));
            break;
        case ParamKind::ObjectVariable:
            if (here_.slot == 'c')
                objectVariablesRead_.insert(text);
            if (here_.slot == 'c' && !facts_.objectVariables.count(text))
                Add(At(Mistake::UnsetVariable,
                       "object variable " + Quote(text) +
                           " is read but no ModVarObjet of the scene sets it (it reads 0)",
                       Fix(Closest(text, List(facts_.objectVariables)))));
            break;
        case ParamKind::Text:
            EmbeddedExpressions(*param.shown);
            if (text.find("CAL'") != std::string::npos)
                Add(At(Mistake::CalQuote,
                       Quote(text) + ": CAL'...' is shown as written; only CAL\"...\" is replaced by its value",
                       "CAL\"...\" (written CAL&quot;...&quot; inside the XML attribute)"));
            break;
        case ParamKind::Unused:
            break;
        }
    }

    // Counts the variables an expression reads, without checking it.
    void NoteReads(const std::string& text) {
        for (const ReferenceShape& r : ReferenceShapes(text))
            if (r.reference.kind == ExprReference::Kind::Object)
                objectVariablesRead_.insert(r.reference.property);
            else
                sceneVariablesRead_.insert(r.reference.name);
    }

    // A text's CAL"..." parts, as the player cuts them.
    void EmbeddedExpressions(const CompiledText& text) {
        for (const CompiledText::Part& part : text.parts) {
            if (!part.unclosed) {
                Expression(part.written, ParamKind::Expression);
                continue;
            }
            // One mistake, one finding: what the rest reads as follows from the missing quote.
            Add(At(Mistake::UnclosedCal,
                   Quote("CAL\"" + part.written) +
                       " has no closing quote: the whole rest of the text is read as the expression",
                   "a closing \" after the expression (&quot; inside the XML attribute)"));
            // The player still evaluates that rest: the variables it reads are read.
            NoteReads(part.written);
        }
    }

    // A colour as the player cuts it, each of its parts an expression.
    void Colour(const CompiledParam& param) {
        const std::string& text = param.text;
        const std::vector<std::string>& parts = param.parts;
        if (parts.size() < 3) {
            // Commas in place of the ';': the same text with them.
            std::string semicolons = text;
            std::replace(semicolons.begin(), semicolons.end(), ',', ';');
            Add(At(Mistake::BadColour,
                   "colour " + Quote(text) + " has " + std::to_string(parts.size()) + " part" +
                       (parts.size() == 1 ? "" : "s") + " separated by ';' (it is drawn white)",
                   std::count(text.begin(), text.end(), ',') == 2 && parts.size() == 1
                       ? Quote(semicolons)
                       : "red;green;blue, three numbers from 0 to 255"));
            return;
        }
        if (parts.size() > 3)
            Add(At(Mistake::ColourExtraParts,
                   "colour " + Quote(text) + " has " + std::to_string(parts.size()) +
                       " parts separated by ';': only the first three are read (no transparency)",
                   Quote(parts[0] + ";" + parts[1] + ";" + parts[2])));
        // Each component as the player draws it: truncated, then its low 8 bits.
        bool outside = false;
        std::string fixed, drawn;
        for (size_t i = 0; i < 3; ++i) {
            if (!Expression(parts[i], ParamKind::Expression))
                return;
            double v = 0;
            std::string part = parts[i];
            if (ConstantValue(parts[i], &v) && (v <= -1 || v >= 256)) {
                outside = true;
                part = v < 0 ? "0" : "255";
                drawn +=
                    (drawn.empty() ? "" : ", ") + Quote(parts[i]) + " is drawn as " + std::to_string(ColorComponent(v));
            }
            fixed += (i ? ";" : "") + part;
        }
        if (outside)
            Add(At(Mistake::ColourRange, "colour " + Quote(text) + " has a component outside 0 to 255 (" + drawn + ")",
                   Quote(fixed)));
    }

    // An OBJ reference whose brackets are whole, against what the scene defines and sets.
    void ObjectReference(const ReferenceShape& r) {
        const std::string& name = r.reference.name;
        const std::string& property = r.reference.property;
        // The maker meant the variable: its read is named once, as this reference.
        if (!facts_.objects.count(name) && facts_.sceneVariables.count(name) && property.empty())
            sceneVariablesRead_.insert(name);
        if (facts_.objects.count(name) && localCall_ && !everySelected_ && !selected_.count(name) && !createdUnknown_)
            Add(At(Mistake::LocUnselectedReference,
                   Quote(r.written) + " in a local parameter: no earlier condition of the event selects a " +
                       Quote(name) + " (it reads 0)",
                   "a condition on " + Quote(name) + " earlier in the event, or loc=\"false\""));
        if (!facts_.objects.count(name)) {
            Add(At(Mistake::UnknownObject,
                   Quote(r.written) + ": no object of the scene is named " + Quote(name) + " (it reads 0)",
                   facts_.sceneVariables.count(name) && property.empty()
                       ? Quote("VAL(" + name + "[])") + " (" + Quote(name) + " is a scene variable)"
                       : UnknownNameFix(name, List(facts_.objects))));
        } else if (!In(property, ObjectPropertyNames()) && !facts_.objectVariables.count(property)) {
            std::vector<std::string> valid = List(facts_.objectVariables);
            for (std::string_view p : ObjectPropertyNames())
                valid.emplace_back(p);
            Add(At(Mistake::UnsetVariable,
                   Quote(r.written) + ": object variable " + Quote(property) +
                       " is read but no ModVarObjet of the scene sets it (it reads 0)",
                   Fix(Closest(property, valid))));
        }
    }

    // A VAL reference whose brackets are whole: a random bound the player reads otherwise than it computes, or a
    // scene variable nothing sets.
    void SceneReference(const ReferenceShape& r) {
        const std::string& name = r.reference.name;
        const std::string& bound = r.reference.property;
        if (ReadsOf(r.reference) == Reads::Random) {
            const int read = ReadLeadingInteger(bound);
            if (ValueWithOnes(bound) != read)
                Add(At(Mistake::RandomBound,
                       Quote(r.written) +
                           ": the bound of random is read as a whole number written out, not computed (it reads as " +
                           std::to_string(read) + ")",
                       "a whole number, as VAL(random[10]); for a computed bound, scale a fixed one: "
                       "VAL(random[1000])*VAL(n[])/1000"));
        } else if (ReadsOf(r.reference) == Reads::Variable && !facts_.sceneVariables.count(name)) {
            std::vector<std::string> valid = List(facts_.sceneVariables);
            for (std::string_view k : SceneValueKeywords())
                valid.emplace_back(k);
            Add(At(Mistake::UnsetVariable,
                   Quote(r.written) + ": scene variable " + Quote(name) +
                       " is read but no ModVarScene of the scene sets it (it reads 0" + ElsewhereSet(name) + ")",
                   Fix(Closest(name, valid))));
        }
    }

    // Checks an expression; false when it made a finding.
    bool Expression(const std::string& original, ParamKind kind) {
        const size_t before = found_.size();
        const double played = ValueWithOnes(original);
        const ErrorValueCause cause = ExplainErrorValue(original);
        if (cause.mistake == Mistake::CalOutsideText) {
            Add(At(Mistake::CalOutsideText,
                   Quote(original) + ": CAL\"...\" is replaced by its value only in a text (EcrireTexte's first "
                                     "parameter); here it is no number (it gives the error value)",
                   "the expression itself, without CAL and its quotes"));
            return false;
        }
        bool malformed = false;
        // The references as the player reads them: OBJ(...) first, then VAL(...).
        for (const ReferenceShape& r : ReferenceShapes(original)) {
            const bool object = r.reference.kind == ExprReference::Kind::Object;
            if (r.form != ReferenceShape::Form::Whole) {
                malformed = true;
                // The whole text's error value is named below.
                if (played != kErrorValue && r.form == ReferenceShape::Form::Unclosed)
                    Add(At(Mistake::MissingBrackets,
                           Quote(original.substr(r.at)) + " has no ')' closing its reference (it reads 0)", ""));
                else if (played != kErrorValue)
                    Add(At(Mistake::MissingBrackets, Quote(r.written) + " has no [...] before its ')' (it reads 0)",
                           r.bracketed.empty() ? "" : Quote(r.bracketed)));
                break;
            }
            (object ? objectVariablesRead_ : sceneVariablesRead_)
                .insert(object ? r.reference.property : r.reference.name);
            if (r.power)
                Add(At(Mistake::ReferencePower,
                       Quote(r.written + "^") + ": the reference is replaced by its number as text, so a " +
                           "negative value reads as -(value^...) (with -150, \"-150^2\" is -22500)",
                       Quote("(" + r.written + ")^")));
            if (object)
                ObjectReference(r);
            else
                SceneReference(r);
        }
        if (played == kErrorValue) {
            Add(At(cause.mistake, Quote(original) + ErrorValueWords(cause, original) + " (it gives the error value)",
                   ErrorValueFix(cause, original, kind)));
            return false;
        }
        if (malformed)
            return false;
        if (cause.mistake == Mistake::DecimalComma) {
            double constant = 0;
            const std::string dotted = ErrorValueRepair(cause, original);
            Add(At(Mistake::DecimalComma,
                   Quote(original) + ErrorValueWords(cause, original) +
                       (ConstantValue(original, &constant) ? " (it reads as " + ::Number(constant) + ")" : ""),
                   dotted.empty() ? "" : Quote(dotted)));
            return false;
        }
        return found_.size() == before;
    }

    // What to write instead of a text that gives the error value, tried on the player's own code first: a fix that
    // would still give it is not suggested.
    std::string ErrorValueFix(const ErrorValueCause& cause, const std::string& original, ParamKind kind) {
        if (cause.mistake == Mistake::UnknownFunction) {
            const std::string& word = cause.word;
            if (kind == ParamKind::Persistence)
                return "0 (one frame) or 1 (forever)";
            if (word == original && facts_.timers.count(word))
                return "a number: " + Quote(word) + " is a timer's name (parameters swapped?)";
            const std::string closest = Closest(word, Strings(ExpressionFunctionNames()));
            if (!closest.empty())
                return Quote(closest);
            return word.size() <= 64
                       ? "OBJ(" + word + "[x]) for an object's value, VAL(" + word + "[]) for a scene variable"
                       : "";
        }
        const bool repairable = !cause.reference.empty() || cause.exponent || cause.mistake == Mistake::DecimalComma ||
                                (cause.mistake == Mistake::UnbalancedBrackets && cause.open > 0);
        if (!repairable && kind == ParamKind::Persistence)
            return "0 (one frame) or 1 (forever)";
        const std::string fixed = ErrorValueRepair(cause, original);
        return fixed.empty() ? "" : Quote(fixed);
    }

    const LintInput& in_;
    const Game& game_;
    std::vector<std::string> sceneNames_;
    std::vector<EventProgram> programs_;                 // each scene's events, compiled as the player compiles them
    std::vector<std::vector<EventDiagnostic>> compiled_; // each scene's compiler diagnostics
    const EventProgram* program_ = nullptr;              // the scene's being walked
    GameIG images_;                                      // one undecoded image for each of the game's
    std::unique_ptr<SceneIG> loaded_;                    // the scene being walked, loaded as the player loads it
    std::vector<std::string> keyNames_;
    SceneFacts facts_;
    std::set<std::string> selected_;          // object names the conditions and creations of the event so far select
    std::set<std::string> conditionSelected_; // object names the conditions of the event so far select
    std::set<std::string> created_;           // object names the Create actions of the event so far made
    bool createdUnknown_ = false;             // a Create of the event so far names no object of the scene
    bool everySelected_ = false;              // the selection may hold objects of any name
    bool localCall_ = false;                  // the call whose parameters are checked has loc="true"
    std::set<std::string> several_;           // object names a scene may hold more than one of
    // Never cleared during the walk, unlike the facts of a scene, because Run compares them at the
    // end with the variables set anywhere in the game.
    std::set<std::string> sceneVariablesRead_, objectVariablesRead_; // in any scene
    std::map<std::pair<bool, std::string>, Place> variablesSet_;     // (object variable, name): first place set
    // Shared by all the checks. Whoever narrows it to a parameter puts the parameter back to -1,
    // or the next finding about the same call would point to the wrong one.
    Place here_;
    std::vector<Finding> found_;
    // The keys of the findings already added; Add is the only method that writes to it and to
    // found_, so nothing gets into the list without the test for repeats.
    std::set<std::string> said_;
};

} // namespace

std::vector<Finding> LintGame(const LintInput& input) {
    // The player's loader and objects log what they refuse: the findings say it, in their place.
    std::ostream* before = &LogStream();
    std::ostringstream muted;
    SetLogStream(&muted);
    std::vector<Finding> found = Linter(input).Run();
    SetLogStream(before == &std::cout ? nullptr : before);
    return found;
}
