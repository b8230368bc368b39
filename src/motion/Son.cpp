// Son and Music on SFML audio, the per-frame housekeeping of free sounds and musics, and the sounds left
// playing when they were taken off a channel or their scene ended.
#include "motion/Son.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <vector>

#include "scene/SceneIG.h"

struct Son::Impl {
    sf::SoundBuffer buffer;
    sf::Sound sound;
};

Son::Son(const std::string& f) : fichier(f), impl_(std::make_unique<Impl>()) {
    if (impl_->buffer.loadFromFile(fichier)) {
        impl_->sound.setBuffer(impl_->buffer);
        impl_->sound.play();
    }
}
Son::~Son() { impl_->sound.stop(); }
bool Son::IsStopped() const { return impl_->sound.getStatus() == sf::SoundSource::Stopped; }
bool Son::IsPaused() const { return impl_->sound.getStatus() == sf::SoundSource::Paused; }
void Son::Play() { impl_->sound.play(); }
void Son::Pause() { impl_->sound.pause(); }
void Son::Stop() { impl_->sound.stop(); }

struct Music::Impl {
    sf::Music music;
};

Music::Music(const std::string& f) : fichier(f), impl_(std::make_unique<Impl>()) {
    if (impl_->music.openFromFile(fichier))
        impl_->music.play();
}
Music::~Music() { impl_->music.stop(); }
bool Music::IsStopped() const { return impl_->music.getStatus() == sf::SoundSource::Stopped; }
bool Music::IsPaused() const { return impl_->music.getStatus() == sf::SoundSource::Paused; }
void Music::Play() { impl_->music.play(); }
void Music::Pause() { impl_->music.pause(); }
void Music::Stop() { impl_->music.stop(); }

namespace {
std::vector<std::unique_ptr<Son>>& OrphanSounds() {
    static std::vector<std::unique_ptr<Son>> list;
    return list;
}
std::vector<std::unique_ptr<Music>>& OrphanMusics() {
    static std::vector<std::unique_ptr<Music>> list;
    return list;
}

template <class T> void DropStopped(std::vector<std::unique_ptr<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<T>& p) { return !p || p->IsStopped(); }),
               list.end());
}
} // namespace

void AdoptOrphan(std::unique_ptr<Son> son) {
    if (son && !son->IsStopped())
        OrphanSounds().push_back(std::move(son));
}

void AdoptOrphan(std::unique_ptr<Music> music) {
    if (music && !music->IsStopped())
        OrphanMusics().push_back(std::move(music));
}

void ReleaseFinishedOrphans() {
    DropStopped(OrphanSounds());
    DropStopped(OrphanMusics());
}

bool GestionMusique(SceneIG* scene) {
    DropStopped(scene->sounds);
    DropStopped(scene->musics);
    ReleaseFinishedOrphans();
    return true;
}
