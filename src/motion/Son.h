// Son and Music: a whole-file sound and a streamed music, each playing once from its construction.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class AudioVoice;

class Son {
public:
    explicit Son(const std::string& fichier);
    Son(const Son&) = delete;
    Son& operator=(const Son&) = delete;
    ~Son();

    bool IsStopped() const;
    bool IsPaused() const;
    void Play();
    void Pause();
    void Stop();

    std::string fichier;

private:
    std::unique_ptr<AudioVoice> voice_;
};

class Music {
public:
    explicit Music(const std::string& fichier);
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    ~Music();

    bool IsStopped() const;
    bool IsPaused() const;
    void Play();
    void Pause();
    void Stop();

    std::string fichier;

private:
    std::unique_ptr<AudioVoice> voice_;
};

class SceneIG;

// Per-frame housekeeping: drops finished free sounds and musics.
bool GestionMusique(SceneIG* scene);

// Takes over a sound or music taken off its channel or left by a scene change: one still playing plays on to
// its end and is destroyed after it stops; a stopped or paused one (nothing could resume it) is destroyed now.
void AdoptOrphan(std::unique_ptr<Son> son);
void AdoptOrphan(std::unique_ptr<Music> music);
// Destroys the adopted sounds and musics that have stopped (called once per frame by GestionMusique).
void ReleaseFinishedOrphans();
// How many adopted sounds and musics are still held (still playing at the last release).
size_t OrphanCount();
