// The audio device in the browser: whole decoded files on OpenAL sources (Emscripten's OpenAL plays them with
// Web Audio). WAV is read by the small reader below, Ogg Vorbis by stb_vorbis; musics are decoded whole too.
#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/web/WebAudio.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {
// What a header may declare and still be played: OpenAL in the browser plays mono and stereo; no real format
// goes beyond 768 kHz.
constexpr unsigned kMaxChannels = 2;
constexpr unsigned kMaxSampleRate = 768000;
// A file larger than this is not read into memory.
constexpr std::streamoff kMaxFileBytes = 512ll * 1024 * 1024;

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;

void ReportRefused(const std::string& path, const std::string& why) {
    std::cerr << "Failed to load sound file \"" << path << "\" (" << why << ")" << std::endl;
}

struct DecodedSound {
    std::vector<int16_t> samples; // interleaved
    unsigned channels = 0;
    unsigned rate = 0;
};

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        std::cerr << "Failed to open sound file \"" << path << "\" (couldn't open stream)" << std::endl;
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        ReportRefused(path, "it is not a regular file");
        return false;
    }
    if (info.st_size > kMaxFileBytes) {
        ReportRefused(path, "it is larger than 512 MB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

uint32_t Le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Reads a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples into 16-bit samples.
// `headerOnly` stops after the header checks, with `out.samples` empty and `frames` set.
bool DecodeWav(const std::string& path, const std::vector<unsigned char>& b, DecodedSound& out, uint64_t& frames,
               bool headerOnly) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        ReportRefused(path, "it is not a WAV file");
        return false;
    }
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataBytes = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t size = Le(&b[pos + 4], 4);
        const size_t body = pos + 8;
        const size_t available = std::min<size_t>(size, b.size() - body);
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && available >= 16) {
            format = Le(&b[body], 2);
            channels = Le(&b[body + 2], 2);
            rate = Le(&b[body + 4], 4);
            bits = Le(&b[body + 14], 2);
            if (format == 0xFFFE && available >= 26) // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes
                format = Le(&b[body + 24], 2);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            data = &b[body];
            dataBytes = available;
            break;
        }
        pos = body + size + (size & 1);
    }
    if (channels == 0)
        return ReportRefused(path, "its header declares no audio channel"), false;
    if (channels > kMaxChannels)
        return ReportRefused(path, "its header declares " + std::to_string(channels) +
                                       " channels; the browser plays mono and stereo sounds"),
               false;
    if (rate == 0 || rate > kMaxSampleRate)
        return ReportRefused(path, "its header declares a sample rate of " + std::to_string(rate) + " Hz"), false;
    const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format == 3 && bits == 32;
    if (!integer && !floating)
        return ReportRefused(path, "its samples are neither integer PCM nor 32-bit float"), false;
    if (!data)
        return ReportRefused(path, "it has no data chunk"), false;
    const unsigned bytesPerSample = bits / 8;
    const uint64_t samples = dataBytes / bytesPerSample;
    frames = samples / channels;
    out.channels = channels;
    out.rate = rate;
    if (headerOnly)
        return true;
    out.samples.resize(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const unsigned char* s = data + i * bytesPerSample;
        int32_t v = 0;
        if (floating) {
            float f;
            std::memcpy(&f, s, 4);
            v = static_cast<int32_t>(std::clamp(f, -1.f, 1.f) * 32767.f);
        } else if (bits == 8) {
            v = (static_cast<int32_t>(s[0]) - 128) << 8;
        } else {
            // The two most significant bytes of a little-endian signed sample.
            v = static_cast<int16_t>(Le(s + bytesPerSample - 2, 2));
        }
        out.samples[i] = static_cast<int16_t>(v);
    }
    return true;
}

bool IsOgg(const std::vector<unsigned char>& b) {
    return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}

bool DecodeOgg(const std::string& path, const std::vector<unsigned char>& b, DecodedSound& out, uint64_t& frames,
               bool headerOnly) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, nullptr);
    if (!v)
        return ReportRefused(path, "it is not a readable Ogg Vorbis file"), false;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    bool ok = true;
    if (info.channels <= 0 || static_cast<unsigned>(info.channels) > kMaxChannels) {
        ReportRefused(path, "its header declares " + std::to_string(info.channels) +
                                " channels; the browser plays mono and stereo sounds");
        ok = false;
    } else if (info.sample_rate == 0 || info.sample_rate > kMaxSampleRate) {
        ReportRefused(path, "its header declares a sample rate of " + std::to_string(info.sample_rate) + " Hz");
        ok = false;
    }
    if (ok) {
        out.channels = static_cast<unsigned>(info.channels);
        out.rate = info.sample_rate;
        frames = stb_vorbis_stream_length_in_samples(v);
        if (!headerOnly) {
            std::vector<short> chunk(4096 * out.channels);
            int got;
            while ((got = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk.data(),
                                                                   static_cast<int>(chunk.size()))) > 0)
                out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
            frames = out.samples.size() / out.channels;
        }
    }
    stb_vorbis_close(v);
    return ok;
}

bool Decode(const std::string& path, DecodedSound& out, uint64_t& frames, bool headerOnly) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    if (IsOgg(bytes))
        return DecodeOgg(path, bytes, out, frames, headerOnly);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "fLaC", 4) == 0) {
        ReportRefused(path, "FLAC is not played in the browser; convert it to Ogg Vorbis or WAV");
        return false;
    }
    return DecodeWav(path, bytes, out, frames, headerOnly);
}

// A decoded file on an OpenAL source, played once from its construction. One whose file could not be read
// stays silent and stopped.
class DeviceVoice : public AudioVoice {
public:
    explicit DeviceVoice(const std::string& path) {
        DecodedSound decoded;
        uint64_t frames = 0;
        if (!g_context || !Decode(path, decoded, frames, false) || decoded.samples.empty())
            return;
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

bool Seconds(const std::string& path, double& seconds, bool headerOnly) {
    DecodedSound decoded;
    uint64_t frames = 0;
    if (!Decode(path, decoded, frames, headerOnly))
        return false;
    seconds = static_cast<double>(frames) / decoded.rate;
    return true;
}
} // namespace

namespace audio_device {
// The page opens the device itself (sound is let out at the first click or key); this only reports it.
bool Open() { return OpenWebAudio(); }

std::unique_ptr<AudioVoice> Sound(const std::string& path) {
    return std::make_unique<DeviceVoice>(path);
}
std::unique_ptr<AudioVoice> Music(const std::string& path) {
    return std::make_unique<DeviceVoice>(path);
}
bool SoundSeconds(const std::string& path, double& seconds) {
    return Seconds(path, seconds, false);
}
bool MusicSeconds(const std::string& path, double& seconds) {
    return Seconds(path, seconds, true);
}
} // namespace audio_device

bool OpenWebAudio() {
    if (g_context)
        return true;
    g_device = alcOpenDevice(nullptr);
    if (!g_device)
        return false;
    g_context = alcCreateContext(g_device, nullptr);
    if (!g_context || !alcMakeContextCurrent(g_context)) {
        if (g_context)
            alcDestroyContext(g_context);
        alcCloseDevice(g_device);
        g_context = nullptr;
        g_device = nullptr;
        return false;
    }
    return true;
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
