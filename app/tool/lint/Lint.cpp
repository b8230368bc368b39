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
#include <map>
#include <set>
#include <sys/stat.h>
#include <tinyxml.h>

#include "events/EventTables.h"
#include "expr/expression.h"
#include "model/Game.h"
#include "platform/Files.h"
#include "platform/Keys.h"
#include "runtime/ClosestName.h"
#include "runtime/algo.h"

namespace {

const MistakeKind* Kind(const char* code) {
    for (const MistakeKind& k : MistakeKinds())
        if (std::strcmp(k.code, code) == 0)
            return &k;
    std::abort(); // a code missing from the table is a programming error
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Closest(const std::string& text, const std::vector<std::string>& valid) {
    return ClosestName(text, valid);
}

std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of(kPathSeparators) + 1);
}

// A text as a finding quotes it; a very long one is cut, so that a finding stays one readable line.
std::string Quote(const std::string& s) {
    constexpr size_t kShown = 80;
    if (s.size() <= kShown)
        return "\"" + s + "\"";
    return "\"" + s.substr(0, kShown - 20) + "...\" (" + std::to_string(s.size()) + " characters)";
}

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The path of an existing file whose name differs from `relative` only in case, looked for one component at a
// time from `dir`; empty when there is none.
std::string SameNameOtherCase(const std::string& dir, const std::string& relative) {
    std::vector<std::string> parts;
    SpliterV(&parts, relative, '/');
    std::string at = dir.empty() ? "." : dir;
    std::string found;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".") {
            continue;
        }
        DIR* d = opendir(at.c_str());
        if (!d)
            return "";
        std::string match;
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
    return IsFile(at) ? found : "";
}

bool IsUtf8WithMultibyte(const std::string& s) {
    bool multibyte = false;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                return false;
        multibyte = multibyte || n > 1;
        i += n;
    }
    return multibyte;
}

// A constant expression's value, when the text is a plain number (sign, digits, point).
bool PlainNumber(const std::string& text, double* value) {
    if (text.empty())
        return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            digits = true;
        else if (text[i] != '.')
            return false;
    }
    if (!digits)
        return false;
    *value = std::strtod(text.c_str(), nullptr);
    return true;
}

const char* const kFunctions[] = {"abs", "acos", "arccos", "arcsin", "arctan", "arctg", "asin", "atan", "atg",   "cos",
                                  "exp", "ln",   "log",    "sin",    "sqrt",   "tan",   "tg",   "pi",   "Error", "E"};
const char* const kObjectProperties[] = {"x", "y", "direc", "sprite", "anim", "forceX", "forceY", "angle", "longueur"};
const char* const kValueKeywords[] = {"random", "SourisX", "SourisY", "VueX", "VueY", "TempsFrame"};

bool In(const std::string& s, const char* const* begin, const char* const* end) {
    return std::find_if(begin, end, [&](const char* v) { return s == v; }) != end;
}

// What a scene defines and sets, gathered before its events are checked.
struct SceneFacts {
    std::set<std::string> objects;
    std::set<std::string> sceneVariables;  // set by ModVarScene
    std::set<std::string> objectVariables; // set by ModVarObjet, on any object
    std::set<std::string> timers;          // started by ResetTimer
};

std::vector<std::string> List(const std::set<std::string>& s) {
    return std::vector<std::string>(s.begin(), s.end());
}

class Linter {
public:
    explicit Linter(const LintInput& in) : in_(in), game_(*in.game) {
        for (const Scene& s : game_.scenes)
            sceneNames_.push_back(s.nom);
        for (std::string_view k : KeyNames())
            keyNames_.emplace_back(k);
    }

    std::vector<Finding> Run() {
        CheckText();
        for (const std::string& xml : in_.newerXml)
            Add(Global("stale-package",
                       Quote(BaseName(xml)) + " is newer than " + Quote(BaseName(in_.packedFile)) +
                           " (the player reads " + Quote(BaseName(in_.packedFile)) +
                           ": the changes since it was packed do not play)",
                       "the package again: ludovant-tool pack " + xml + " -o " + in_.packedFile));
        for (const std::string& line : in_.readerLines)
            Add(Global("reader", line, ""));
        CheckImages();
        for (size_t s = 0; s < game_.scenes.size(); ++s)
            CheckScene(static_cast<int>(s));
        std::stable_sort(found_.begin(), found_.end(), [](const Finding& a, const Finding& b) {
            return std::lexicographical_compare(a.order, a.order + 5, b.order, b.order + 5);
        });
        return found_;
    }

private:
    // Where the finding being made is: set by the walk, copied into each finding.
    struct Place {
        int sceneIndex = -1;
        int event = -1;
        char slot = 0;
        int index = -1;
        std::string name;
        int parameter = -1;
    };

