// The audio seam: a run's audio (its backend, its voices' share of the sound budget, the voices it lets play on),
// the silent voices, which play for their file's length on the game's time without any audio device, and the
// audio in force.
#include "platform/Audio.h"

#include <algorithm>

#include "base/RunContext.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"

namespace {
// A voice holding its share of its run's sound budget for as long as it lives (a sound kept on its channel after
// it has ended still holds its samples). Counted alike on every backend.
class BudgetShare : public AudioVoice {
public:
    BudgetShare(std::unique_ptr<AudioVoice> voice, uint64_t bytes, uint64_t& held)
        : voice_(std::move(voice)), bytes_(bytes), held_(held) {
        held_ += bytes_;
    }
    ~BudgetShare() override { held_ -= bytes_; }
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
    uint64_t& held_;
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

bool RunAudio::OpenDevice() {
    static const bool opened = audio_device::Open();
    if (!opened)
        backend_ = AudioBackend::Silent;
    return opened;
}

std::unique_ptr<AudioVoice> RunAudio::PlaySound(const std::string& path) {
    const DecodeBudget budget = SoundBudget(bytesHeld_);
    uint64_t bytes = 0;
    std::unique_ptr<AudioVoice> voice;
    if (backend_ == AudioBackend::Device) {
        // Decoding the whole file blocks the frame: loading time, which the window keeps out of the frame.
        const WallClock loading;
        voice = audio_device::Sound(path, budget, bytes);
        AddBlockedSeconds(loading.GetElapsedTime());
    } else {
        double seconds = 0;
        const bool playable = audio_device::SoundSeconds(path, budget, seconds, bytes);
        voice = std::make_unique<SilentVoice>(playable && seconds > 0, seconds);
    }
    return std::make_unique<BudgetShare>(std::move(voice), bytes, bytesHeld_);
}

std::unique_ptr<AudioVoice> RunAudio::PlayMusic(const std::string& path) {
    const DecodeBudget budget = SoundBudget(bytesHeld_);
    uint64_t bytes = 0;
    std::unique_ptr<AudioVoice> voice;
    if (backend_ == AudioBackend::Device) {
        voice = audio_device::Music(path, budget, bytes);
    } else {
        double seconds = 0;
        const bool playable = audio_device::MusicSeconds(path, budget, seconds, bytes);
        voice = std::make_unique<SilentVoice>(playable && seconds > 0, seconds);
    }
    return std::make_unique<BudgetShare>(std::move(voice), bytes, bytesHeld_);
}

// Only what is playing is kept: a stopped one is done, and a paused one could never be resumed by anyone, so it
// would be held forever.
void RunAudio::PlayOn(std::unique_ptr<AudioVoice> voice) {
    if (voice && !voice->IsStopped() && !voice->IsPaused())
        playingOn_.push_back(std::move(voice));
}

void RunAudio::ReleaseFinished() {
    playingOn_.erase(std::remove_if(playingOn_.begin(), playingOn_.end(),
                                    [](const std::unique_ptr<AudioVoice>& v) { return v->IsStopped(); }),
                     playingOn_.end());
}

RunAudio& CurrentAudio() {
    if (RunAudio* const run = CurrentRun().audio)
        return *run;
    // Never destroyed: voices of static duration may still give their share back while the process ends.
    static RunAudio* const process = new RunAudio;
    return *process;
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
