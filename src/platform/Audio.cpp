// The audio seam: the backend choice, the silent voices, which play for their file's length on the game's time
// without any audio device, and the share of the game's sound budget each living voice holds.
#include "platform/Audio.h"

#include "platform/AudioDevice.h"
#include "platform/Clock.h"

namespace {
AudioBackend g_backend = AudioBackend::Device;
// Bytes of decoded samples the living voices hold together, counted alike on every backend.
uint64_t g_soundBytes = 0;

// A voice holding its share of the sound budget for as long as it lives (a sound kept on its channel after it
// has ended still holds its samples).
class BudgetShare : public AudioVoice {
public:
    BudgetShare(std::unique_ptr<AudioVoice> voice, uint64_t bytes) : voice_(std::move(voice)), bytes_(bytes) {
        g_soundBytes += bytes_;
    }
    ~BudgetShare() override { g_soundBytes -= bytes_; }
    bool IsStopped() const override { return voice_->IsStopped(); }
    bool IsPaused() const override { return voice_->IsPaused(); }
    void Play() override { voice_->Play(); }
    void Pause() override { voice_->Pause(); }
    void Stop() override { voice_->Stop(); }
    VoicePlace Place() const override { return voice_->Place(); }
    void MoveTo(const VoicePlace& place) override { voice_->MoveTo(place); }

private:
    std::unique_ptr<AudioVoice> voice_;
    uint64_t bytes_;
};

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
    // The raw counts, so that a voice put back stops at the very frame the first one would have.
    VoicePlace Place() const override {
        VoicePlace place;
        place.state = State() == Stopped ? VoicePlace::Stopped
                      : state_ == Paused ? VoicePlace::Paused
                                         : VoicePlace::Playing;
        place.played = played_;
        place.startedAt = startedAt_;
        return place;
    }
    void MoveTo(const VoicePlace& place) override {
        if (!playable_)
            return;
        state_ = place.state == VoicePlace::Paused ? Paused : place.state == VoicePlace::Playing ? Playing : Stopped;
        played_ = place.played;
        startedAt_ = place.startedAt;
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
    const DecodeBudget budget = SoundBudget(g_soundBytes);
    uint64_t bytes = 0;
    std::unique_ptr<AudioVoice> voice;
    if (g_backend == AudioBackend::Device) {
        // Decoding the whole file blocks the frame: loading time, which the window keeps out of the frame.
        const WallClock loading;
        voice = audio_device::Sound(path, budget, bytes);
        AddBlockedSeconds(loading.GetElapsedTime());
    } else {
        double seconds = 0;
        const bool playable = audio_device::SoundSeconds(path, budget, seconds, bytes);
        voice = std::make_unique<SilentVoice>(playable && seconds > 0, seconds);
    }
    return std::make_unique<BudgetShare>(std::move(voice), bytes);
}

std::unique_ptr<AudioVoice> PlayMusicFile(const std::string& path) {
    const DecodeBudget budget = SoundBudget(g_soundBytes);
    uint64_t bytes = 0;
    std::unique_ptr<AudioVoice> voice;
    if (g_backend == AudioBackend::Device) {
        voice = audio_device::Music(path, budget, bytes);
    } else {
        double seconds = 0;
        const bool playable = audio_device::MusicSeconds(path, budget, seconds, bytes);
        voice = std::make_unique<SilentVoice>(playable && seconds > 0, seconds);
    }
    return std::make_unique<BudgetShare>(std::move(voice), bytes);
}

bool SoundFilePlays(const std::string& path, bool music) {
    // The file alone against the whole budget: one that does not fit in it never plays.
    const DecodeBudget budget = SoundBudget();
    double seconds = 0;
    uint64_t bytes = 0;
    return (music ? audio_device::MusicSeconds(path, budget, seconds, bytes)
                  : audio_device::SoundSeconds(path, budget, seconds, bytes)) &&
           seconds > 0;
}

uint64_t SoundBytesHeld() {
    return g_soundBytes;
}
