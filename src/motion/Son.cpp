// Son and Music: a whole-file sound and a streamed music, each playing once from its construction, on the audio
// of the run in force, and the sounds left playing when their scene ended, which that audio keeps to their end.
#include "motion/Son.h"

#include "platform/Audio.h"

Son::Son(const std::string& f) : fichier(f), voice_(CurrentAudio().PlaySound(f)) {}
Son::~Son() = default;
bool Son::IsStopped() const { return voice_->IsStopped(); }
bool Son::IsPaused() const { return voice_->IsPaused(); }
void Son::Play() { voice_->Play(); }
void Son::Pause() { voice_->Pause(); }
void Son::Stop() { voice_->Stop(); }
VoicePlace Son::Place() const { return voice_->Place(); }
void Son::MoveTo(const VoicePlace& place) { voice_->MoveTo(place); }

Music::Music(const std::string& f) : fichier(f), voice_(CurrentAudio().PlayMusic(f)) {}
Music::~Music() = default;
bool Music::IsStopped() const { return voice_->IsStopped(); }
bool Music::IsPaused() const { return voice_->IsPaused(); }
void Music::Play() { voice_->Play(); }
void Music::Pause() { voice_->Pause(); }
void Music::Stop() { voice_->Stop(); }
VoicePlace Music::Place() const { return voice_->Place(); }
void Music::MoveTo(const VoicePlace& place) { voice_->MoveTo(place); }

void AdoptOrphan(std::unique_ptr<Son> son) {
    CurrentAudio().PlayOn(std::move(son));
}

void AdoptOrphan(std::unique_ptr<Music> music) {
    CurrentAudio().PlayOn(std::move(music));
}

void ReleaseFinishedOrphans() {
    CurrentAudio().ReleaseFinished();
}

size_t OrphanCount() {
    return CurrentAudio().PlayingOn();
}
