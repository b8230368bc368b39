// Son and Music: a whole-file sound and a streamed music, each playing once from its construction, on the
// audio backend chosen at start-up, and the sounds left playing when their scene ended.
#include "motion/Son.h"

#include <algorithm>
#include <vector>

#include "platform/Audio.h"

Son::Son(const std::string& f) : fichier(f), voice_(PlaySoundFile(f)) {}
Son::~Son() = default;
bool Son::IsStopped() const { return voice_->IsStopped(); }
bool Son::IsPaused() const { return voice_->IsPaused(); }
void Son::Play() { voice_->Play(); }
void Son::Pause() { voice_->Pause(); }
void Son::Stop() { voice_->Stop(); }
VoicePlace Son::Place() const { return voice_->Place(); }
void Son::MoveTo(const VoicePlace& place) { voice_->MoveTo(place); }

Music::Music(const std::string& f) : fichier(f), voice_(PlayMusicFile(f)) {}
Music::~Music() = default;
bool Music::IsStopped() const { return voice_->IsStopped(); }
bool Music::IsPaused() const { return voice_->IsPaused(); }
void Music::Play() { voice_->Play(); }
void Music::Pause() { voice_->Pause(); }
void Music::Stop() { voice_->Stop(); }
VoicePlace Music::Place() const { return voice_->Place(); }
void Music::MoveTo(const VoicePlace& place) { voice_->MoveTo(place); }

namespace {
std::vector<std::unique_ptr<Son>>& OrphanSounds() {
    static std::vector<std::unique_ptr<Son>> list;
    return list;
}
std::vector<std::unique_ptr<Music>>& OrphanMusics() {
    static std::vector<std::unique_ptr<Music>> list;
    return list;
}

template <class T> bool IsPlaying(const T& p) {
    return !p.IsStopped() && !p.IsPaused();
}

// Only what is playing is kept: a stopped one is done, and a paused one could never be resumed by anyone,
// so it would be held forever.
template <class T> void Adopt(std::vector<std::unique_ptr<T>>& orphans, std::unique_ptr<T> p) {
    if (p && IsPlaying(*p))
        orphans.push_back(std::move(p));
}
} // namespace

void AdoptOrphan(std::unique_ptr<Son> son) {
    Adopt(OrphanSounds(), std::move(son));
}

void AdoptOrphan(std::unique_ptr<Music> music) {
    Adopt(OrphanMusics(), std::move(music));
}

void ReleaseFinishedOrphans() {
    DropStopped(OrphanSounds());
    DropStopped(OrphanMusics());
}

size_t OrphanCount() {
    return OrphanSounds().size() + OrphanMusics().size();
}
