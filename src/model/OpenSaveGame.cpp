// The game file reader: OpenSaveGame::Open turns the XML description of a game into a Game. It is lenient:
// every missing piece of information gets one log line and the field's default, and reading goes on.
// Elements that carry information are found by name; the elements of lists by position, whatever their
// names. The writer (Save) lives in SaveGame.cpp.
#include "model/OpenSaveGame.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "base/Fallbacks.h"
#include "base/Latin1.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "model/XmlNesting.h"
#include "platform/Files.h"

namespace {

const char kPlace[] = "Chargement";
const char kErrorPlace[] = "Chargement, erreur";

// The list the read under way keeps its lenient reads in (OpenSaveGame::lenientReads); null outside Open.
thread_local std::vector<std::string>* t_lenientReads = nullptr;
thread_local std::vector<int>* t_lenientRows = nullptr;
thread_local std::vector<std::string>* t_lenientMeanings = nullptr;
// The line of the element being read, for the lenient reads made there.
thread_local int t_row = 0;

// The list the read under way keeps its lenient attributes in, and where the reader is in the game.
thread_local std::vector<LenientAttribute>* t_attributes = nullptr;
// A template of the current position: the Reader methods fill in scene, object, event and so on as
// they descend, and NoteAttribute copies it whole. Fields set while a list is read are put back
// after it, or later notes would carry a place already left.
thread_local LenientAttribute t_where;
thread_local std::vector<UnpairedImage>* t_unpaired = nullptr;

// Keeps an attribute whose text is not the plain form of what was read from it.
void NoteAttribute(LenientAttribute::Kind kind, const char* attribute, const char* text, bool number, double value) {
    if (!t_attributes || !text)
        return;
    LenientAttribute a = t_where;
    a.kind = kind;
    a.attribute = attribute;
    a.text = text;
    a.number = number;
    a.value = value;
    a.row = t_row;
    t_attributes->push_back(std::move(a));
}

// Marks the element being read for as long as it is in scope.
class Reading {
public:
    // Saves the enclosing row and restores it on scope exit: once a direction at row 12 is done,
    // notes for its animation carry the animation's row again. A null element keeps the current
    // row, which lets callers construct this before they check for absence.
    explicit Reading(const TiXmlElement* e) : saved_(t_row) { t_row = e ? e->Row() : t_row; }
    ~Reading() { t_row = saved_; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    int saved_;
};

// One line of the log, also kept as one lenient read, in UTF-8 as the log writes it (the lines of a message of
// several joined by spaces).
void Note(const char* place, const std::string& message, const char* meaning = "") {
    // The log line is written even when no read is under way; only the keeping of it depends on
    // the thread's lists.
    EcrireLog(place, message);
    if (!t_lenientReads)
        return;
    // Meaning, line and row are pushed in the same call, so one index addresses the same read in
    // the three lists.
    if (t_lenientMeanings)
        t_lenientMeanings->push_back(meaning);
    std::string line = std::string(place) + " : ";
    // Each line break becomes one space unless the text already ends with one, so "supérieure.\nLe
    // jeu" is kept as "supérieure. Le jeu". `line` already starts with the place, so back() is not
    // called on an empty string.
    for (char c : message)
        if (c != '\n')
            line.push_back(c);
        else if (line.back() != ' ')
            line.push_back(' ');
    while (line.back() == ' ')
        line.pop_back();
    t_lenientReads->push_back(MixedToUtf8(line)); // as the log writes it
    if (t_lenientRows)
        t_lenientRows->push_back(t_row);
}

// A line of the reader, with what it means in English for a tool that names it (the value the player keeps).
void Log(const std::string& message, const char* meaning = "") {
    Note(kPlace, message, meaning);
}

// An int attribute as "%d" reads it: a leading decimal integer after optional white space and sign. The
// value is truncated to 32 bits as the C library stores it. False (value untouched) when there is none.
bool ReadInt(const char* text, int* value) {
    if (!text)
        return false;
    char* end = nullptr;
    // strtol skips leading white space, takes a sign and digits, and leaves `end` at the first
    // character it could not use. `end == text` therefore means there was no integer at all, while
    // "12px" gives 12.
    const long v = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    *value = static_cast<int>(static_cast<unsigned long>(v));
    return true;
}

// A number attribute as "%lf" reads it, narrowed to a float; 0 when absent or not a number. Read in the C
// locale whatever the process locale is: game files always use '.'.
// `stop` (when given) gets where the number read ends: `text` itself when there is none.
float ReadNumber(const char* text, const char** stop = nullptr) {
    if (!text)
        return 0;
    char* end = nullptr;
    const double v = ParseCDouble(text, &end);
    // Set before the early return below, so a caller can tell "no number" (stop equal to text)
    // from a real 0. It is left untouched when text is null.
    if (stop)
        *stop = end;
    if (end == text)
        return 0;
    // "1,5" (a decimal comma) and other texts with more after the number read as the number's start.
    if (*end != '\0')
        ReportFallback(Mistake::LooseNumber, [&] {
            // For "1,5" the parse stops at the comma with v at 1, and the message says that "1,5"
            // reads as 1. The value is narrowed to a float first, so the message shows what the
            // field gets.
            char read[64];
            std::snprintf(read, sizeof read, "%g", static_cast<double>(static_cast<float>(v)));
            return "\"" + std::string(text) + "\" reads as " + read;
        });
    return static_cast<float>(v);
}

bool Equals(const char* text, const char* word) {
    return text && std::strcmp(text, word) == 0;
}

// ReadInt on the text of an attribute (null when it is absent), noting a text that is not a plain integer.
void ReadIntText(const char* attribute, const char* text, int* field) {
    if (!text)
        return;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end != text)
        *field = static_cast<int>(static_cast<unsigned long>(v)); // as ReadInt stores it
    // Whatever differs from a bare integer is noted, even when a number was read: "12px" stores 12
    // and is noted with 12, " 5" and "+5" store 5 and are noted for the space or the sign, and
    // "abc" leaves the field alone and is noted with `number` false. A leading minus counts as
    // plain.
    if (end == text || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+')
        NoteAttribute(LenientAttribute::Kind::Integer, attribute, text, end != text, static_cast<double>(v));
}

void ReadIntAttribute(const TiXmlElement* e, const char* attribute, int* field) {
    ReadIntText(attribute, e->Attribute(attribute), field);
}

// ReadNumber on the text of an attribute (null when it is absent), noting a text that is not a plain number.
float ReadNumberText(const char* attribute, const char* text) {
    const char* end = nullptr;
    const float v = ReadNumber(text, &end);
    // ReadNumber leaves `end` null for a null text, so this return must come before `end` is
    // compared or dereferenced.
    if (!text)
        return v;
    // Unlike the integer check, a leading plus is not noted here. A text such as "3.5s" yields 3.5
    // and a note; one with no number yields 0 and a note with `number` false.
    if (end == text || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])))
        NoteAttribute(LenientAttribute::Kind::Real, attribute, text, end != text, static_cast<double>(v));
    return v;
}

