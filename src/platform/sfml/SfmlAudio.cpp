// The desktop audio device: sounds and musics on SFML audio (OpenAL). Every file passes the shared header checks
// (platform/SoundFile.h) before the audio library sees it; WAV files never reach the library's WAV reader at all
// (it divides by a sample size it has not read when the data chunk comes before the fmt chunk): they are read by
// the shared WAV reader, whole for a sound and streamed for a music. Ogg Vorbis and FLAC go to the library.
#include "platform/AudioDevice.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Audio/SoundStream.hpp>
#include <SFML/System/Err.hpp>

#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "platform/SoundFile.h"

namespace {
// OpenAL plays at most 8 channels (7.1); FLAC is decoded by the audio library.
const SoundFormats kFormats{8, "at most 8 can be played", ""};
// Compressed formats squeeze more samples into a byte than WAV (digital silence in FLAC: about 500), but never
// thousands.
constexpr uint64_t kMaxSamplesPerByteCompressed = 4096;
// Samples decoded per read while a sound loads, and per buffer of a streamed WAV music.
constexpr size_t kReadChunk = 65536;
// How OpenAL Soft starts the lines it writes to standard error, and how many of them are passed on when no
// device opens.
constexpr char kOpenAlLinePrefix[] = "AL lib:";
constexpr int kMaxOpenAlLines = 2;
// What is read back of the output captured while the device opens.
constexpr size_t kMaxCapturedBytes = 65536;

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
    ReportSoundRefused(sf::err(), path, why);
}

// Opens a checked Ogg Vorbis or FLAC file in the audio library and checks what it reads there; false (after saying
// why) when it cannot be played. `samples` is the length the library reads, in samples (0: not declared).
bool OpenCompressed(const std::string& path, const SoundHeader& header, sf::InputSoundFile& file, uint64_t& samples) {
    if (!file.openFromFile(path))
        return false; // the audio library has said why
    if (file.getChannelCount() != header.channels || file.getSampleRate() != header.rate) {
        ReportRefused(path, "its decoder reads another format than its header declares");
        return false;
    }
    samples = file.getSampleCount();
    if (samples > header.fileBytes * kMaxSamplesPerByteCompressed) {
        ReportRefused(path, "its header declares " + std::to_string(samples) + " samples, far more than its " +
                                std::to_string(header.fileBytes) + " bytes can hold");
        return false;
    }
    return true;
}

struct Decoded {
    std::vector<sf::Int16> samples;
    unsigned channels = 0;
    unsigned rate = 0;
};

// Decodes a whole sound within what the budget leaves. Compressed samples are read in chunks, so memory follows
// what the file really holds rather than what its header claims.
bool DecodeWholeSound(const std::string& path, const DecodeBudget& budget, Decoded& out) {
    SoundHeader header;
    if (!ReadSoundHeader(path, kFormats, sf::err(), header))
        return false;
    out.channels = header.channels;
    out.rate = header.rate;
    if (header.format == SoundHeader::Wav)
        return SoundFitsBudget(path, DecodedSoundBytes(header.frames, header.channels), budget, sf::err()) &&
               ReadWavSamples(path, header, sf::err(), out.samples);
    sf::InputSoundFile file;
    uint64_t declared = 0;
    if (!OpenCompressed(path, header, file, declared) || !SoundFitsBudget(path, declared * 2, budget, sf::err()))
        return false;
    // A stream that does not declare its length is held to what the budget leaves.
    const uint64_t most = declared > 0 ? declared : budget.Left() / 2;
    std::vector<sf::Int16>& samples = out.samples;
    samples.reserve(static_cast<size_t>(std::min<uint64_t>(most, kReadChunk)));
    std::vector<sf::Int16> chunk(kReadChunk);
    for (;;) {
        const uint64_t got = file.read(chunk.data(), kReadChunk);
        if (got == 0)
            break;
        if (samples.size() + got > most) {
            ReportRefused(path, declared > 0 ? "it holds more samples than its header declares"
                                             : budget.Refusal(2 * (samples.size() + got)));
            return false;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    if (declared > 0 && samples.size() != declared) {
        ReportRefused(path, "it holds fewer samples than its header declares");
        return false;
    }
    if (samples.empty()) {
        ReportRefused(path, "it holds no samples");
        return false;
    }
    return true;
}

// A checked WAV file streamed from its data chunk by the shared WAV reader.
class WavStream : public sf::SoundStream {
public:
    bool Open(const std::string& path, const SoundHeader& header) {
        in_.open(path, std::ios::binary);
        if (!in_)
            return false;
        header_ = header;
        raw_.resize(kReadChunk * (header.bits / 8));
        samples_.resize(kReadChunk);
        initialize(header.channels, header.rate);
        return true;
    }
    ~WavStream() override { stop(); } // before the members the streaming thread reads go

protected:
    bool onGetData(Chunk& data) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        const unsigned bytesPerSample = header_.bits / 8;
        const uint64_t total = header_.frames * header_.channels;
        const size_t n = static_cast<size_t>(
            std::min<uint64_t>(kReadChunk / header_.channels * header_.channels, total - std::min(total, position_)));
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(header_.dataOffset + position_ * bytesPerSample));
        in_.read(reinterpret_cast<char*>(raw_.data()), static_cast<std::streamsize>(n * bytesPerSample));
        const size_t got = static_cast<size_t>(in_.gcount()) / bytesPerSample;
        WavToSamples(raw_.data(), got, header_, samples_.data());
        position_ += got;
        data.samples = samples_.data();
        data.sampleCount = got;
        return got == n && position_ < total;
    }
    void onSeek(sf::Time offset) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        const uint64_t frame = static_cast<uint64_t>(std::max(0.f, offset.asSeconds()) * header_.rate);
        position_ = std::min(frame, header_.frames) * header_.channels;
    }

