// The audio device on SDL2's audio output (Windows, where the desktop's audio library has no OpenAL to play
// on): files decoded whole by platform/SoundDecode.h (WAV, Ogg Vorbis, FLAC), converted once to the mix's
// format, and mixed in SDL's audio callback. Sounds and musics are alike here; a music is decoded when it starts.
#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/SoundDecode.h"

namespace {
// The mix: 16-bit stereo at 44.1 kHz, in blocks of 1024 frames (23 ms); SDL converts to the hardware's format.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kBlockFrames = 1024;

// SDL converts up to 8 channels (7.1) to the mix; FLAC is decoded by libFLAC.
const SoundLimits kLimits{{8, "at most 8 can be played", ""}, DecodeFlac};

SDL_AudioDeviceID g_device = 0;

// One voice's samples in the mix's format, and where it is. Read by the audio callback under SDL's device lock.
struct Track {
    std::vector<int16_t> samples;
    size_t position = 0; // in samples
    enum { Playing, Paused, Stopped } state = Stopped;
};
std::vector<Track*> g_tracks; // the tracks of living voices, under the device lock

void Mix(void*, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t count = static_cast<size_t>(bytes) / sizeof(int16_t);
    static std::vector<int32_t> sum; // the callback's own, kept between calls: no allocation once it has grown
    sum.assign(count, 0);
    for (Track* track : g_tracks) {
        if (track->state != Track::Playing)
            continue;
        const size_t n = std::min(count, track->samples.size() - track->position);
        for (size_t i = 0; i < n; ++i)
            sum[i] += track->samples[track->position + i];
        track->position += n;
        if (track->position >= track->samples.size()) {
            track->state = Track::Stopped;
            track->position = 0;
        }
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum[i], INT16_MIN, INT16_MAX));
}

class DeviceLock {
public:
    DeviceLock() { SDL_LockAudioDevice(g_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(g_device); }
};

// A decoded sound in the mix's format; empty when it cannot be converted.
std::vector<int16_t> ToMixFormat(const DecodedSound& decoded) {
    std::vector<int16_t> converted;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(decoded.channels),
                                                 static_cast<int>(decoded.rate), AUDIO_S16SYS, kChannels, kRate);
    if (!stream)
        return converted;
    if (SDL_AudioStreamPut(stream, decoded.samples.data(),
                           static_cast<int>(decoded.samples.size() * sizeof(int16_t))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        converted.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got =
            SDL_AudioStreamGet(stream, converted.data(), static_cast<int>(converted.size() * sizeof(int16_t)));
        converted.resize(got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
    }
    SDL_FreeAudioStream(stream);
    return converted;
}

// A whole file in the mix, played once from its construction. One whose file could not be read stays silent
// and stopped.
class DeviceVoice : public AudioVoice {
public:
    DeviceVoice(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
        DecodedSound decoded;
        uint64_t frames = 0;
        if (!g_device || !DecodeSoundFile(path, kLimits, budget, sf::err(), decoded, frames, false))
            return;
        bytes = DecodedSoundBytes(frames, decoded.channels);
        std::vector<int16_t> samples = ToMixFormat(decoded);
        if (samples.empty())
            return;
        DeviceLock lock;
        track_.samples = std::move(samples);
        track_.state = Track::Playing;
        g_tracks.push_back(&track_);
    }
    ~DeviceVoice() override {
        if (!g_device)
            return;
        DeviceLock lock;
        g_tracks.erase(std::remove(g_tracks.begin(), g_tracks.end(), &track_), g_tracks.end());
    }
    bool IsStopped() const override { return State() == Track::Stopped; }
    bool IsPaused() const override { return State() == Track::Paused; }
    void Play() override {
        if (track_.samples.empty())
            return;
        DeviceLock lock;
        // As every backend: a voice playing or stopped starts again from the beginning, a paused one resumes.
        if (track_.state != Track::Paused)
            track_.position = 0;
        track_.state = Track::Playing;
    }
    void Pause() override {
        if (track_.samples.empty())
            return;
        DeviceLock lock;
        if (track_.state == Track::Playing)
            track_.state = Track::Paused;
    }
    void Stop() override {
        if (track_.samples.empty())
            return;
        DeviceLock lock;
        track_.state = Track::Stopped;
        track_.position = 0;
    }

private:
    decltype(Track::state) State() const {
        if (track_.samples.empty())
            return Track::Stopped;
        DeviceLock lock;
        return track_.state;
    }

    Track track_;
};

} // namespace

namespace audio_device {
bool Open() {
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBlockFrames;
    wanted.callback = Mix;
    SDL_AudioSpec obtained{};
    // No change allowed: SDL converts the mix to whatever the hardware wants.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!g_device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

std::unique_ptr<AudioVoice> Sound(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
    return std::make_unique<DeviceVoice>(path, budget, bytes);
}
std::unique_ptr<AudioVoice> Music(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
    return std::make_unique<DeviceVoice>(path, budget, bytes);
}
bool SoundSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes) {
    return DecodedSoundSeconds(path, kLimits, budget, sf::err(), false, seconds, bytes);
}
bool MusicSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes) {
    return DecodedSoundSeconds(path, kLimits, budget, sf::err(), true, seconds, bytes);
}
} // namespace audio_device