float ReadNumberAttribute(const TiXmlElement* e, const char* attribute) {
    return ReadNumberText(attribute, e->Attribute(attribute));
}

// A flag: true unless written "false" (trueUnlessFalse), or true only when written "true"; a text that is neither
// is noted.
bool ReadFlag(const char* attribute, const char* text, bool trueUnlessFalse) {
    // A text other than the two exact lower-case words falls to the side the attribute leans to:
    // "True" gives true for typeNormal, which is false only on "false", and false for boucle,
    // which is true only on "true".
    if (!Equals(text, "true") && !Equals(text, "false"))
        NoteAttribute(trueUnlessFalse ? LenientAttribute::Kind::TrueUnlessFalse
                                      : LenientAttribute::Kind::TrueOnlyWhenTrue,
                      attribute, text, false, 0);
    return trueUnlessFalse ? !Equals(text, "false") : Equals(text, "true");
}

// Counts child elements of whatever name, matching the loops that later walk them, so the lists
// can be reserved in one go. Comments and text between the elements are not counted.
size_t CountChildren(const TiXmlElement* parent) {
    size_t n = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
        ++n;
    return n;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Where an event sits, for the lines about malformed events.
std::string EventPlace(const std::string& sceneName, size_t eventIndex) {
    return "l'évènement n°" + std::to_string(eventIndex) + " de la scène " + Quoted(sceneName);
}

// Walks the parsed document once and fills the Game it was given by reference. Each method takes
// the element of one level, reads its attributes and hands nested elements to the next method,
// while t_where and t_row follow along so that notes know their place.
class Reader {
public:
    explicit Reader(Game& game) : game_(game) {}

    void Read(const TiXmlElement* root) {
        // The version is whatever element comes first, by position rather than by name.
        // ReadVersion dereferences it without a check, relying on Open having refused a root with
        // no child element.
        ReadVersion(root->FirstChildElement());
        ReadInfo(root->FirstChildElement("Info"));
        ReadImages(root->FirstChildElement("Images"));
        ReadScenes(root->FirstChildElement("Scenes"));
    }

private:
    void ReadVersion(const TiXmlElement* version) {
        int major = 0, minor = 0, build = 0, revision = 0;
        ReadInt(version->Attribute("Major"), &major);
        // A major above 1 settles the matter, so the other parts are not read and just one warning
        // appears. The game itself is still read either way.
        if (major > 1) {
            Log("La version de l'éditeur utilisé pour créer ce jeu semble être une nouvelle version.\n"
                "Le jeu peut donc ne pas s'ouvrir, ou des données peuvent manquer.\n"
                "Vous devriez vérifier si une nouvelle version de Ludovant est disponible.");
            return;
        }
        ReadInt(version->Attribute("Minor"), &minor);
        ReadInt(version->Attribute("Build"), &build);
        ReadInt(version->Attribute("Revision"), &revision);
        if (build > 822 || minor > 0 || revision > 4066)
            Log("La version de l'éditeur utilisé pour créer ce jeu semble être supérieure.\n"
                "Le jeu peut donc ne pas s'ouvrir, ou des données peuvent manquer.\n"
                "Vous devriez vérifier si une nouvelle version de Ludovant est disponible.");
    }

    void ReadInfo(const TiXmlElement* info) {
        Reading here(info);
        if (!info) {
            Log("L'élément Info manque : le nom, l'auteur et la taille de la fenêtre du jeu gardent leurs "
                "valeurs par défaut.");
            return;
        }
        // Nom and Auteur can each be incomplete in two ways, no element or an element without
        // value, and each case has its own message. The field keeps what it held in both.
        if (const TiXmlElement* e = info->FirstChildElement("Nom")) {
            if (const char* v = e->Attribute("value"))
                game_.nom = v;
            else
                Log("L'attribut value de l'élément Nom manque : le nom du jeu n'est pas lu.");
        } else {
            Log("Les informations concernant le nom manquent.", "Info has no Nom: the game has no name");
        }
        if (const TiXmlElement* e = info->FirstChildElement("Auteur")) {
            if (const char* v = e->Attribute("value"))
                game_.auteur = v;
            else
                Log("L'attribut value de l'élément Auteur manque : l'auteur du jeu n'est pas lu.");
        } else {
            Log("Les informations concernant l'auteur manquent.", "Info has no Auteur: the game has no author");
        }
        for (const char* side : {"WindowW", "WindowH"}) {
            if (const TiXmlElement* e = info->FirstChildElement(side)) {
                Reading here(e);
                // Names the element in notes, since both sizes use the same attribute `value`. It
                // is cleared right after, so that notes from the scenes do not carry it.
                t_where.info = side;
                ReadIntAttribute(e, "value", side[6] == 'W' ? &game_.windowW : &game_.windowH);
                t_where.info.clear();
            } else {
                if (side[6] == 'W')
                    Log("Les informations concernant la largeur manquent.",
                        "Info has no WindowW: the window is 800 pixels wide");
                else
                    Log("Les informations concernant la hauteur manquent.",
                        "Info has no WindowH: the window is 600 pixels high");
            }
        }
    }

    void ReadImages(const TiXmlElement* images) {
        if (!images)
            Log("Les informations concernant les images manquent", "no Images element: the game has no images");
        // Both lists are emptied even when Images is absent, so entries the given game already had
        // do not survive the read.
        game_.nomsImages.clear();
        game_.fichiersImages.clear();
        if (!images)
            return;
        const size_t n = CountChildren(images);
        game_.nomsImages.reserve(n);
        game_.fichiersImages.reserve(n);
        int index = 0;
        for (const TiXmlElement* e = images->FirstChildElement(); e; e = e->NextSiblingElement(), ++index) {
            Reading here(e);
            const char* hasNom = e->Attribute("nom");
            const char* hasFichier = e->Attribute("fichier");
            // Names and files go to two separate lists, and an absent attribute adds nothing to
            // its list. Such an element leaves the lists with different lengths and shifts what
            // follows: a first image with no fichier puts the second image's file at index 0. The
            // record keeps the position, row and texts needed to describe that.
            if (t_unpaired && !(hasNom && hasFichier)) {
                UnpairedImage u;
                u.index = index;
                u.row = e->Row();
                u.last = !e->NextSiblingElement();
                u.missing = hasNom ? "fichier" : hasFichier ? "nom" : "nom et fichier";
                u.nom = hasNom ? hasNom : "";
                u.fichier = hasFichier ? hasFichier : "";
                t_unpaired->push_back(std::move(u));
            }
            if (const char* nom = e->Attribute("nom"))
                game_.nomsImages.emplace_back(nom);
            else
                Log("Les informations concernant le nom de l'image manquent.", "an Image has no nom");
            if (const char* fichier = e->Attribute("fichier"))
                game_.fichiersImages.emplace_back(fichier);
            else
                Log("Les informations concernant le fichier de l'image manquent.", "an Image has no fichier");
        }
    }

    void ReadScenes(const TiXmlElement* scenes) {
        if (!scenes)
            Log("Les informations concernant les scenes manquent", "no Scenes element: there is nothing to play");
        game_.scenes.clear();
        if (!scenes)
            return;
        game_.scenes.reserve(CountChildren(scenes));
        for (const TiXmlElement* e = scenes->FirstChildElement(); e; e = e->NextSiblingElement()) {
            // A new default scene is appended and filled in place: the copy of an empty scene is cheap, and
            // the list never reallocates thanks to the reservation above.
            {
                // The default constructor registers with the tracer while the copy made by
                // push_back does not, so each scene read is registered once. The inner block ends
                // `fresh` before the scene is filled.
                Scene fresh;
                game_.scenes.push_back(fresh);
            }
            t_where = LenientAttribute();
            t_where.scene = static_cast<int>(game_.scenes.size() - 1);
            ReadScene(e, game_.scenes.back());
        }
        t_where = LenientAttribute();
    }

    void ReadScene(const TiXmlElement* element, Scene& scene) {
        Reading here(element);
        // The name is read before the lists because ReadEvents passes scene.nom down to the
        // messages that say where a malformed event sits.
        if (const char* nom = element->Attribute("nom"))
            scene.nom = nom;
        else
            Log("Les informations concernant le nom de la scene manquent.",
                "a Scene has no nom: it cannot be switched to by name");
        for (const char* name : {"r", "v", "b"}) {
            // The attribute's single letter chooses the component. A text that is present but
            // unreadable leaves the component unchanged and is noted by ReadIntAttribute; an
            // absent one is logged here instead.
            int* field = name[0] == 'r' ? &scene.r : name[0] == 'v' ? &scene.v : &scene.b;
            if (element->Attribute(name))
                ReadIntAttribute(element, name, field);
            else
                Log("Les informations concernant la couleur de fond de la scene manquent.",
                    "a Scene lacks r, v or b: that component stays 125");
        }
        if (const char* titre = element->Attribute("titre"))
            scene.titre = titre;
        else
            Log("Les informations concernant le titre de la fenêtre de la scene manquent.",
                "a Scene has no titre (it is never shown)");

        ReadObjects(element->FirstChildElement("Objets"), scene);
        ReadPositions(element->FirstChildElement("Positions"), scene);
        ReadEvents(element->FirstChildElement("Events"), scene);
    }

    void ReadObjects(const TiXmlElement* objets, Scene& scene) {
        if (!objets) {
            Log("Les objets de la scène manquent.", "a Scene has no Objets: it defines no object");
            return;
        }
        scene.objets.reserve(CountChildren(objets));
        for (const TiXmlElement* e = objets->FirstChildElement(); e; e = e->NextSiblingElement()) {
            Reading here(e);
            {
                Object fresh;
                scene.objets.push_back(fresh);
            }
            Object& object = scene.objets.back();
            if (const char* nom = e->Attribute("nom"))
                object.nom = nom;
            else
                Log("Les informations concernant le nom de de l'objet manquent.",
                    "an Objet has no nom: it is named \"noname\"");
            const TiXmlElement* animations = e->FirstChildElement("Animations");
            if (!animations) {
                Log("Les informations concernant les animations de l'objet manquent.",
                    "an Objet has no Animations: it has nothing to draw");
                // The object stays in the list with its name and no animation; only the animation
                // loop is skipped for it.
                continue;
            }
            object.animations.reserve(CountChildren(animations));
            for (const TiXmlElement* a = animations->FirstChildElement(); a; a = a->NextSiblingElement()) {
                {
                    // Animation(8) builds nine directions holding the placeholder sprite, whatever
                    // number of direction elements the file has. ReadAnimation then adds the image
                    // texts, times and loop flags from the file next to them.
                    Animation fresh(8);
                    object.animations.push_back(fresh);
                }
                t_where.object = object.nom;
                t_where.animation = static_cast<int>(object.animations.size() - 1);
                // Edit gives a list this object alone owns, cloning it first if it is shared, so
                // filling the last animation in place cannot change another object. An animation
                // has just been appended, so back() has an entry to return.
                ReadAnimation(a, object.animations.Edit().back());
            }
        }
        // Positions and events are read next, and their notes must not carry an object, an
        // animation or a direction.
        t_where.object.clear();
        t_where.animation = t_where.direction = -1;
    }

    void ReadAnimation(const TiXmlElement* element, Animation& animation) {
        Reading here(element);
        if (const char* typeNormal = element->Attribute("typeNormal"))
            animation.typeNormal = ReadFlag("typeNormal", typeNormal, true);
        else
            Log("Les informations sur le type des directions manquent",
                "an animation has no typeNormal: it is a normal (not rotating) one");
        // Directions are numbered by position from 0. The loop header advances the number along
        // with the element, so a note gives the direction's place in the file.
        t_where.direction = 0;
        for (const TiXmlElement* d = element->FirstChildElement(); d;
             d = d->NextSiblingElement(), ++t_where.direction) {
            Reading direction(d);
            if (const char* images = d->Attribute("Images"))
                animation.images.emplace_back(images);
            else
                Log("Les informations l'image de la direction manquent", "a direction has no Images: it has no image");
            const char* tempsEntre = d->Attribute("tempsEntre");
            if (!tempsEntre)
                Log("Les informations le \"temps entre\" de la direction manquent",
                    "a direction has no tempsEntre: 0 seconds between images");
            // Runs even when the attribute is absent: ReadNumberAttribute then gives 0, so
            // tempsEntre gets one entry for each direction element.
            animation.tempsEntre.push_back(ReadNumberAttribute(d, "tempsEntre"));
            if (const char* boucle = d->Attribute("boucle"))
                animation.boucle.push_back(ReadFlag("boucle", boucle, false));
            else
                Log("Les informations sur le bouclage de la direction manquent",
                    "a direction has no boucle: its animation does not loop");
        }
    }

    void ReadPositions(const TiXmlElement* positions, Scene& scene) {
        if (!positions) {
            Log("Les positions initiales des objets de la scène manquent.",
                "a Scene has no Positions: nothing is placed");
            return;
        }
        scene.positions.reserve(CountChildren(positions));
        std::ostream& trace = LogStream();
        // Holds both coordinates of one trace line and is reused for each placement. x is limited
        // to the first half, so the separator and y still have the second half to go into.
        char number[512];
        for (const TiXmlElement* e = positions->FirstChildElement(); e; e = e->NextSiblingElement()) {
            Reading here(e);
            {
                Position fresh;
                scene.positions.push_back(fresh);
            }
            Position& position = scene.positions.back();
            // The name is emptied so that a placement without nom ends with no name, rather than
            // with whatever default Position gives it.
            position.nom.clear();
            t_where.placement = static_cast<int>(scene.positions.size() - 1);
            // Each attribute looked up once: a placement is the element a big game has thousands of.
            const char* nom = nullptr;
            const char *x = nullptr, *y = nullptr, *direction = nullptr, *animation = nullptr, *plan = nullptr;
            for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
                const char* name = a->Name();
                // Matches the attribute's name to the local pointer that will hold its text; an
                // unknown name gives null and is passed over.
                const char** slot = std::strcmp(name, "nom") == 0         ? &nom
                                    : std::strcmp(name, "x") == 0         ? &x
                                    : std::strcmp(name, "y") == 0         ? &y
                                    : std::strcmp(name, "direction") == 0 ? &direction
                                    : std::strcmp(name, "animation") == 0 ? &animation
                                    : std::strcmp(name, "plan") == 0      ? &plan
                                                                          : nullptr;
                if (slot && !*slot)
                    *slot = a->Value(); // the first of a name, as Attribute finds it
            }
            // Set before the coordinates are read, because the notes made by ReadNumberText and
            // ReadIntText below copy it.
            t_where.placementName = nom ? nom : "";
            if (!x)
                Log("Les informations concernant la position X d'un objet manquent.", "a placement has no x: x is 0");
            // A null x gives 0 and no note, the log line above having told of it. The coordinates
            // are assigned in all cases, unlike the integers below, which keep Position's default
            // when the text is absent or holds no number.
            position.x = ReadNumberText("x", x);
            if (!y)
                Log("Les informations concernant la position Y d'un objet manquent.", "a placement has no y: y is 0");
            position.y = ReadNumberText("y", y);
            if (!ReadIntOrLog("direction", direction, &position.direction))
                Log("Les informations concernant la direction d'un objet manquent.",
                    "a placement has no direction: direction 0");
            if (!ReadIntOrLog("animation", animation, &position.animation))
                Log("Les informations concernant l'animation initiale d'un objet manquent.",
                    "a placement has no animation: animation 0");
            if (!ReadIntOrLog("plan", plan, &position.plan))
                Log("Les informations concernant le plan d'un objet manquent.", "a placement has no plan: plan 0");
            if (nom)
                position.nom = nom;
            else
                Log("Les informations concernant le nom d'un objet manquent.",
                    "a placement has no nom: it places no object");

            // The trace of each placement read: it starts with a line break and ends without one.
            char* end = FormatFixed6(number, number + sizeof number / 2, position.x);
            *end++ = ';';
            end = FormatFixed6(end, number + sizeof number, position.y);
            trace << "\nOuverture : " << MixedToUtf8(position.nom) << " est en";
            trace.write(number, end - number);
        }
        t_where.placement = -1;
        t_where.placementName.clear();
    }

    // Reads an int attribute; false only when the attribute is absent (a text that is not a number leaves
    // the field as it was, silently).
    static bool ReadIntOrLog(const char* name, const char* text, int* field) {
        // A text with no number still returns true, so the caller logs no absence; ReadIntText
        // keeps it among the lenient attributes instead.
        if (!text)
            return false;
        ReadIntText(name, text, field);
        return true;
    }

    void ReadEvents(const TiXmlElement* events, Scene& scene) {
        if (!events)
            return;
        scene.events.reserve(CountChildren(events));
        for (const TiXmlElement* e = events->FirstChildElement(); e; e = e->NextSiblingElement()) {
            {
                Event fresh;
                scene.events.push_back(fresh);
            }
            t_where.event = static_cast<int>(scene.events.size() - 1);
            ReadEvent(e, scene.events.back(), scene.nom, scene.events.size() - 1);
        }
        // Undoes what the methods below this level set in t_where, so that notes made after the
        // events name none of them.
        t_where.event = -1;
        t_where.slot = 0;
        t_where.index = -1;
        t_where.call.clear();
    }

    void ReadEvent(const TiXmlElement* element, Event& event, const std::string& sceneName, size_t index) {
        Reading here(element);
        // The type is read first because it decides which children are looked at: a comment or a
        // folder has a colour and two texts, anything else has conditions and actions. Without a
        // type value, event.type keeps its default and the branches below work on that.
        if (const TiXmlElement* type = element->FirstChildElement("Type")) {
            if (const char* value = type->Attribute("value"))
                event.type = value;
            else
                Log("Les informations concernant le type d'un évènement manquent.",
                    "an event's Type has no value: the event is an AND");
        } else {
            Log("L'élément Type manque dans " + EventPlace(sceneName, index) + " : il est lu comme un évènement " +
                Quoted(event.type) + ".");
        }

        if (event.type == "Commentaire") {
            ReadNote(element, event, sceneName, index, false);
        } else if (event.type == "Dossier" || event.type == "DossierFin") {
            // DossierFin goes through the same reading as Dossier. The last argument changes the
            // wording of the messages, not what is stored.
            ReadNote(element, event, sceneName, index, true);
        } else {
            ReadConditions(element->FirstChildElement("Conditions"), event, sceneName, index);
            ReadActions(element->FirstChildElement("Actions"), event, sceneName, index);
        }
    }

    // The colour and the two texts of a comment or of a folder.
    void ReadNote(const TiXmlElement* element, Event& event, const std::string& sceneName, size_t index, bool folder) {
        const std::string what = (folder ? "le dossier de " : "le commentaire de ") + EventPlace(sceneName, index);
        if (const TiXmlElement* couleur = element->FirstChildElement("Couleur")) {
            int* fields[] = {&event.r, &event.v, &event.b};
            const char* names[] = {"r", "v", "b"};
            for (int i = 0; i < 3; ++i) {
                // ReadInt is used rather than ReadIntAttribute, so a colour text that is not an
                // integer leaves the component as it was and adds no attribute note.
                if (const char* text = couleur->Attribute(names[i]))
                    ReadInt(text, fields[i]);
                else
                    Log(folder ? "Les informations concernant la couleur d'un dossier manquent."
                               : "Les informations concernant la couleur d'un commentaire manquent.");
            }
        } else {
            Log("L'élément Couleur manque dans " + what + " : couleur 255, 255, 255.");
        }
        if (const TiXmlElement* com1 = element->FirstChildElement("Com1")) {
            if (const char* value = com1->Attribute("value"))
                event.com1 = value;
            else
                Log(folder ? "Les informations concernant le nom d'un dossier manquent."
                           : "Les informations concernant le texte 1 d'un commentaire manquent.");
        } else {
            Log("L'élément Com1 manque dans " + what + " : " + (folder ? "nom vide." : "texte 1 vide."));
        }
        if (const TiXmlElement* com2 = element->FirstChildElement("Com2")) {
            if (const char* value = com2->Attribute("value"))
                event.com2 = value;
            else
                Log(folder ? "Les informations concernant le texte d'un dossier manquent."
                           : "Les informations concernant le texte 2 d'un commentaire manquent.");
        } else {
            Log("L'élément Com2 manque dans " + what + " : " + (folder ? "texte vide." : "texte 2 vide."));
        }
    }

    // The name, loc flag and parameters of one condition or action, from its Type element on. `what` names
    // it for the lines about malformed pieces ("la condition n°0 de l'évènement n°3 de la scène ...").
    void ReadCall(const TiXmlElement* type, std::string* name, bool* loc, const std::string& what, bool condition) {
        // The callers pass an empty name, so a Type without value leaves it empty. The call is
        // still stored, with its flags and parameters.
        if (const char* value = type->Attribute("value"))
            *name = value;
        else
            Log("L'attribut value de l'élément Type manque dans " + what + " : sans nom, " +
                (condition ? "elle est toujours fausse." : "elle est ignorée."));
        // Recorded before loc is read, so a note on loc tells whether it belongs to a condition
        // ('c') or an action ('a'), and to which call. The callers have already set t_where.index.
        t_where.slot = condition ? 'c' : 'a';
        t_where.call = *name;
        // An absent loc stays false, as the callers set it, yet a present one is false only when
        // written "false": loc="oui" gives true and a note.
        if (const char* text = type->Attribute("loc"))
            *loc = ReadFlag("loc", text, true);
        else
            Log("L'attribut loc de l'élément Type manque dans " + what + " : loc vaut false.");
    }

    void ReadParametres(const TiXmlElement* type, std::vector<std::string>* parametres, const std::string& what) {
        size_t n = 0;
        // Parameters are the elements after Type, whatever they are called; elements placed before
        // Type are not visited. This first pass only counts them for the reserve.
        for (const TiXmlElement* p = type->NextSiblingElement(); p; p = p->NextSiblingElement())
            ++n;
        parametres->reserve(n);
        for (const TiXmlElement* p = type->NextSiblingElement(); p; p = p->NextSiblingElement()) {
            Reading here(p);
            if (const char* value = p->Attribute("value")) {
                parametres->emplace_back(value);
            } else {
                Log("L'attribut value manque dans le paramètre n°" + std::to_string(parametres->size()) + " de " +
                    what + " : le paramètre est vide.");
                // The empty entry holds the place, so later parameters keep their positions: if
                // the second of three has no value, the third is still at index 2.
                parametres->emplace_back();
            }
        }
    }

    void ReadConditions(const TiXmlElement* conditions, Event& event, const std::string& sceneName, size_t index) {
        if (!conditions) {
            Log("Aucune informations sur les conditions d'un évènement", "an event has no Conditions: it has none");
            return;
        }
        const size_t n = CountChildren(conditions);
        // Four parallel lists: entry i of each describes condition i. They are appended to
        // together below, once a Type has been found, so a skipped condition leaves no gap in any
        // of them.
        event.conditions.reserve(n);
        event.conditionsLoc.reserve(n);
        event.conditionsContraire.reserve(n);
        event.conditionsParametres.reserve(n);
        // Counts the elements of the file, skipped ones included, whereas t_where.index counts
        // stored conditions. If the second of three elements has no Type, the third is "n°2" in
        // messages and index 1 in notes.
        size_t position = 0;
        for (const TiXmlElement* c = conditions->FirstChildElement(); c; c = c->NextSiblingElement(), ++position) {
            Reading here(c);
            const TiXmlElement* type = c->FirstChildElement("Type");
            if (!type) {
                Log("Aucune informations sur les paramètres d'une condition d'un évènement",
                    "a condition has no Type element: it is skipped");
                continue;
            }
            const std::string what =
                "la condition n°" + std::to_string(position) + " de " + EventPlace(sceneName, index);
            std::string name;
            bool loc = false;
            t_where.index = static_cast<int>(event.conditions.size());
            ReadCall(type, &name, &loc, what, true);
            bool contraire = false;
            // Contraire leans the other way from loc: only "true" negates the condition, so an
            // absent text or any other leaves it as it is.
            if (const char* text = type->Attribute("Contraire"))
                contraire = ReadFlag("Contraire", text, false);
            else
                Log("Les informations sur le type-contraire d'un évènement manquent",
                    "a condition's Type has no Contraire: it is not negated");
            // The name is moved out, so it must not be used after this. Messages about the
            // parameters rely on `what`, and t_where.call has its own copy.
            event.conditions.push_back(std::move(name));
            event.conditionsLoc.push_back(loc);
            event.conditionsContraire.push_back(contraire);
            event.conditionsParametres.emplace_back();
            ReadParametres(type, &event.conditionsParametres.back(), what);
        }
    }

    // Follows ReadConditions step by step, including the two ways of counting, with three parallel
    // lists instead of four since no Contraire is read for an action.
    void ReadActions(const TiXmlElement* actions, Event& event, const std::string& sceneName, size_t index) {
        if (!actions) {
            Log("Aucune informations sur les actions d'un évènement", "an event has no Actions: it has none");
            return;
        }
        const size_t n = CountChildren(actions);
        event.actions.reserve(n);
        event.actionsLoc.reserve(n);
        event.actionsParametres.reserve(n);
        size_t position = 0;
        for (const TiXmlElement* a = actions->FirstChildElement(); a; a = a->NextSiblingElement(), ++position) {
            Reading here(a);
            const TiXmlElement* type = a->FirstChildElement("Type");
            if (!type) {
                Log("Aucune informations sur les paramètres d'une action d'un évènement",
                    "an action has no Type element: it is skipped");
                continue;
            }
            const std::string what = "l'action n°" + std::to_string(position) + " de " + EventPlace(sceneName, index);
            std::string name;
            bool loc = false;
            t_where.index = static_cast<int>(event.actions.size());
            ReadCall(type, &name, &loc, what, false);
            event.actions.push_back(std::move(name));
            event.actionsLoc.push_back(loc);
            event.actionsParametres.emplace_back();
            ReadParametres(type, &event.actionsParametres.back(), what);
        }
    }

    Game& game_;
};