    // A finding made again at the same place (a reference repeated in one expression) is said once.
    void Add(Finding f) {
        std::string key = f.kind->code + std::string(1, '\0') + f.message + '\0' + f.place;
        for (int o : f.order)
            key += '\0' + std::to_string(o);
        if (said_.insert(key).second)
            found_.push_back(std::move(f));
    }

    Finding Global(const char* code, const std::string& message, const std::string& fix) {
        Finding f;
        f.kind = Kind(code);
        f.message = message;
        f.fix = fix;
        return f;
    }

    Finding At(const char* code, const std::string& message, const std::string& fix) {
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
        if (IsUtf8WithMultibyte(in_.xml))
            Add(Global("utf8-file",
                       "the file holds UTF-8 sequences, which the player reads as ISO-8859-1 (\"é\" shows as "
                       "\"Ã©\")",
                       "the file saved as ISO-8859-1 (Latin-1)"));
        TiXmlDocument doc;
        doc.Parse(in_.xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        const TiXmlElement* root = doc.RootElement();
        if (!root)
            return;
        if (const TiXmlElement* info = root->FirstChildElement("Info"))
            for (const char* name : {"WindowW", "WindowH"})
                if (const TiXmlElement* e = info->FirstChildElement(name))
                    Integer(e, "value", std::string("Info/") + name);
        const TiXmlElement* scenes = root->FirstChildElement("Scenes");
        int s = 0;
        for (const TiXmlElement* scene = scenes ? scenes->FirstChildElement() : nullptr; scene;
             scene = scene->NextSiblingElement(), ++s) {
            if (static_cast<size_t>(s) >= game_.scenes.size())
                break;
            here_ = Place();
            here_.sceneIndex = s;
            for (const char* c : {"r", "v", "b"})
                Integer(scene, c, "background colour");
            CheckObjectsText(scene->FirstChildElement("Objets"));
            CheckPositionsText(scene->FirstChildElement("Positions"));
            CheckEventsText(scene->FirstChildElement("Events"));
        }
        here_ = Place();
    }

    void Integer(const TiXmlElement* e, const char* attribute, const std::string& place) {
        const char* text = e->Attribute(attribute);
        if (!text)
            return;
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && !std::isspace(static_cast<unsigned char>(text[0])) && text[0] != '+')
            return;
        Finding f = At("loose-number",
                       std::string(attribute) + "=" + Quote(text) +
                           (end == text ? " is no number: the default is kept" : " reads as " + std::to_string(v)),
                       end == text ? "an integer" : Quote(std::to_string(v)));
        f.place = f.place.empty() ? place : f.place;
        Add(f);
    }

    void Number(const TiXmlElement* e, const char* attribute, const std::string& place) {
        const char* text = e->Attribute(attribute);
        if (!text)
            return;
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        if (end != text && *end == '\0' && !std::isspace(static_cast<unsigned char>(text[0])))
            return;
        char value[64];
        std::snprintf(value, sizeof value, "%g", end == text ? 0.0 : v);
        std::string fix = "a number with a decimal point";
        if (std::strchr(text, ',')) {
            std::string dotted = text;
            std::replace(dotted.begin(), dotted.end(), ',', '.');
            fix = Quote(dotted);
        }
        Finding f = At("loose-number", std::string(attribute) + "=" + Quote(text) + " reads as " + value, fix);
        f.place = place;
        Add(f);
    }

