// Sound files checked from their header before any decoder sees them, and WAV samples read by our own reader:
// the desktop's audio library divides by a sample size it has not read when a WAV file's data chunk comes before
// its fmt chunk, so no file reaches a decoder before these checks have passed.
#include "platform/SoundFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {
// No real format goes beyond 768 kHz.
constexpr unsigned kMaxSampleRate = 768000;
// A file larger than this is not read.
constexpr uint64_t kMaxFileBytes = 512ull * 1024 * 1024;
// A WAV file whose samples are not found within this many chunks is not walked further.
constexpr int kMaxWavChunks = 4096;
// What is read of a WAV file at a time.
constexpr size_t kWavReadBytes = 65536;

// The file being checked, and where refusals are said.
struct Context {
    const std::string& path;
    const SoundFormats& formats;
    std::ostream& errors;
    std::ifstream in;
};

bool Refuse(Context& c, const std::string& why) {
    ReportSoundRefused(c.errors, c.path, why);
    return false;
}

// Reads `n` bytes at `offset`; false when the file ends first.
bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}

uint32_t Le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

uint32_t Be(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Refuses a format the device cannot play, as its header declares it; true when it can.
bool Playable(Context& c, unsigned channels, unsigned rate) {
    if (channels == 0)
        return Refuse(c, "its header declares no audio channel");
    if (channels > c.formats.maxChannels)
        return Refuse(c, "its header declares " + std::to_string(channels) + " channels; " + c.formats.channelsWhy);
    if (rate == 0 || rate > kMaxSampleRate)
        return Refuse(c, "its header declares a sample rate of " + std::to_string(rate) + " Hz");
    return true;
}

// A RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples. Chunks are walked as RIFF lays
// them out (each padded to an even size); the fmt chunk must come before the samples, as every reader expects.
bool WavHeader(Context& c, SoundHeader& h) {
    bool haveFormat = false;
    unsigned format = 0;
    uint64_t pos = 12;
    for (int chunk = 0;; ++chunk) {
        unsigned char head[8];
        if (chunk == kMaxWavChunks)
            return Refuse(c, "its samples are not found within its first " + std::to_string(kMaxWavChunks) + " chunks");
        if (pos + 8 > h.fileBytes || !ReadAt(c.in, pos, head, 8))
            return Refuse(c, haveFormat ? "it has no data chunk" : "it has no fmt chunk");
        const uint32_t size = Le(head + 4, 4);
        const uint64_t body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char f[26] = {};
            if (size < 16 || !ReadAt(c.in, body, f, std::min<size_t>(size, sizeof f)))
                return Refuse(c, "its fmt chunk is cut short");
            format = Le(f, 2);
            h.channels = Le(f + 2, 2);
            h.rate = Le(f + 4, 4);
            h.bits = Le(f + 14, 2);
            if (format == 0xFFFE && size >= 26) // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes
                format = Le(f + 24, 2);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                return Refuse(c, "its data chunk comes before its fmt chunk");
            h.dataOffset = body;
            h.dataBytes = size;
            break;
        }
        pos = body + size + (size & 1);
    }
    if (!Playable(c, h.channels, h.rate))
        return false;
    const bool integer = format == 1 && (h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32);
    h.floating = format == 3 && h.bits == 32;
    if (!integer && !h.floating)
        return Refuse(c, "its samples are neither integer PCM nor 32-bit float");
    const unsigned bytesPerSample = h.bits / 8;
    if (h.dataBytes / bytesPerSample > h.fileBytes)
        return Refuse(c, "its header declares " + std::to_string(h.dataBytes / bytesPerSample) +
                             " samples, far more than its " + std::to_string(h.fileBytes) + " bytes can hold");
    if (h.dataOffset + h.dataBytes > h.fileBytes)
        return Refuse(c, "it holds fewer samples than its header declares");
    h.frames = h.dataBytes / bytesPerSample / h.channels;
    if (h.frames == 0)
        return Refuse(c, "it holds no samples");
    return true;
}

// The identification header of the first page's first packet.
bool OggHeader(Context& c, SoundHeader& h) {
    unsigned char page[27 + 255 + 16];
    const size_t got = std::min<uint64_t>(sizeof page, h.fileBytes);
    if (!ReadAt(c.in, 0, page, got) || got < 27)
        return Refuse(c, "it is not a readable Ogg Vorbis file");
    const size_t packet = 27 + size_t{page[26]};
    if (page[4] != 0 || packet + 16 > got || page[packet] != 1 || std::memcmp(page + packet + 1, "vorbis", 6) != 0 ||
        Le(page + packet + 7, 4) != 0)
        return Refuse(c, "it is not a readable Ogg Vorbis file");
    h.channels = page[packet + 11];
    h.rate = Le(page + packet + 12, 4);
    return Playable(c, h.channels, h.rate);
}

