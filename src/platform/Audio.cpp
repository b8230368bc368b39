// The audio seam: the backend choice and the silent voices, which play for their file's length on the game's
// time without any audio device.
#include "platform/Audio.h"

#include "platform/AudioDevice.h"
#include "platform/Clock.h"

namespace {
AudioBackend g_backend = AudioBackend::Device;

// A voice of the silent backend. Its position advances on the game's time while it plays; it stops by
// itself when the position reaches the length, as a real voice does when its last sample has been played.
class SilentVoice : public AudioVoice {
public:
    // playable false: the file could not be played; the voice stays stopped whatever is asked.
    SilentVoice(bool playable, double seconds) : playable_(playable), length_(seconds) { Play(); }

    bool IsStopped() const override { return State() == Stopped; }
    bool IsPaused() const override { return State() == Paused; }
    // As on the device: a paused voice resumes where it was; a stopped one, and a playing one too, start again
    // from the beginning.
    void Play() override {
        if (!playable_)
            return;
        if (State() != Paused)
            played_ = 0;
        startedAt_ = NowSeconds();
        state_ = Playing;
    }
    void Pause() override {
        if (State() != Playing)
            return;
        played_ += NowSeconds() - startedAt_;
        state_ = Paused;
    }
    void Stop() override {
        state_ = Stopped;
        played_ = 0;
    }

private:
    enum { Stopped, Playing, Paused };

    int State() const {
        if (state_ == Playing && played_ + (NowSeconds() - startedAt_) >= length_)
            return Stopped;
        return state_;
    }

    bool playable_;
    double length_;
    int state_ = Stopped;
    double played_ = 0;    // seconds played before the last Play
    double startedAt_ = 0; // time of the last Play
};
} // namespace

bool OpenAudioDevice() {
    static const bool opened = audio_device::Open();
    if (!opened)
        g_backend = AudioBackend::Silent;
    return opened;
}

void UseAudioBackend(AudioBackend backend) {
    g_backend = backend;
}
AudioBackend CurrentAudioBackend() {
    return g_backend;
}

std::unique_ptr<AudioVoice> PlaySoundFile(const std::string& path) {
    if (g_backend == AudioBackend::Device) {
        // Decoding the whole file blocks the frame: loading time, which the window keeps out of the frame.
        const WallClock loading;
        auto voice = audio_device::Sound(path);
        AddBlockedSeconds(loading.GetElapsedTime());
        return voice;
    }
    double seconds = 0;
    const bool playable = audio_device::SoundSeconds(path, seconds);
    return std::make_unique<SilentVoice>(playable && seconds > 0, seconds);
}

std::unique_ptr<AudioVoice> PlayMusicFile(const std::string& path) {
    if (g_backend == AudioBackend::Device)
        return audio_device::Music(path);
    double seconds = 0;
    const bool playable = audio_device::MusicSeconds(path, seconds);
    return std::make_unique<SilentVoice>(playable && seconds > 0, seconds);
}

bool SoundFilePlays(const std::string& path, bool music) {
    double seconds = 0;
    return (music ? audio_device::MusicSeconds(path, seconds) : audio_device::SoundSeconds(path, seconds)) &&
           seconds > 0;
}