    // A flag the reader reads as true unless written `false` (trueUnlessFalse) or as true only when written `true`.
    void Flag(const TiXmlElement* e, const char* attribute, bool trueUnlessFalse, const std::string& place) {
        const char* text = e->Attribute(attribute);
        if (!text || std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0)
            return;
        const bool reads = trueUnlessFalse ? true : false;
        const std::string lower = Lower(text);
        const bool meant = lower == "true" || lower == "1" || lower == "yes" || lower == "oui" || lower == "vrai";
        const bool meantKnown =
            meant || lower == "false" || lower == "0" || lower == "no" || lower == "non" || lower == "faux";
        const char* read = reads ? "true" : "false";
        Finding f = At(meantKnown && meant != reads ? "bad-boolean" : "loose-boolean",
                       std::string(attribute) + "=" + Quote(text) + " reads as " + read,
                       meantKnown ? Quote(meant ? "true" : "false") : "\"true\" or \"false\"");
        f.place = place;
        Add(f);
    }

    void CheckObjectsText(const TiXmlElement* objets) {
        for (const TiXmlElement* o = objets ? objets->FirstChildElement() : nullptr; o; o = o->NextSiblingElement()) {
            const char* nom = o->Attribute("nom");
            const std::string object = "object " + Quote(nom ? nom : "");
            const TiXmlElement* animations = o->FirstChildElement("Animations");
            int a = 0;
            for (const TiXmlElement* anim = animations ? animations->FirstChildElement() : nullptr; anim;
                 anim = anim->NextSiblingElement(), ++a) {
                const std::string animation = object + ", animation " + std::to_string(a);
                Flag(anim, "typeNormal", true, animation);
                int d = 0;
                for (const TiXmlElement* dir = anim->FirstChildElement(); dir; dir = dir->NextSiblingElement(), ++d) {
                    const std::string direction = animation + ", direction " + std::to_string(d);
                    Flag(dir, "boucle", false, direction);
                    Number(dir, "tempsEntre", direction);
                }
            }
        }
    }

    void CheckPositionsText(const TiXmlElement* positions) {
        int p = 0;
        for (const TiXmlElement* e = positions ? positions->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement(), ++p) {
            const char* nom = e->Attribute("nom");
            const std::string place = "placement " + std::to_string(p) + " " + Quote(nom ? nom : "");
            Number(e, "x", place);
            Number(e, "y", place);
            for (const char* name : {"direction", "animation", "plan"})
                Integer(e, name, place);
        }
    }

    void CheckEventsText(const TiXmlElement* events) {
        int ev = 0;
        for (const TiXmlElement* e = events ? events->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement(), ++ev) {
            here_.event = ev;
            here_.slot = 0;
            here_.index = -1;
            here_.name.clear();
            const TiXmlElement* type = e->FirstChildElement("Type");
            const char* value = type ? type->Attribute("value") : nullptr;
            const std::string t = value ? value : "AND";
            static const std::vector<std::string> kTypes = {"AND", "OR", "Commentaire", "Dossier", "DossierFin"};
            if (std::find(kTypes.begin(), kTypes.end(), t) == kTypes.end()) {
                const std::string closest = Closest(t, kTypes);
                Add(At("bad-event-type",
                       "event type " + Quote(t) +
                           " is neither AND nor OR: the actions run in every frame, whatever "
                           "the conditions",
                       closest.empty() ? "\"AND\" or \"OR\"" : Quote(closest)));
            }
            if (t == "Commentaire" || t == "Dossier" || t == "DossierFin")
                continue;
            for (int part = 0; part < 2; ++part) {
                const TiXmlElement* list = e->FirstChildElement(part == 0 ? "Conditions" : "Actions");
                int i = 0;
                for (const TiXmlElement* c = list ? list->FirstChildElement() : nullptr; c;
                     c = c->NextSiblingElement(), ++i) {
                    const TiXmlElement* ct = c->FirstChildElement("Type");
                    if (!ct)
                        continue;
                    here_.slot = part == 0 ? 'c' : 'a';
                    here_.index = i;
                    here_.name = ct->Attribute("value") ? ct->Attribute("value") : "";
                    Flag(ct, "loc", true, "");
                    if (part == 0)
                        Flag(ct, "Contraire", false, "");
                }
            }
        }
    }

    // --- Images ------------------------------------------------------------------------------------------------

    std::string Path(const std::string& file) const {
        return in_.dir.empty() ? file : (std::filesystem::path(in_.dir) / file).string();
    }

    std::string FileFix(const std::string& file) const {
        const std::string other = SameNameOtherCase(in_.dir, file);
        return other.empty() ? "" : Quote(other);
    }