// Loads a game file as TinyXML's LoadFile would (line ends normalized to '\n', the text ending at the first
// NUL byte), so that the nesting can be measured before parsing. On failure `doc` holds TinyXML's own error.
bool LoadFileText(const std::string& path, std::string* text, TiXmlDocument* doc) {
    // Only a regular file: a named pipe would wait for a writer for ever.
    std::string raw;
    int error = 0;
    // Failures are stored in doc as TinyXML errors rather than logged here, so that Open reports
    // them through ErrorDesc, as it does for parsing errors.
    if (!ReadRegularFile(path, &raw, &error)) {
        doc->SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (raw.empty()) {
        doc->SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    text->clear();
    // Leaves room for the four NUL bytes Open appends, so that adding them needs no reallocation.
    // Converting the line ends can only shorten the text.
    text->reserve(raw.size() + 4);
    // The text between two line ends of another kind is copied whole.
    const size_t end = std::min(raw.size(), std::strlen(raw.c_str()));
    for (size_t i = 0; i < end;) {
        // Looks for the next carriage return and copies everything before it in one piece, plain
        // '\n' included. "a\r\nb\rc" takes three rounds and gives "a\nb\nc".
        const void* found = std::memchr(raw.data() + i, '\r', end - i);
        const size_t cr = found ? static_cast<size_t>(static_cast<const char*>(found) - raw.data()) : end;
        text->append(raw, i, cr - i);
        if (cr == end)
            break;
        text->push_back('\n');
        i = cr + 1;
        // A '\n' right after '\r' belongs to the same line end. Without skipping it, "\r\n" would
        // give two line breaks and the rows kept with the notes would be too high.
        if (i < end && raw[i] == '\n')
            ++i;
    }
    return true;
}

// Errors that stop the loading go through Note too, so they reach the lenient reads as well as the
// log, under their own place and with an empty meaning.
void LogLoadError(const std::string& description) {
    Note(kErrorPlace, "Erreur lors du chargement : " + description);
}

} // namespace

// With `t` true, `f` is the XML text itself; otherwise it is the path of a file. `g` is the
// starting game: a name or window size the document does not give keeps its value from there, and
// a failed load returns it.
OpenSaveGame::OpenSaveGame(const std::string& f, const Game& g, bool t) : fichier(f), game(g), depuisTexte(t) {}

Game OpenSaveGame::Open() {
    // Stays false on every early return below, so after Open it tells a game that was read from
    // the starting one handed back.
    documentLu = false;
    lenientReads.clear();
    lenientReadRows.clear();
    lenientReadMeanings.clear();
    lenientAttributes.clear();
    unpairedImages.clear();
    // Every line the read logs is also kept in lenientReads, whatever path returns.
    struct Keep {
        Keep(std::vector<std::string>* list, std::vector<int>* rows, std::vector<LenientAttribute>* attributes,
             std::vector<UnpairedImage>* unpaired, std::vector<std::string>* meanings) {
            // Points the thread's lists at this object's members for the free functions above,
            // which have no access to it, and starts from an empty place and row 0. Load errors,
            // noted before an element is read, therefore carry row 0.
            t_lenientReads = list;
            t_lenientRows = rows;
            t_attributes = attributes;
            t_unpaired = unpaired;
            t_lenientMeanings = meanings;
            t_where = LenientAttribute();
            t_row = 0;
        }
        ~Keep() {
            // Runs on each return and also when an exception leaves Open. The pointers refer to
            // members of this object, so leaving them set would let a later note write to a list
            // that may no longer exist.
            t_lenientReads = nullptr;
            t_lenientRows = nullptr;
            t_attributes = nullptr;
            t_unpaired = nullptr;
            t_lenientMeanings = nullptr;
        }
    } keep(&lenientReads, &lenientReadRows, &lenientAttributes, &unpairedImages, &lenientReadMeanings);
    TiXmlDocument doc;
    std::string text;
    if (depuisTexte) {
        text.reserve(fichier.size() + 4);
        text = fichier;
    } else if (!LoadFileText(fichier, &text, &doc)) {
        LogLoadError(doc.ErrorDesc());
        return game;
    }
    // TinyXML may step up to three bytes past the end of a text that ends inside a UTF-8 sequence.
    text.append(4, '\0');

    // Measured before parsing because TinyXML handles nested elements by recursion, so a very deep
    // document could exhaust the stack during Parse. The three limits are inclusive: a document
    // exactly kMaxXmlNesting levels deep passes the first check.
    const XmlMeasure measure = MeasureXml(text.c_str(), kMaxXmlNesting, kMaxXmlNodes, kMaxXmlAttributes);
    if (measure.depth > kMaxXmlNesting) {
        LogLoadError("les éléments du document sont imbriqués sur plus de " + std::to_string(kMaxXmlNesting) +
                     " niveaux");
        return game;
    }
    if (measure.nodes > kMaxXmlNodes) {
        LogLoadError("le document compte plus de " + std::to_string(kMaxXmlNodes) +
                     " nœuds (éléments, attributs et textes)");
        return game;
    }
    if (measure.attributes > kMaxXmlAttributes) {
        LogLoadError("un élément du document porte plus de " + std::to_string(kMaxXmlAttributes) + " attributs");
        return game;
    }
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    // TinyXML reports a malformed document through its error state, not an exception, and part of
    // the tree may already be built. Stopping here keeps such a tree out of the game.
    if (doc.Error()) {
        LogLoadError(doc.ErrorDesc());
        return game;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root) {
        LogLoadError("le document ne contient aucun élément");
        return game;
    }
    // Reader needs at least one child element here, since it takes the first as the version and
    // reads its attributes at once.
    if (!root->FirstChildElement()) {
        LogLoadError("la racine du document ne contient aucun élément");
        return game;
    }
    // The tree holds its own copies of names and values, so the text is no longer needed. Clearing
    // alone would normally keep its memory allocated while the game is built.
    text.clear();
    text.shrink_to_fit();

    Reader(game).Read(root);
    documentLu = true;
    return game;
}