private:
    std::mutex mutex_;
    std::ifstream in_;
    SoundHeader header_;
    uint64_t position_ = 0; // in samples
    std::vector<unsigned char> raw_;
    std::vector<sf::Int16> samples_;
};

// Checks a music file as its stream will read it, within the budget; `samples` its length in samples.
bool CheckMusic(const std::string& path, const DecodeBudget& budget, SoundHeader& header, uint64_t& samples) {
    if (!ReadSoundHeader(path, kFormats, sf::err(), header))
        return false;
    samples = header.frames * header.channels;
    if (header.format != SoundHeader::Wav) {
        sf::InputSoundFile file;
        if (!OpenCompressed(path, header, file, samples))
            return false;
    }
    return SoundFitsBudget(path, samples * 2, budget, sf::err());
}

std::unique_ptr<sf::SoundStream> OpenMusic(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
    SoundHeader header;
    uint64_t samples = 0;
    if (!CheckMusic(path, budget, header, samples))
        return nullptr;
    if (header.format == SoundHeader::Wav) {
        auto stream = std::make_unique<WavStream>();
        if (!stream->Open(path, header))
            return nullptr;
        bytes = samples * 2;
        return stream;
    }
    auto music = std::make_unique<sf::Music>();
    if (!music->openFromFile(path))
        return nullptr;
    bytes = samples * 2;
    return music;
}

// Where a device voice stands: its state and its offset into the file (the device's clock, not the game's).
template <class Source> VoicePlace DevicePlace(const Source& source) {
    VoicePlace place;
    const sf::SoundSource::Status status = source.getStatus();
    place.state = status == sf::SoundSource::Stopped  ? VoicePlace::Stopped
                  : status == sf::SoundSource::Paused ? VoicePlace::Paused
                                                      : VoicePlace::Playing;
    place.played = source.getPlayingOffset().asSeconds();
    return place;
}

template <class Source> void DeviceMoveTo(Source& source, const VoicePlace& place) {
    if (place.state == VoicePlace::Stopped) {
        source.stop();
        return;
    }
    source.setPlayingOffset(sf::seconds(static_cast<float>(place.played)));
    if (place.state == VoicePlace::Paused)
        source.pause();
}

// A whole sound on the device. One whose file could not be read stays silent and stopped.
class DeviceSound : public AudioVoice {
public:
    DeviceSound(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
        Decoded decoded;
        loaded_ =
            DecodeWholeSound(path, budget, decoded) &&
            buffer_.loadFromSamples(decoded.samples.data(), decoded.samples.size(), decoded.channels, decoded.rate);
        if (loaded_) {
            bytes = decoded.samples.size() * 2;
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
    VoicePlace Place() const override { return DevicePlace(sound_); }
    void MoveTo(const VoicePlace& place) override {
        if (loaded_)
            DeviceMoveTo(sound_, place);
    }

private:
    sf::SoundBuffer buffer_;
    sf::Sound sound_;
    bool loaded_ = false;
};

// A streamed music on the device. One whose file could not be opened stays silent and stopped.
class DeviceMusic : public AudioVoice {
public:
    DeviceMusic(const std::string& path, const DecodeBudget& budget, uint64_t& bytes)
        : stream_(OpenMusic(path, budget, bytes)) {
        if (stream_)
            stream_->play();
    }
    ~DeviceMusic() override {
        if (stream_)
            stream_->stop();
    }
    bool IsStopped() const override { return !stream_ || stream_->getStatus() == sf::SoundSource::Stopped; }
    bool IsPaused() const override { return stream_ && stream_->getStatus() == sf::SoundSource::Paused; }
    void Play() override {
        if (stream_)
            stream_->play();
    }
    void Pause() override {
        if (stream_)
            stream_->pause();
    }
    void Stop() override {
        if (stream_)
            stream_->stop();
    }
    VoicePlace Place() const override { return stream_ ? DevicePlace(*stream_) : VoicePlace(); }
    void MoveTo(const VoicePlace& place) override {
        if (stream_)
            DeviceMoveTo(*stream_, place);
    }

private:
    std::unique_ptr<sf::SoundStream> stream_;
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

std::unique_ptr<AudioVoice> Sound(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
    return std::make_unique<DeviceSound>(path, budget, bytes);
}
std::unique_ptr<AudioVoice> Music(const std::string& path, const DecodeBudget& budget, uint64_t& bytes) {
    return std::make_unique<DeviceMusic>(path, budget, bytes);
}

bool SoundSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes) {
    Decoded decoded;
    if (!DecodeWholeSound(path, budget, decoded))
        return false;
    seconds = static_cast<double>(decoded.samples.size()) / decoded.channels / decoded.rate;
    bytes = decoded.samples.size() * 2;
    return true;
}

bool MusicSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes) {
    SoundHeader header;
    uint64_t samples = 0;
    if (!CheckMusic(path, budget, header, samples))
        return false;
    seconds = static_cast<double>(samples) / header.channels / header.rate;
    bytes = samples * 2;
    return true;
}
} // namespace audio_device