    void CheckImages() {
        for (const char* name : {"Vide.png", "vide.png"})
            if (!IsFile(Path(name)))
                Add(Global("missing-image",
                           std::string("default image ") + Quote(name) +
                               " is missing beside the game (the reader's placeholder for images it cannot read)",
                           ""));
        for (size_t i = 0; i < game_.fichiersImages.size(); ++i) {
            const std::string name = i < game_.nomsImages.size() ? Quote(game_.nomsImages[i]) : "#" + std::to_string(i);
            if (!IsFile(Path(game_.fichiersImages[i])))
                Add(Global("missing-image",
                           "image " + name + ": file " + Quote(game_.fichiersImages[i]) + " is missing",
                           FileFix(game_.fichiersImages[i])));
        }
    }

    // --- Scenes --------------------------------------------------------------------------------------------------

    void CheckScene(int s) {
        const Scene& scene = game_.scenes[static_cast<size_t>(s)];
        here_ = Place();
        here_.sceneIndex = s;
        facts_ = SceneFacts();
        for (const Object& o : scene.objets)
            facts_.objects.insert(o.nom);
        for (const Event& e : scene.events) {
            for (size_t a = 0; a < e.actions.size() && a < e.actionsParametres.size(); ++a) {
                const std::vector<std::string>& p = e.actionsParametres[a];
                if (e.actions[a] == "ModVarScene" && !p.empty())
                    facts_.sceneVariables.insert(p[0]);
                else if (e.actions[a] == "ModVarObjet" && p.size() > 1)
                    facts_.objectVariables.insert(p[1]);
                else if (e.actions[a] == "ResetTimer" && !p.empty())
                    facts_.timers.insert(p[0]);
            }
        }
        const std::vector<std::string> images(game_.nomsImages.begin(), game_.nomsImages.end());
        const std::set<std::string> imageSet(images.begin(), images.end());
        for (const Object& o : scene.objets)
            for (size_t a = 0; a < o.animations.size(); ++a)
                for (size_t d = 0; d < o.animations[a].images.size(); ++d) {
                    std::vector<std::string> names;
                    SpliterV(&names, o.animations[a].images[d], ';');
                    for (const std::string& n : names)
                        if (!imageSet.count(n)) {
                            Finding f = At("unknown-image", "no image is named " + Quote(n), Fix(Closest(n, images)));
                            f.place = "object " + Quote(o.nom) + ", animation " + std::to_string(a) + ", direction " +
                                      std::to_string(d);
                            Add(f);
                        }
                }
        for (const Position& p : scene.positions)
            if (!facts_.objects.count(p.nom)) {
                Finding f =
                    At("unknown-placement", "a placement names " + Quote(p.nom) + ", which the scene does not define",
                       Fix(Closest(p.nom, List(facts_.objects))));
                Add(f);
            }
        for (size_t e = 0; e < scene.events.size(); ++e) {
            const Event& event = scene.events[e];
            if (event.type == "Commentaire" || event.type == "Dossier" || event.type == "DossierFin")
                continue;
            here_.event = static_cast<int>(e);
            selected_.clear();
            for (size_t c = 0; c < event.conditions.size(); ++c) {
                static const std::vector<std::string> none;
                const std::vector<std::string>& params =
                    c < event.conditionsParametres.size() ? event.conditionsParametres[c] : none;
                const bool loc = c < event.conditionsLoc.size() && event.conditionsLoc[c];
                CheckCall('c', static_cast<int>(c), event.conditions[c], params, loc);
            }
            for (size_t a = 0; a < event.actions.size(); ++a) {
                static const std::vector<std::string> none;
                const std::vector<std::string>& params =
                    a < event.actionsParametres.size() ? event.actionsParametres[a] : none;
                const bool loc = a < event.actionsLoc.size() && event.actionsLoc[a];
                CheckCall('a', static_cast<int>(a), event.actions[a], params, loc);
            }
        }
        here_ = Place();
    }

    static std::string Fix(const std::string& name) { return name.empty() ? "" : Quote(name); }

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