// STREAMINFO, the first metadata block.
bool FlacHeader(Context& c, SoundHeader& h) {
    if (!c.formats.flacWhy.empty())
        return Refuse(c, c.formats.flacWhy);
    unsigned char b[4 + 4 + 34];
    if (!ReadAt(c.in, 0, b, sizeof b) || (b[4] & 0x7F) != 0 || Be(b + 5, 3) < 34)
        return Refuse(c, "it is not a readable FLAC file");
    const unsigned char* info = b + 8;
    h.rate = (uint32_t{info[10]} << 12) | (uint32_t{info[11]} << 4) | (info[12] >> 4);
    h.channels = ((info[12] >> 1) & 7) + 1;
    h.frames = (uint64_t{info[13] & 0x0Fu} << 32) | Be(info + 14, 4);
    return Playable(c, h.channels, h.rate);
}
} // namespace

void ReportSoundRefused(std::ostream& errors, const std::string& path, const std::string& why) {
    errors << "Failed to load sound file \"" << path << "\" (" << why << ")" << std::endl;
}

bool ReadSoundHeader(const std::string& path, const SoundFormats& formats, std::ostream& errors, SoundHeader& out) {
    Context c{path, formats, errors, {}};
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        errors << "Failed to open sound file \"" << path << "\" (couldn't open stream)" << std::endl;
        return false;
    }
    // Only a regular file is opened: a named pipe waits for a writer, a folder or a device never ends.
    if (!S_ISREG(info.st_mode))
        return Refuse(c, "it is not a regular file");
    if (static_cast<uint64_t>(info.st_size) > kMaxFileBytes)
        return Refuse(c, "it is larger than 512 MB");
    out = SoundHeader();
    out.fileBytes = static_cast<uint64_t>(info.st_size);
    c.in.open(path, std::ios::binary);
    unsigned char magic[12] = {};
    if (!c.in.is_open()) {
        errors << "Failed to open sound file \"" << path << "\" (couldn't open stream)" << std::endl;
        return false;
    }
    ReadAt(c.in, 0, magic, sizeof magic);
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
        out.format = SoundHeader::Wav;
        return WavHeader(c, out);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        out.format = SoundHeader::Ogg;
        return OggHeader(c, out);
    }
    if (std::memcmp(magic, "fLaC", 4) == 0) {
        out.format = SoundHeader::Flac;
        return FlacHeader(c, out);
    }
    errors << "Failed to open sound file \"" << path << "\" (format not supported)" << std::endl;
    return false;
}

bool SoundFitsBudget(const std::string& path, uint64_t bytes, const DecodeBudget& budget, std::ostream& errors) {
    if (budget.Fits(bytes))
        return true;
    ReportSoundRefused(errors, path, budget.Refusal(bytes));
    return false;
}

void WavToSamples(const unsigned char* data, size_t count, const SoundHeader& h, int16_t* out) {
    const unsigned bytesPerSample = h.bits / 8;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * bytesPerSample;
        int32_t v = 0;
        if (h.floating) {
            float f;
            std::memcpy(&f, s, 4);
            // Beyond full scale is clipped; a NaN is silence.
            v = f >= 1.f ? 32767 : f <= -1.f ? -32767 : f == f ? static_cast<int32_t>(f * 32767.f) : 0;
        } else if (h.bits == 8) {
            v = (static_cast<int32_t>(s[0]) - 128) * 256;
        } else {
            // The two most significant bytes of a little-endian signed sample.
            v = static_cast<int16_t>(Le(s + bytesPerSample - 2, 2));
        }
        out[i] = static_cast<int16_t>(v);
    }
}

bool ReadWavSamples(const std::string& path, const SoundHeader& h, std::ostream& errors,
                    std::vector<int16_t>& samples) {
    std::ifstream in(path, std::ios::binary);
    const unsigned bytesPerSample = h.bits / 8;
    samples.resize(static_cast<size_t>(h.frames) * h.channels);
    std::vector<unsigned char> raw(kWavReadBytes / bytesPerSample * bytesPerSample);
    in.seekg(static_cast<std::streamoff>(h.dataOffset));
    for (size_t done = 0; done < samples.size();) {
        const size_t n = std::min(samples.size() - done, raw.size() / bytesPerSample);
        if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(n * bytesPerSample))) {
            samples.clear();
            ReportSoundRefused(errors, path, "it holds fewer samples than its header declares");
            return false;
        }
        WavToSamples(raw.data(), n, h, samples.data() + done);
        done += n;
    }
    return true;
}
