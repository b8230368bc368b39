// The audio device in the browser: whole decoded files on OpenAL sources (Emscripten's OpenAL plays them with
// Web Audio), decoded by platform/SoundDecode.h (WAV, Ogg Vorbis); musics are decoded whole too.
#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <cstdint>
#include <iostream>

#include "platform/AudioDevice.h"
#include "platform/SoundDecode.h"
#include "platform/web/WebAudio.h"

namespace {
// OpenAL in the browser plays mono and stereo.
const SoundLimits kLimits{{2, "the browser plays mono and stereo sounds",
                           "FLAC is not played in the browser; convert it to Ogg Vorbis or WAV"},
                          nullptr};

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;

// The device's context, made when the first voice needs it: making one (the browser's audio context) costs tens of
// milliseconds, which a game that plays no sound at its start does not wait for before its first frame.
bool MakeContext() {
    if (g_context)
        return true;
    if (!g_device)
        return false;
    g_context = alcCreateContext(g_device, nullptr);
    if (g_context && alcMakeContextCurrent(g_context))
        return true;
    if (g_context)
        alcDestroyContext(g_context);
    g_context = nullptr;
    return false;
}

// A decoded file on an OpenAL source, played once from its construction. One whose file could not be read
// stays silent and stopped.
class DeviceVoice : public AudioVoice {
public:
    DeviceVoice(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
        DecodedSound decoded;
        uint64_t frames = 0;
        if (!MakeContext() || !DecodeSoundFile(path, kLimits, budget, std::cerr, decoded, frames, false) ||
            decoded.samples.empty())
            return;
        bytes = DecodedSoundBytes(frames, decoded.channels);
        alGenBuffers(1, &buffer_);
        alBufferData(buffer_, decoded.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, decoded.samples.data(),
                     static_cast<ALsizei>(decoded.samples.size() * sizeof(int16_t)),
                     static_cast<ALsizei>(decoded.rate));
        alGenSources(1, &source_);
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
        loaded_ = alGetError() == AL_NO_ERROR;
        if (loaded_)
            alSourcePlay(source_);
    }
    ~DeviceVoice() override {
        if (source_) {
            alSourceStop(source_);
            alDeleteSources(1, &source_);
        }
        if (buffer_)
            alDeleteBuffers(1, &buffer_);
    }
    bool IsStopped() const override {
        const ALint s = State();
        return s == AL_STOPPED || s == AL_INITIAL;
    }
    bool IsPaused() const override { return State() == AL_PAUSED; }
    void Play() override {
        if (loaded_)
            alSourcePlay(source_);
    }
    void Pause() override {
        if (loaded_ && State() == AL_PLAYING)
            alSourcePause(source_);
    }
    void Stop() override {
        if (loaded_)
            alSourceStop(source_);
    }

private:
    ALint State() const {
        ALint state = AL_STOPPED;
        if (loaded_)
            alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state;
    }

    ALuint buffer_ = 0, source_ = 0;
    bool loaded_ = false;
};

} // namespace

namespace audio_device {
// The page opens the device itself (sound is let out at the first click or key); this only reports it.
bool Open() {
    return OpenWebAudio();
}

std::unique_ptr<AudioVoice> Sound(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
    return std::make_unique<DeviceVoice>(path, budget, bytes);
}
std::unique_ptr<AudioVoice> Music(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
    return std::make_unique<DeviceVoice>(path, budget, bytes);
}
bool SoundSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes) {
    return DecodedSoundSeconds(path, kLimits, budget, std::cerr, false, seconds, bytes);
}
bool MusicSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes) {
    return DecodedSoundSeconds(path, kLimits, budget, std::cerr, true, seconds, bytes);
}
} // namespace audio_device

bool OpenWebAudio() {
    if (!g_device)
        g_device = alcOpenDevice(nullptr);
    return g_device != nullptr;
}

// clang-format off
EM_JS(void, ludovant_resume_audio_contexts, (), {
    if (typeof AL == 'undefined' || !AL.contexts)
        return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state == 'suspended')
            c.audioCtx.resume();
    }
});
// clang-format on

void ResumeWebAudio() {
    if (g_context)
        ludovant_resume_audio_contexts();
}