    void CheckCall(char slot, int index, const std::string& name, const std::vector<std::string>& params, bool loc) {
        here_.slot = slot;
        here_.index = index;
        here_.name = name;
        here_.parameter = -1;
        const ParamKinds* kinds = nullptr;
        if (slot == 'c') {
            if (const ConditionEntry* e = FindCondition(name))
                kinds = &e->parameters;
        } else if (const ActionEntry* e = FindAction(name)) {
            kinds = &e->parameters;
        }
        const char* what = slot == 'c' ? "condition" : "action";
        if (!kinds) {
            Add(At(slot == 'c' ? "unknown-condition" : "unknown-action",
                   std::string("unknown ") + what + " name " + Quote(name) +
                       (slot == 'c' ? " (the condition is always false)" : " (the action is skipped)"),
                   Fix(Closest(name, Names(slot)))));
            return;
        }
        const size_t reads = static_cast<size_t>(kinds->size());
        if (params.size() < reads) {
            Add(At("parameter-count",
                   std::to_string(params.size()) + " parameter" + (params.size() == 1 ? "" : "s") + ", the " + what +
                       " reads " + std::to_string(reads) +
                       (slot == 'c' ? " (the condition is always false)" : " (the action is skipped)"),
                   ""));
            return; // the call never runs: its parameters are not read
        }
        if (params.size() > reads)
            Add(At("extra-parameters",
                   std::to_string(params.size()) + " parameters, the " + what + " reads " + std::to_string(reads) +
                       " (the others are not read)",
                   ""));
        for (int k = 0; k < kinds->size(); ++k) {
            here_.parameter = k;
            CheckParameter((*kinds)[k], params[static_cast<size_t>(k)]);
        }
        here_.parameter = -1;
        CheckSelection(slot, name, params, *kinds, loc);
    }

    // A local condition or action looks only at the objects earlier conditions of its event selected (and, for
    // an action, those earlier actions created): naming objects nothing selected, it finds none.
    void CheckSelection(char slot, const std::string& name, const std::vector<std::string>& params,
                        const ParamKinds& kinds, bool loc) {
        const bool create = slot == 'a' && name == "Create"; // its name is a definition, not a selection
        for (int k = 0; k < kinds.size(); ++k) {
            if (kinds[k] != ParamKind::Object || (create && k == 0))
                continue;
            const std::string& object = params[static_cast<size_t>(k)];
            if (loc && !selected_.count(object) && facts_.objects.count(object)) {
                here_.parameter = k;
                Add(At("loc-nothing-selected",
                       "loc=\"true\" but no earlier condition of the event selects a " + Quote(object) +
                           (slot == 'c' ? " (the condition finds no object: it is always false)"
                                        : " (the action finds no object)"),
                       "loc=\"false\""));
                here_.parameter = -1;
                break;
            }
        }
        if (slot == 'c') {
            for (int k = 0; k < kinds.size(); ++k)
                if (kinds[k] == ParamKind::Object)
                    selected_.insert(params[static_cast<size_t>(k)]);
        } else if ((name == "Create" || name == "Duplicate") && !params.empty()) {
            selected_.insert(params[0]);
        }
    }

