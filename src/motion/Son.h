// Son and Music: a whole-file sound and a streamed music, each playing once from its construction.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioVoice.h"

// Both are voices of the run's audio, which can take them over once their owner is done with them.
class Son final : public AudioVoice {
public:
    explicit Son(const std::string& fichier);
    Son(const Son&) = delete;
    Son& operator=(const Son&) = delete;
    ~Son() override;

    bool IsStopped() const override;
    bool IsPaused() const override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    // Where it stands, and put there (a run resumed from a snapshot).
    VoicePlace Place() const override;
    void MoveTo(const VoicePlace& place) override;

    std::string fichier;

private:
    std::unique_ptr<AudioVoice> voice_;
};

class Music final : public AudioVoice {
public:
    explicit Music(const std::string& fichier);
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    ~Music() override;

    bool IsStopped() const override;
    bool IsPaused() const override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    // Where it stands, and put there (a run resumed from a snapshot).
    VoicePlace Place() const override;
    void MoveTo(const VoicePlace& place) override;

    std::string fichier;

private:
    std::unique_ptr<AudioVoice> voice_;
};

// Removes the stopped sounds or musics of a list (and empty places), keeping the order of the others.
template <class T> void DropStopped(std::vector<std::unique_ptr<T>>& list) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<T>& p) { return !p || p->IsStopped(); }),
        list.end());
}

// Hands a sound or music taken off its channel or left by a scene change to the audio of the run in force
// (platform/Audio.h): one still playing plays on to its end and is destroyed after it stops; a stopped or paused
// one (nothing could resume it) is destroyed now.
void AdoptOrphan(std::unique_ptr<Son> son);
void AdoptOrphan(std::unique_ptr<Music> music);
// Destroys the adopted sounds and musics of the run in force that have stopped (called once per frame by the
// scene's GestionMusique).
void ReleaseFinishedOrphans();
// How many adopted sounds and musics the run in force still holds (still playing at the last release).
size_t OrphanCount();
