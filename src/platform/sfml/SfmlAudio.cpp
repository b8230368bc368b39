// The desktop audio device: sounds and musics on SFML audio (OpenAL), and the checks of sound files made before
// anything is decoded.
#include "platform/AudioDevice.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {
// What a header may declare and still be played. OpenAL plays at most 8 channels (7.1); no real format
// goes beyond 768 kHz. Both bound what the music stream allocates (one second of samples).
constexpr unsigned kMaxChannels = 8;
constexpr unsigned kMaxSampleRate = 768000;
// A WAV file stores each sample in at least one byte. Compressed formats squeeze more samples into a
// byte (digital silence in FLAC: about 500), but never thousands.
constexpr uint64_t kMaxSamplesPerByteCompressed = 4096;
// Samples decoded per read while a sound loads.
constexpr size_t kReadChunk = 65536;
// How OpenAL Soft starts the lines it writes to standard error, and how many of them are passed on when no
// device opens.
constexpr char kOpenAlLinePrefix[] = "AL lib:";
constexpr int kMaxOpenAlLines = 2;
// What is read back of the output captured while the device opens.
constexpr size_t kMaxCapturedBytes = 65536;

bool IsWavFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, sizeof head))
        return false;
    return std::equal(head, head + 4, "RIFF") && std::equal(head + 8, head + 12, "WAVE");
}

// Why an opened sound file is refused before decoding; empty when its header is believable. A forged header
// could otherwise make the decoder allocate gigabytes for a small file, or play zero channels.
std::string HeaderProblem(const std::string& path, const sf::InputSoundFile& file) {
    const unsigned channels = file.getChannelCount();
    if (channels == 0)
        return "its header declares no audio channel";
    if (channels > kMaxChannels)
        return "its header declares " + std::to_string(channels) + " channels, more than the " +
               std::to_string(kMaxChannels) + " that can be played";
    const unsigned rate = file.getSampleRate();
    if (rate == 0 || rate > kMaxSampleRate)
        return "its header declares a sample rate of " + std::to_string(rate) + " Hz";
    std::error_code ec;
    const uint64_t bytes = std::filesystem::file_size(path, ec);
    if (ec)
        return "its size cannot be read";
    const uint64_t samplesPerByte = IsWavFile(path) ? 1 : kMaxSamplesPerByteCompressed;
    const uint64_t declared = file.getSampleCount();
    if (declared > bytes * samplesPerByte)
        return "its header declares " + std::to_string(declared) + " samples, far more than its " +
               std::to_string(bytes) + " bytes can hold";
    return {};
}

// Runs `f` with the process's standard error sent to a temporary file, and gives what was written there. Used
// once, at start-up, before any thread of ours exists.
template <class F> std::string CaptureStandardError(F f) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = capture ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(capture), STDERR_FILENO) < 0) {
        if (saved >= 0)
            close(saved);
        if (capture)
            std::fclose(capture);
        f();
        return {};
    }
    f();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::rewind(capture);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, capture)) > 0 && text.size() < kMaxCapturedBytes)
        text.append(buf, n);
    std::fclose(capture);
    return text;
}

// Writes captured text to standard error; with `openAlOnly`, only the lines OpenAL itself wrote, at most
// kMaxOpenAlLines of them.
void PassOn(const std::string& text, bool openAlOnly) {
    std::istringstream lines(text);
    std::string line;
    int kept = 0;
    while (std::getline(lines, line)) {
        if (openAlOnly && (line.rfind(kOpenAlLinePrefix, 0) != 0 || ++kept > kMaxOpenAlLines))
            continue;
        sf::err() << line << std::endl;
    }
}

void ReportRefused(const std::string& path, const std::string& why) {
    sf::err() << "Failed to load sound file \"" << path << "\" (" << why << ")" << std::endl;
}

// Opens a sound file and checks its header; false (after saying why) when it cannot be played.
bool OpenChecked(const std::string& path, sf::InputSoundFile& file) {
    // Only a regular file is handed to the decoders: the FLAC one waits for ever on a directory (whose reads
    // give nothing and no end) and a device such as /dev/zero never ends.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        ReportRefused(path, "it is not a regular file");
        return false;
    }
    if (!file.openFromFile(path))
        return false; // the audio library has said why
    const std::string why = HeaderProblem(path, file);
    if (!why.empty()) {
        ReportRefused(path, why);
        return false;
    }
    return true;
}

struct DecodedSound {
    std::vector<sf::Int16> samples;
    unsigned channels = 0;
    unsigned rate = 0;
};

