// Son and Music on SFML audio, the per-frame housekeeping of free sounds and musics, and the sounds left
// playing when their scene ended. Sound files are checked from their header before anything is decoded.
#include "motion/Son.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "scene/SceneIG.h"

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

// Decodes a whole sound into the buffer. The samples are read in chunks, so memory follows what the file
// really holds rather than what its header claims.
bool LoadWholeSound(const std::string& path, sf::SoundBuffer& buffer) {
    sf::InputSoundFile file;
    if (!OpenChecked(path, file))
        return false;
    const uint64_t declared = file.getSampleCount();
    if (declared == 0)
        return false; // nothing to play
    std::vector<sf::Int16> samples;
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
    return buffer.loadFromSamples(samples.data(), samples.size(), file.getChannelCount(), file.getSampleRate());
}

bool OpenMusic(const std::string& path, sf::Music& music) {
    sf::InputSoundFile check;
    return OpenChecked(path, check) && music.openFromFile(path);
}
} // namespace

struct Son::Impl {
    sf::SoundBuffer buffer;
    sf::Sound sound;
    bool loaded = false;
};

Son::Son(const std::string& f) : fichier(f), impl_(std::make_unique<Impl>()) {
    impl_->loaded = LoadWholeSound(fichier, impl_->buffer);
    if (impl_->loaded) {
        impl_->sound.setBuffer(impl_->buffer);
        impl_->sound.play();
    }
}
Son::~Son() {
    impl_->sound.stop();
}
bool Son::IsStopped() const {
    return impl_->sound.getStatus() == sf::SoundSource::Stopped;
}
bool Son::IsPaused() const {
    return impl_->sound.getStatus() == sf::SoundSource::Paused;
}
// A sound whose file could not be read stays silent and stopped.
void Son::Play() {
    if (impl_->loaded)
        impl_->sound.play();
}
void Son::Pause() {
    impl_->sound.pause();
}
void Son::Stop() {
    impl_->sound.stop();
}

struct Music::Impl {
    sf::Music music;
    bool opened = false;
};

Music::Music(const std::string& f) : fichier(f), impl_(std::make_unique<Impl>()) {
    impl_->opened = OpenMusic(fichier, impl_->music);
    if (impl_->opened)
        impl_->music.play();
}
Music::~Music() {
    impl_->music.stop();
}
bool Music::IsStopped() const {
    return impl_->music.getStatus() == sf::SoundSource::Stopped;
}
bool Music::IsPaused() const {
    return impl_->music.getStatus() == sf::SoundSource::Paused;
}
// A music whose file could not be opened stays silent and stopped.
void Music::Play() {
    if (impl_->opened)
        impl_->music.play();
}
void Music::Pause() {
    impl_->music.pause();
}
void Music::Stop() {
    impl_->music.stop();
}

namespace {
std::vector<std::unique_ptr<Son>>& OrphanSounds() {
    static std::vector<std::unique_ptr<Son>> list;
    return list;
}
std::vector<std::unique_ptr<Music>>& OrphanMusics() {
    static std::vector<std::unique_ptr<Music>> list;
    return list;
}

template <class T> bool IsPlaying(const T& p) {
    return !p.IsStopped() && !p.IsPaused();
}

template <class T> void DropStopped(std::vector<std::unique_ptr<T>>& list) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<T>& p) { return !p || p->IsStopped(); }),
        list.end());
}

// Only what is playing is kept: a stopped one is done, and a paused one could never be resumed by anyone,
// so it would be held forever.
template <class T> void Adopt(std::vector<std::unique_ptr<T>>& orphans, std::unique_ptr<T> p) {
    if (p && IsPlaying(*p))
        orphans.push_back(std::move(p));
}
} // namespace

void AdoptOrphan(std::unique_ptr<Son> son) {
    Adopt(OrphanSounds(), std::move(son));
}

void AdoptOrphan(std::unique_ptr<Music> music) {
    Adopt(OrphanMusics(), std::move(music));
}

void ReleaseFinishedOrphans() {
    DropStopped(OrphanSounds());
    DropStopped(OrphanMusics());
}

size_t OrphanCount() {
    return OrphanSounds().size() + OrphanMusics().size();
}

bool GestionMusique(SceneIG* scene) {
    DropStopped(scene->sounds);
    DropStopped(scene->musics);
    ReleaseFinishedOrphans();
    return true;
}
