// The game file writer: OpenSaveGame::Save writes a Game as the XML document that Open reads back. The
// document is built with TinyXML and saved in one go, declared ISO-8859-1 so that game strings (bytes) pass
// through unchanged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <tinyxml.h>

#include "model/OpenSaveGame.h"
#include "base/Log.h"
#include "base/algo.h"

namespace {

// Texts are set as they are: TinyXML escapes what XML needs ('&' always, so a text holding a character
// reference reads back as written) and copies every other byte.
void SetText(TiXmlElement* e, const char* name, const std::string& value) {
    e->SetAttribute(name, value);
}

// Six digits follow the decimal point, so 0.1 gives "0.100000" and anything under half a millionth
// in size is written as zero. The largest double needs 309 digits before the point, so 512 bytes
// hold any value.
std::string Fixed(double value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
}

// A float truncated toward zero to an int; outside the int range (infinities and NaN included) it becomes
// the most negative int.
int Truncate(float value) {
    // The test is written as a negated range so that NaN, for which both comparisons are false,
    // also takes the early return. As a float the lower bound rounds to -2147483648, so that exact
    // value returns here too, with the same result the cast would give.
    if (!(value > -2147483649.0f && value < 2147483648.0f))
        return INT32_MIN;
    // The cast drops the fraction: 3.9 gives 3 and -3.9 gives -3. Outside the int range it would
    // be undefined behaviour, hence the test before it.
    return static_cast<int>(value);
}

// Gives the flag as a word; a bare bool handed to SetAttribute would go in as a number.
const char* Bool(bool value) {
    return value ? "true" : "false";
}

// The parent takes ownership of the new element, so the returned pointer is only borrowed: it
// stays valid as long as the tree does and must not be deleted by the caller.
TiXmlElement* Add(TiXmlNode* parent, const char* name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

// Returns the new element so that the caller can put more attributes beside "value", as
// WriteEvents does with "loc" and "Contraire".
TiXmlElement* AddValue(TiXmlNode* parent, const char* name, const std::string& value) {
    TiXmlElement* e = Add(parent, name);
    SetText(e, "value", value);
    return e;
}

// A scene without objects gets no Objets element at all, while an object without animations still
// gets an empty Animations element.
void WriteObjects(TiXmlElement* sceneElement, const Scene& scene) {
    if (scene.objets.empty())
        return;
    TiXmlElement* objets = Add(sceneElement, "Objets");
    for (const Object& object : scene.objets) {
        TiXmlElement* o = Add(objets, "Objet");
        SetText(o, "nom", object.nom);
        TiXmlElement* animations = Add(o, "Animations");
        for (const Animation& animation : object.animations) {
            TiXmlElement* a = Add(animations, "Animation");
            a->SetAttribute("typeNormal", Bool(animation.typeNormal));
            // One direction per image text. A shorter boucle or tempsEntre list leaves the attribute out,
            // which reads back as missing.
            for (size_t d = 0; d < animation.images.size(); ++d) {
                // The image texts decide how many directions are written: with two images and
                // three boucle entries, the third entry is not saved.
                TiXmlElement* direction = Add(a, "Direction");
                SetText(direction, "Images", animation.images[d]);
                if (d < animation.boucle.size())
                    direction->SetAttribute("boucle", Bool(animation.boucle[d]));
                if (d < animation.tempsEntre.size())
                    direction->SetAttribute("tempsEntre", Fixed(animation.tempsEntre[d]));
            }
        }
    }
}

void WritePositions(TiXmlElement* sceneElement, const Scene& scene) {
    if (scene.positions.empty())
        return;
    TiXmlElement* positions = Add(sceneElement, "Positions");
    for (const Position& position : scene.positions) {
        // Placements use the same element name as object definitions; only the parent, Positions
        // or Objets, tells them apart.
        TiXmlElement* p = Add(positions, "Objet");
        SetText(p, "nom", position.nom);
        // Coordinates are saved as whole numbers, so a placement at x 12.75 is written as 12.
        p->SetAttribute("x", ToString(Truncate(position.x)));
        p->SetAttribute("y", ToString(Truncate(position.y)));
        p->SetAttribute("direction", ToString(position.direction));
        p->SetAttribute("animation", ToString(position.animation));
        p->SetAttribute("plan", ToString(position.plan));
    }
}

void WriteCallParametres(TiXmlElement* call, const std::vector<std::string>& parametres) {
    for (const std::string& parametre : parametres)
        AddValue(call, "Parametre", parametre);
}

void WriteEvents(TiXmlElement* sceneElement, const Scene& scene) {
    if (scene.events.empty())
        return;
    TiXmlElement* events = Add(sceneElement, "Events");
    for (const Event& event : scene.events) {
        TiXmlElement* e = Add(events, "Event");
        AddValue(e, "Type", event.type);
        // These three types carry only a colour and two texts. The branch ends with continue, so
        // any conditions or actions held by such an event are not written.
        if (event.type == "Commentaire" || event.type == "Dossier" || event.type == "DossierFin") {
            TiXmlElement* couleur = Add(e, "Couleur");
            couleur->SetAttribute("r", Fixed(event.r));
            couleur->SetAttribute("v", Fixed(event.v));
            couleur->SetAttribute("b", Fixed(event.b));
            AddValue(e, "Com1", event.com1);
            AddValue(e, "Com2", event.com2);
            continue;
        }
        // Conditions, like Actions below, is written even when its list is empty.
        TiXmlElement* conditions = Add(e, "Conditions");
        for (size_t i = 0; i < event.conditions.size(); ++i) {
            TiXmlElement* c = Add(conditions, "Condition");
            TiXmlElement* type = AddValue(c, "Type", event.conditions[i]);
            // The flag lists run parallel to the conditions. Where one is shorter, the flag is
            // written as "false" rather than left out, and the index test has to come first to
            // keep the read inside the list.
            type->SetAttribute("loc", Bool(i < event.conditionsLoc.size() && event.conditionsLoc[i]));
            type->SetAttribute("Contraire", Bool(i < event.conditionsContraire.size() && event.conditionsContraire[i]));
            // The parameters become siblings that follow the Type element, not children of it.
            if (i < event.conditionsParametres.size())
                WriteCallParametres(c, event.conditionsParametres[i]);
        }
        TiXmlElement* actions = Add(e, "Actions");
        for (size_t i = 0; i < event.actions.size(); ++i) {
            TiXmlElement* a = Add(actions, "Action");
            TiXmlElement* type = AddValue(a, "Type", event.actions[i]);
            // Actions have no "Contraire" flag; otherwise they are laid out like conditions.
            type->SetAttribute("loc", Bool(i < event.actionsLoc.size() && event.actionsLoc[i]));
            if (i < event.actionsParametres.size())
                WriteCallParametres(a, event.actionsParametres[i]);
        }
    }
}

void BuildDocument(TiXmlDocument& doc, const Game& game) {
    // The declaration has to be linked before the root, since XML allows nothing ahead of it.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "ISO-8859-1", ""));
    TiXmlElement* root = Add(&doc, "Game");

    TiXmlElement* version = Add(root, "LVVersion");
    // These four numbers are constants, the same for every game saved.
    version->SetAttribute("Major", ToString(1));
    version->SetAttribute("Minor", ToString(0));
    version->SetAttribute("Build", ToString(822));
    version->SetAttribute("Revision", ToString(4066));

    TiXmlElement* info = Add(root, "Info");
    AddValue(info, "Nom", game.nom);
    AddValue(info, "Auteur", game.auteur);
    Add(info, "WindowW")->SetAttribute("value", ToString(game.windowW));
    Add(info, "WindowH")->SetAttribute("value", ToString(game.windowH));

    TiXmlElement* images = Add(root, "Images");
    // Names and files are paired by index. With three names and two files, the third Image has no
    // "fichier", which is the case UnpairedImage describes on the reading side.
    for (size_t i = 0; i < game.nomsImages.size(); ++i) {
        TiXmlElement* image = Add(images, "Image");
        SetText(image, "nom", game.nomsImages[i]);
        if (i < game.fichiersImages.size())
            SetText(image, "fichier", game.fichiersImages[i]);
    }

    TiXmlElement* scenes = Add(root, "Scenes");
    for (const Scene& scene : game.scenes) {
        TiXmlElement* s = Add(scenes, "Scene");
        SetText(s, "nom", scene.nom);
        s->SetAttribute("r", Fixed(scene.r));
        s->SetAttribute("v", Fixed(scene.v));
        s->SetAttribute("b", Fixed(scene.b));
        SetText(s, "titre", scene.titre);
        WriteObjects(s, scene);
        WritePositions(s, scene);
        WriteEvents(s, scene);
    }
}

} // namespace

// Builds a fresh tree from the current game on each call and prints it in memory, touching no
// file. The text is copied into the returned string before the printer that owns it is destroyed.
std::string OpenSaveGame::Text() const {
    TiXmlDocument doc;
    BuildDocument(doc, game);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

bool OpenSaveGame::Save() {
    TiXmlDocument doc;
    BuildDocument(doc, game);
    // TinyXML's own SaveFile ignores the result of closing the file, where a full disk shows; the stream
    // is closed here and every step checked.
    bool saved = false;
    if (FILE* file = std::fopen(fichier.c_str(), "w")) {
        saved = doc.SaveFile(file);
        // fclose stands first in the expression so that the file is closed even when writing
        // failed; with the operands swapped, a failed write would skip the close.
        saved = std::fclose(file) == 0 && saved;
    }
    // Reached both when the file could not be opened and when writing or closing it failed; the
    // same message is logged for each.
    if (!saved)
        EcrireLog("Chargement, erreur",
                  "Impossible d'enregistrer le fichier. Vérifiez que le disque comporte assez d'espace disque, ou "
                  "qu'il n'est pas protégé en écriture");
    return saved;
}
