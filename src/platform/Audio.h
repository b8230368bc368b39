// Audio: sounds and musics as game logic sees them, behind one interface with two backends: the audio device,
// and a silent backend for machines where no audio device opens (servers, CI hosts, containers). The silent
// backend keeps the game's view exact: a voice "plays" for the length of its file measured on the game's time,
// stops, pauses and resumes as a real one does, and no audio-device call is made. Each run has its own audio
// (RunAudio): its backend, the sound budget its voices share, and the voices it lets play on to their end, so two
// runs in one process, one silent and one on the device, never touch each other's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioVoice.h"

enum class AudioBackend { Device, Silent };

class RunAudio {
public:
    explicit RunAudio(AudioBackend backend = AudioBackend::Device) : backend_(backend) {}
    RunAudio(const RunAudio&) = delete;
    RunAudio& operator=(const RunAudio&) = delete;

    // Opens the audio device, once for the whole process (later calls give the first answer). When none opens,
    // every voice of this run from then on is silent and false is returned: the caller says so once in the log.
    bool OpenDevice();
    // Chooses the backend of every voice made from now on.
    void UseBackend(AudioBackend backend) { backend_ = backend; }
    AudioBackend Backend() const { return backend_; }

    // Starts a whole-file sound (decoded at once) or a streamed music. Never null: a file that cannot be played
    // gives a voice that stays stopped, after the reason has been written to the audio error stream. The living
    // voices' decoded samples share the game's sound budget (platform/Budget.h): a file that does not fit in what
    // is left of it is refused. A voice gives its share back when destroyed, wherever that happens.
    std::unique_ptr<AudioVoice> PlaySound(const std::string& path);
    std::unique_ptr<AudioVoice> PlayMusic(const std::string& path);
    // Bytes of decoded samples this run's living voices hold against the sound budget.
    uint64_t BytesHeld() const { return bytesHeld_; }

    // Lets a voice whose owner is done with it play on to its end: one still playing is kept until it has
    // stopped; a stopped or paused one (nothing could resume it) is destroyed now.
    void PlayOn(std::unique_ptr<AudioVoice> voice);
    // Destroys the voices let play on that have stopped.
    void ReleaseFinished();
    // How many voices let play on are still kept (still playing at the last release).
    size_t PlayingOn() const { return playingOn_.size(); }

private:
    AudioBackend backend_;
    uint64_t bytesHeld_ = 0; // before the voices below: they give their share back as they go
    std::vector<std::unique_ptr<AudioVoice>> playingOn_;
};

// The audio of the run in force (base/RunContext.h), else the process's own (tools and tests that play no run).
RunAudio& CurrentAudio();

// Whether a sound (music false) or a music file can be played, checked with the same decoding the voices use,
// without any audio device; the reason it cannot is written to the audio error stream.
bool SoundFilePlays(const std::string& path, bool music);
