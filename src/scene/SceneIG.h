// The live scene (SceneIG) with its per-frame data (DataScene), the game's loaded images (GameIG), and the
// per-frame display order (PlanObjet, SortByPlan).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/Event.h"
#include "model/ListVariable.h"
#include "model/Object.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "base/ErrorReport.h"
#include "scene/NameSlots.h"
#include "scene/ObjectNameIndex.h"

class EventProgram;
class InputState;
class View;
class Window;
class Son;
class Music;

class DataScene {
public:
    ~DataScene() = default;

    int sourisX = 0;
    int sourisY = 0;
    int vueX = 0;
    int vueY = 0;
    float tempsFrame = 0;
    int r = 125;
    int v = 125;
    int b = 125;
    ErrorReport errorReport;
};

// What is loaded once for the whole run: every game image and the default image. Images never change once
// loaded, so every scene's sprites refer to these directly instead of to a per-scene copy; images named after
// one file share its decoded pixels.
class GameIG {
public:
    ~GameIG() = default;

    std::vector<Image> images;
    Image defaultImage;
    bool defaultImageLoaded = false; // set by LoadImages once the default image has been decoded
};

struct PlanObjet {
    int objectIndex;
    int plan;
};

struct SortByPlan {
    bool operator()(const PlanObjet& a, const PlanObjet& b) const { return a.plan < b.plan; }
};

class SceneIG {
public:
    SceneIG();
    SceneIG(const SceneIG&) = delete;
    SceneIG& operator=(const SceneIG&) = delete;
    SceneIG(SceneIG&&) noexcept;
    SceneIG& operator=(SceneIG&&) noexcept;
    ~SceneIG();

    static constexpr int kChannels = 16;

    // The game's images as this scene sees them (shared with GameIG, same order as imageNames).
    std::vector<const Image*> images;
    std::vector<std::string> imageNames;
    std::vector<Event> events;
    // The events compiled (events/EventProgram.h): made when the scene loads, and anew by the event engine when
    // the list was replaced.
    std::shared_ptr<const EventProgram> program;
    std::vector<Object> objects;
    std::vector<Object> objectDefinitions;
    std::vector<Clock> timers;
    std::vector<std::string> timerNames;
    std::vector<std::unique_ptr<Son>> sounds;
    std::array<std::unique_ptr<Son>, kChannels> soundChannels;
    std::vector<std::unique_ptr<Music>> musics;
    std::array<std::unique_ptr<Music>, kChannels> musicChannels;
    DataScene data;
    ListVariable variables;
    std::vector<Text> texts;
    // The live objects by name, a cache of the object list; the actions that add or remove objects keep it up
    // to date.
    mutable ObjectNameIndex objectNames;
    // Where the timers and the scene variables the events name stand in timerNames and variables.noms.
    mutable NameSlots timerSlots;
    mutable NameSlots variableSlots;
    // The slots of the object variable names the events name (each object's list remembers where they stand, see
    // ListVariable::Find).
    mutable NameSlots objectVariableSlots;

    void MettreAJourDatas(const InputState& input, const View& view);
    // `measured`: what the run says the frame lasted (the window's measure, a fixed step, a recorded time).
    void MettreAJourTemps(float& frameTime, float& correction, float measured);
    void StopMusic();
    void OrdreAffichageObjets(std::vector<PlanObjet>& order) const;
    // Whether the objects' plans never decrease along the list: the drawing order is then the list's own.
    bool ObjectsInPlanOrder() const;
    void AfficheTexte(Window& window);
};

// Per-frame housekeeping of the scene's sounds: drops its finished free sounds and musics, and the finished ones
// left playing by earlier scenes.
bool GestionMusique(SceneIG* scene);

// Puts the live scene back to the state of a freshly constructed one. Channel sounds and musics still
// playing are handed over to play to their end (see motion/Son.h) instead of being cut short.
void ResetSceneIG(SceneIG& scene);