    void CheckParameter(ParamKind kind, const std::string& text) {
        switch (kind) {
        case ParamKind::Object:
            if (!facts_.objects.count(text))
                Add(At("unknown-object", "no object of the scene is named " + Quote(text),
                       Fix(Closest(text, List(facts_.objects)))));
            break;
        case ParamKind::Expression:
        case ParamKind::Persistence:
            Expression(text, kind);
            break;
        case ParamKind::Channel:
            if (Expression(text, kind)) {
                double v = 0;
                if (PlainNumber(text, &v) && !(v > -1 && v < 16))
                    Add(At("bad-channel", "channel " + Quote(text) + " is outside 0 to 15", "a channel from 0 to 15"));
            }
            break;
        case ParamKind::Compare: {
            static const std::vector<std::string> valid = {"=", "<", ">", "<=", ">=", "!="};
            static const std::map<std::string, std::string> usual = {
                {"==", "="}, {"=<", "<="}, {"=>", ">="}, {"<>", "!="}, {"=!", "!="}, {"≠", "!="}, {"===", "="}};
            if (std::find(valid.begin(), valid.end(), text) == valid.end()) {
                const auto u = usual.find(text);
                Add(At("bad-comparison", Quote(text) + " is no comparison (the comparison fails for every object)",
                       u != usual.end() ? Quote(u->second) : "one of = < > <= >= !="));
            }
            break;
        }
        case ParamKind::Assign: {
            static const std::vector<std::string> valid = {"=", "+", "-", "*", "/"};
            static const std::map<std::string, std::string> usual = {
                {"+=", "+"}, {"-=", "-"}, {"*=", "*"}, {"/=", "/"}, {"==", "="}, {":=", "="},
                {"x", "*"},  {"X", "*"},  {"×", "*"},  {"÷", "/"},  {"++", "+"}, {"--", "-"}};
            if (std::find(valid.begin(), valid.end(), text) == valid.end()) {
                const auto u = usual.find(text);
                Add(At("bad-operator",
                       Quote(text) + " is no operator (the value is left unchanged; a new variable stays 0)",
                       u != usual.end() ? Quote(u->second) : "one of = + - * /"));
            }
            break;
        }
        case ParamKind::Key:
            if (KeyFromName(text) < 0) {
                static const std::map<std::string, std::string> usual = {
                    {"enter", "Return"},     {"backspace", "Back"},   {"esc", "Escape"},  {"ctrl", "LControl"},
                    {"control", "LControl"}, {"shift", "LShift"},     {"alt", "LAlt"},    {"spacebar", "Space"},
                    {"del", "Delete"},       {"ins", "Insert"},       {"pgup", "PageUp"}, {"pgdn", "PageDown"},
                    {"leftarrow", "Left"},   {"rightarrow", "Right"}, {"uparrow", "Up"},  {"downarrow", "Down"}};
                std::string fix;
                const auto u = usual.find(Lower(text));
                if (u != usual.end())
                    fix = u->second;
                else if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0])))
                    fix = "Num" + text;
                else if (text != "Count")
                    fix = Closest(text, keyNames_);
                Add(At("unknown-key", Quote(text) + " is no key name (the condition is never true)", Fix(fix)));
            }
            break;
        case ParamKind::Button:
            if (MouseButtonFromName(text) < 0)
                Add(At("unknown-button", Quote(text) + " is no mouse button name (the condition is never true)",
                       Fix(Closest(text, {"Left", "Right", "Middle", "XButton1", "XButton2"}))));
            break;
        case ParamKind::Colour:
            Colour(text);
            break;
        case ParamKind::SoundFile:
            if (!IsFile(Path(text)))
                Add(At("missing-sound", "file " + Quote(text) + " does not exist (the sound is silent)",
                       FileFix(text)));
            break;
        case ParamKind::Scene:
            if (ChercherScene(game_.scenes, text) < 0)
                Add(At("unknown-scene", "no scene is named " + Quote(text), Fix(Closest(text, sceneNames_))));
            break;
        case ParamKind::Timer:
            if (here_.slot == 'c' && !facts_.timers.count(text))
                Add(At("unset-timer",
                       "no ResetTimer of the scene starts timer " + Quote(text) +
                           " (the condition holds in every frame)",
                       Fix(Closest(text, List(facts_.timers)))));
            break;
        case ParamKind::SceneVariable:
            if (here_.slot == 'c' && !facts_.sceneVariables.count(text))
                Add(At("unset-variable",
                       "scene variable " + Quote(text) +
                           " is read but no ModVarScene of the scene sets it (it reads 0)",
                       Fix(Closest(text, List(facts_.sceneVariables)))));
            break;
        case ParamKind::ObjectVariable:
            if (here_.slot == 'c' && !facts_.objectVariables.count(text))
                Add(At("unset-variable",
                       "object variable " + Quote(text) +
                           " is read but no ModVarObjet of the scene sets it (it reads 0)",
                       Fix(Closest(text, List(facts_.objectVariables)))));
            break;
        case ParamKind::Text:
            EmbeddedExpressions(text);
            break;
        case ParamKind::Unused:
            break;
        }
    }

    void EmbeddedExpressions(const std::string& text) {
        size_t from = 0;
        while ((from = text.find("CAL\"", from)) != std::string::npos) {
            const size_t start = from + 4;
            const size_t end = text.find('"', start);
            Expression(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                       ParamKind::Expression);
            if (end == std::string::npos)
                break;
            from = end + 1;
        }
    }

    void Colour(const std::string& text) {
        std::vector<std::string> parts;
        SpliterV(&parts, text, ';');
        if (parts.size() < 3) {
            std::string fix = "red;green;blue, three numbers from 0 to 255";
            std::vector<std::string> commas;
            SpliterV(&commas, text, ',');
            unsigned rgb = 0;
            char* end = nullptr;
            if (commas.size() == 3) {
                fix = Quote(commas[0] + ";" + commas[1] + ";" + commas[2]);
            } else if (text.size() == 7 && text[0] == '#' &&
                       (rgb = std::strtoul(text.c_str() + 1, &end, 16), *end == 0)) {
                fix = Quote(std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 255) + ";" +
                            std::to_string(rgb & 255));
            }
            Add(At("bad-colour",
                   "colour " + Quote(text) + " has " + std::to_string(parts.size()) + " part" +
                       (parts.size() == 1 ? "" : "s") + " separated by ';' (it is drawn white)",
                   fix));
            return;
        }
        bool wraps = false;
        std::string fixed;
        for (size_t i = 0; i < 3; ++i) {
            Expression(parts[i], ParamKind::Expression);
            double v = 0;
            std::string part = parts[i];
            if (PlainNumber(parts[i], &v) && (v < 0 || v >= 256)) {
                wraps = true;
                part = v < 0 ? "0" : "255";
            }
            fixed += (i ? ";" : "") + part;
        }
        if (wraps)
            Add(At("colour-range", "colour " + Quote(text) + " has a component outside 0 to 255 (it wraps)",
                   Quote(fixed)));
    }

    // Checks an expression; false when it made a finding.
    bool Expression(const std::string& original, ParamKind kind) {
        const size_t before = found_.size();
        std::string text = original;
        bool malformed = false;
        // References, replaced as the player replaces them: OBJ(...) first, then VAL(...).
        for (const char* marker : {"OBJ(", "VAL("}) {
            const bool object = marker[0] == 'O';
            // Each reference becomes "1"; what precedes a reference holds no marker, so the search goes on from
            // it, and the text is rebuilt once.
            std::string replaced;
            size_t from = 0, at;
            while (!malformed && (at = text.find(marker, from)) != std::string::npos) {
                const size_t body = at + 4;
                const size_t open = text.find('[', body);
                const size_t close = open == std::string::npos ? open : text.find(']', open);
                const size_t paren = text.find(')', body);
                const size_t end = paren == std::string::npos ? text.size() : paren + 1;
                const std::string reference = text.substr(at, end - at);
                replaced.append(text, from, at - from);
                replaced += '1';
                from = paren == std::string::npos ? body : end;
                if (open == std::string::npos || close == std::string::npos || paren == std::string::npos ||
                    paren < close) {
                    malformed = true;
                    const std::string head = text.substr(body, std::min(paren, text.size()) - body);
                    Add(At("missing-brackets", Quote(reference) + " has no [...] before its ')' (it reads 0)",
                           head.size() <= 64 ? Quote(std::string(marker) + head + (object ? "[x])" : "[])")) : ""));
                    break;
                }
                const std::string name = text.substr(body, open - body);
                const std::string property = text.substr(open + 1, close - open - 1);
                if (object) {
                    if (!facts_.objects.count(name))
                        Add(At("unknown-object",
                               Quote(reference) + ": no object of the scene is named " + Quote(name) + " (it reads 0)",
                               Fix(Closest(name, List(facts_.objects)))));
                    else if (!In(property, std::begin(kObjectProperties), std::end(kObjectProperties)) &&
                             !facts_.objectVariables.count(property)) {
                        std::vector<std::string> valid = List(facts_.objectVariables);
                        valid.insert(valid.end(), std::begin(kObjectProperties), std::end(kObjectProperties));
                        Add(At("unset-variable",
                               Quote(reference) + ": object variable " + Quote(property) +
                                   " is read but no ModVarObjet of the scene sets it (it reads 0)",
                               Fix(Closest(property, valid))));
                    }
                } else if (!In(name, std::begin(kValueKeywords), std::end(kValueKeywords)) &&
                           !facts_.sceneVariables.count(name)) {
                    std::vector<std::string> valid = List(facts_.sceneVariables);
                    valid.insert(valid.end(), std::begin(kValueKeywords), std::end(kValueKeywords));
                    Add(At("unset-variable",
                           Quote(reference) + ": scene variable " + Quote(name) +
                               " is read but no ModVarScene of the scene sets it (it reads 0)",
                           Fix(Closest(name, valid))));
                }
            }
            replaced.append(text, std::min(from, text.size()), std::string::npos);
            text = std::move(replaced);
        }
        if (malformed)
            return false;
        // Brackets.
        int depth = 0;
        bool extra = false;
        for (char c : text) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (depth < 0) {
                extra = true;
                depth = 0;
            }
        }
        if (depth > 0 || extra) {
            Add(At("unbalanced-brackets",
                   Quote(original) +
                       (extra ? " closes a bracket it never opened"
                              : " leaves " + std::to_string(depth) + " bracket" + (depth > 1 ? "s" : "") + " open") +
                       " (it gives the error value)",
                   depth > 0 ? Quote(original + std::string(static_cast<size_t>(depth), ')')) : ""));
            return false;
        }
        // Words: functions and constants only.
        for (size_t i = 0; i < text.size();) {
            if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
                ++j;
            const std::string word = text.substr(i, j - i);
            const bool exponent = word == "e" && i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]));
            if (!In(word, std::begin(kFunctions), std::end(kFunctions))) {
                std::string fix;
                if (exponent) {
                    fix = original;
                    const size_t e = fix.find(text.substr(i > 0 ? i - 1 : i, 2));
                    if (e != std::string::npos)
                        fix[e + 1] = 'E';
                    fix = Quote(fix);
                } else if (kind == ParamKind::Persistence) {
                    fix = "0 (one frame) or 1 (forever)";
                } else {
                    const std::vector<std::string> valid(std::begin(kFunctions), std::end(kFunctions) - 2);
                    fix = Fix(Closest(word, valid));
                    if (fix.empty() && word.size() <= 64)
                        fix = "OBJ(" + word + "[x]) for an object's value, VAL(" + word + "[]) for a scene variable";
                }
                Add(At(exponent ? "bad-expression" : "unknown-function",
                       Quote(original) +
                           (exponent           ? ": an exponent takes a capital E"
                            : word == original ? " is no number, function or constant"
                                               : ": " + Quote(word) + " is no function or constant") +
                           " (it gives the error value)",
                       fix));
                return false;
            }
            i = j;
        }
        // Commas: only between the arguments of the two-argument arc tangent.
        std::vector<bool> arcTangent;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') {
                size_t j = i;
                while (j > 0 && std::isalpha(static_cast<unsigned char>(text[j - 1])))
                    --j;
                const std::string word = text.substr(j, i - j);
                arcTangent.push_back(word == "atan" || word == "atg" || word == "arctan" || word == "arctg");
            } else if (text[i] == ')') {
                if (!arcTangent.empty())
                    arcTangent.pop_back();
            } else if (text[i] == ',' && (arcTangent.empty() || !arcTangent.back())) {
                std::string dotted = original;
                std::replace(dotted.begin(), dotted.end(), ',', '.');
                const double v = EvalArith(text);
                char value[64];
                std::snprintf(value, sizeof value, "%g", v);
                Add(At("decimal-comma",
                       Quote(original) + ": a comma makes a list, whose value is its last member" +
                           (v != kErrorValue && original == text ? std::string(" (it reads as ") + value + ")" : ""),
                       Quote(dotted)));
                return false;
            }
        }
        if (found_.size() == before && Invalid(text)) {
            Add(At("bad-expression", Quote(original) + " does not read as a number (it gives the error value)",
                   kind == ParamKind::Persistence ? "0 (one frame) or 1 (forever)" : ""));
            return false;
        }
        return found_.size() == before;
    }

    static bool HasInvalid(const ROperation* op) {
        if (!op)
            return false;
        return op->op == ROperator::Invalid || HasInvalid(op->left.get()) || HasInvalid(op->right.get());
    }

    static bool Invalid(const std::string& text) {
        const ROperation op(text);
        return HasInvalid(&op);
    }

    const LintInput& in_;
    const Game& game_;
    std::vector<std::string> sceneNames_;
    std::vector<std::string> keyNames_;
    SceneFacts facts_;
    std::set<std::string> selected_; // object names the conditions and creations of the event so far select
    Place here_;
    std::vector<Finding> found_;
    std::set<std::string> said_;
};

} // namespace

std::vector<Finding> LintGame(const LintInput& input) {
    return Linter(input).Run();
}