// Decodes a whole sound. The samples are read in chunks, so memory follows what the file really holds rather
// than what its header claims.
bool DecodeWholeSound(const std::string& path, DecodedSound& out) {
    sf::InputSoundFile file;
    if (!OpenChecked(path, file))
        return false;
    const uint64_t declared = file.getSampleCount();
    if (declared == 0)
        return false; // nothing to play
    std::vector<sf::Int16>& samples = out.samples;
    samples.reserve(static_cast<size_t>(std::min<uint64_t>(declared, kReadChunk)));
    std::vector<sf::Int16> chunk(kReadChunk);
    while (samples.size() < declared) {
        const uint64_t wanted = std::min<uint64_t>(kReadChunk, declared - samples.size());
        const uint64_t got = file.read(chunk.data(), wanted);
        if (got == 0)
            break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (samples.size() != declared) {
        ReportRefused(path, "it holds fewer samples than its header declares");
        return false;
    }
    out.channels = file.getChannelCount();
    out.rate = file.getSampleRate();
    return true;
}

bool LoadWholeSound(const std::string& path, sf::SoundBuffer& buffer) {
    DecodedSound decoded;
    return DecodeWholeSound(path, decoded) &&
           buffer.loadFromSamples(decoded.samples.data(), decoded.samples.size(), decoded.channels, decoded.rate);
}

bool OpenMusic(const std::string& path, sf::Music& music) {
    sf::InputSoundFile check;
    return OpenChecked(path, check) && music.openFromFile(path);
}

// A whole sound on the device. One whose file could not be read stays silent and stopped.
class DeviceSound : public AudioVoice {
public:
    explicit DeviceSound(const std::string& path) {
        loaded_ = LoadWholeSound(path, buffer_);
        if (loaded_) {
            sound_.setBuffer(buffer_);
            sound_.play();
        }
    }
    ~DeviceSound() override { sound_.stop(); }
    bool IsStopped() const override { return sound_.getStatus() == sf::SoundSource::Stopped; }
    bool IsPaused() const override { return sound_.getStatus() == sf::SoundSource::Paused; }
    void Play() override {
        if (loaded_)
            sound_.play();
    }
    void Pause() override { sound_.pause(); }
    void Stop() override { sound_.stop(); }

private:
    sf::SoundBuffer buffer_;
    sf::Sound sound_;
    bool loaded_ = false;
};

// A streamed music on the device. One whose file could not be opened stays silent and stopped.
class DeviceMusic : public AudioVoice {
public:
    explicit DeviceMusic(const std::string& path) {
        opened_ = OpenMusic(path, music_);
        if (opened_)
            music_.play();
    }
    ~DeviceMusic() override { music_.stop(); }
    bool IsStopped() const override { return music_.getStatus() == sf::SoundSource::Stopped; }
    bool IsPaused() const override { return music_.getStatus() == sf::SoundSource::Paused; }
    void Play() override {
        if (opened_)
            music_.play();
    }
    void Pause() override { music_.pause(); }
    void Stop() override { music_.stop(); }

private:
    sf::Music music_;
    bool opened_ = false;
};
} // namespace

namespace audio_device {
bool Open() {
    // Asked of OpenAL first: when no device opens, the audio library would say so and then fail every call it
    // makes (several lines a frame, from its music threads too), so it must never be reached.
    bool opened = false;
    const std::string said = CaptureStandardError([&] {
        if (ALCdevice* probe = alcOpenDevice(nullptr)) {
            alcCloseDevice(probe);
            opened = true;
        }
    });
    // When a device opens, whatever was said is passed on unchanged. When none does, the sound system's layers
    // below OpenAL each explain the failure in their own words (a dozen lines for a machine without a sound
    // card): only OpenAL's own summary is passed on, the caller's log line says the rest.
    PassOn(said, !opened);
    if (!opened)
        return false;
    // The audio library opens its device with its first audio object and closes it with its last; one object
    // held for the whole process keeps that one device open, instead of reopening it for each sound.
    static const sf::SoundBuffer keeper;
    return alcGetCurrentContext() != nullptr;
}

std::unique_ptr<AudioVoice> Sound(const std::string& path) { return std::make_unique<DeviceSound>(path); }
std::unique_ptr<AudioVoice> Music(const std::string& path) { return std::make_unique<DeviceMusic>(path); }

bool SoundSeconds(const std::string& path, double& seconds) {
    DecodedSound decoded;
    if (!DecodeWholeSound(path, decoded))
        return false;
    seconds = static_cast<double>(decoded.samples.size()) / decoded.channels / decoded.rate;
    return true;
}

bool MusicSeconds(const std::string& path, double& seconds) {
    sf::InputSoundFile file;
    if (!OpenChecked(path, file))
        return false;
    seconds = static_cast<double>(file.getSampleCount()) / file.getChannelCount() / file.getSampleRate();
    return true;
}
} // namespace audio_device
