// Construction, copying and tracing of the game description classes. Default constructors register with
// the live-object tracer; copies do not, and destroying one withdraws nothing that was registered.
#include "model/Animation.h"
#include "model/Dossier.h"
#include "model/Event.h"
#include "model/Game.h"
#include "model/ListVariable.h"
#include "model/Object.h"
#include "model/Position.h"
#include "model/Scene.h"
#include "base/RunContext.h"

#include <algorithm>

Game::Game() { RunTracer().AddObj("Game", TraceAddress(this)); }
Game::Game(const Game& other) = default;
Game::~Game() { RunTracer().DelObj(TraceAddress(this)); }

Scene::Scene() { RunTracer().AddObj("Scene", TraceAddress(this)); }
Scene::Scene(const Scene& other) = default;
Scene::~Scene() { RunTracer().DelObj(TraceAddress(this)); }

Object::Object() {
    RunTracer().AddObj("Un objet", TraceAddress(this));
    ClearForce();
}
Object::Object(const Object& other) = default;
Object::~Object() { RunTracer().DelObj(TraceAddress(this)); }

Position::Position() { RunTracer().AddObj("Position", TraceAddress(this)); }
Position::Position(const Position& other) = default;
Position::~Position() { RunTracer().DelObj(TraceAddress(this)); }

Event::Event() { RunTracer().AddObj("Evenement", TraceAddress(this)); }
Event::Event(const Event& other) = default;
Event::~Event() { RunTracer().DelObj(TraceAddress(this)); }

ListVariable::ListVariable() { RunTracer().AddObj("Liste de variable", TraceAddress(this)); }
// Only noms and valeurs are copied. held_ and more_ start from their default initializers, with
// read at 0, so the first Find on the copy scans its own names.
ListVariable::ListVariable(const ListVariable& other) : noms(other.noms), valeurs(other.valeurs) {}
// Forget is required here: Find trusts a held span whenever its read count equals noms.size(), so
// a list replaced by another of the same length would otherwise answer with positions from the old
// names.
ListVariable& ListVariable::operator=(const ListVariable& other) {
    noms = other.noms;
    valeurs = other.valeurs;
    Forget();
    return *this;
}
ListVariable::~ListVariable() { RunTracer().DelObj(TraceAddress(this)); }

int ListVariable::ChercherVariable(const std::string& nom) const {
    for (size_t i = 0; i < noms.size(); ++i)
        if (noms[i] == nom)
            return static_cast<int>(i);
    return -1;
}

void ListVariable::Forget() const {
    for (Found& f : held_)
        f = Found{};
    more_.clear();
}

// Resumes this slot's scan where it last stopped and widens the span with each match. With names
// a, b, a and a fresh slot, "a" ends with first 0, last 2 and read 3; one name appended later
// costs one comparison. A negative slot works on the local `scanned`, so nothing is remembered.
ListVariable::Span ListVariable::FindAnew(int slot, const std::string& nom) const {
    Found scanned;
    const size_t at = static_cast<size_t>(slot);
    // Slots from kHeld (8) up live in more_, shifted down by kHeld: slot 10 needs more_[2], so the
    // vector grows to 3 entries. It must grow before the reference f is taken, since resizing can
    // move the entries.
    if (slot >= 0 && at >= kHeld && at - kHeld >= more_.size())
        more_.resize(at - kHeld + 1);
    Found& f = slot < 0 ? scanned : at < kHeld ? held_[at] : more_[at - kHeld];
    if (f.read > noms.size())
        f = Found{};
    for (; f.read < noms.size(); ++f.read) {
        if (noms[f.read] != nom)
            continue;
        if (f.span.first < 0)
            f.span.first = static_cast<int>(f.read);
        f.span.last = static_cast<int>(f.read);
    }
    return f.span;
}

const Image* PlaceholderImage() {
    // Read once: the reader builds nine placeholder directions for every animation it reads. When the
    // file is missing the placeholder is 0 by 0, which draws nothing.
    static const Image image = [] {
        Image img;
        img.LoadFromFile("vide.png");
        return img;
    }();
    return &image;
}

// Makes n + 1 directions, so Animation(8) gives nine, each with one placeholder sprite and a
// loaded flag of false. spritesLoaded and sprites get the same length.
Animation::Animation(unsigned n) {
    RunTracer().AddObj("Animation", TraceAddress(this));
    const Image* placeholder = PlaceholderImage();
    sprites.reserve(static_cast<size_t>(n) + 1);
    for (unsigned i = 0; i <= n; ++i) {
        spritesLoaded.push_back(false);
        sprites.push_back(std::vector<Sprite>{Sprite(placeholder)});
    }
}
Animation::Animation(const Animation& other) = default;
Animation::~Animation() { RunTracer().DelObj(TraceAddress(this)); }

const std::vector<Animation>& AnimationList::Get() const {
    static const std::vector<Animation> none;
    return data_ ? *data_ : none;
}

// Gives a list this holder alone owns: created when absent, cloned when another holder shares it,
// otherwise edited in place. Going through here keeps a change from reaching the other holders.
std::vector<Animation>& AnimationList::Edit() {
    if (!data_)
        data_ = std::make_shared<std::vector<Animation>>();
    else if (data_.use_count() > 1)
        data_ = std::make_shared<std::vector<Animation>>(*data_);
    return *data_;
}

int ChercherScene(const std::vector<Scene>& scenes, const std::string& nom) {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].nom == nom)
            return static_cast<int>(i);
    return -1;
}

// `ignore` is the index of a scene to leave out, so a scene can be compared with the others
// without matching itself; -1 leaves out none.
bool SceneExist(const std::vector<Scene>& scenes, const std::string& nom, int ignore) {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (static_cast<int>(i) != ignore && scenes[i].nom == nom)
            return true;
    return false;
}

void Dossier::Add(std::vector<Dossier>* dossiers, int dossier, const std::string& image) {
    if (dossier < 0 || static_cast<size_t>(dossier) >= dossiers->size())
        return;
    (*dossiers)[static_cast<size_t>(dossier)].images.push_back(image);
}

// With dossier at -1 each folder is gone through; another value touches the folder at that index,
// and one out of range matches none. Every entry equal to `image` goes, not just the first.
void Dossier::RemoveImage(std::vector<Dossier>* dossiers, int dossier, const std::string& image) {
    for (size_t i = 0; i < dossiers->size(); ++i) {
        if (dossier != -1 && static_cast<int>(i) != dossier)
            continue;
        std::vector<std::string>& images = (*dossiers)[i].images;
        images.erase(std::remove(images.begin(), images.end(), image), images.end());
    }
}

void Dossier::ReplaceNomImage(std::vector<Dossier>* dossiers, const std::string& ancien,
                              const std::string& nouveau) {
    for (Dossier& d : *dossiers)
        std::replace(d.images.begin(), d.images.end(), ancien, nouveau);
}
