// Whole sound files decoded without an audio library: the WAV reader, and Ogg Vorbis through stb_vorbis.
#include "platform/SoundDecode.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {
// No real format goes beyond 768 kHz.
constexpr unsigned kMaxSampleRate = 768000;
// A file larger than this is not read into memory.
constexpr std::streamoff kMaxFileBytes = 512ll * 1024 * 1024;

// The file being decoded, what the device plays, and where refusals are said.
struct Context {
    // References, not copies: a Context is valid only while the arguments of the DecodeSoundFile
    // call that built it are alive.
    const std::string& path;
    const SoundLimits& limits;
    std::ostream& errors;
};

void Refuse(const Context& c, const std::string& why) {
    c.errors << "Failed to load sound file \"" << c.path << "\" (" << why << ")" << std::endl;
}

bool ReadWholeFile(const Context& c, std::vector<unsigned char>& bytes) {
    const std::string& path = c.path;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        c.errors << "Failed to open sound file \"" << path << "\" (couldn't open stream)" << std::endl;
        return false;
    }
    // Checked before the size and the read: a directory or a pipe has no meaningful length, and
    // opening a pipe could wait forever.
    if (!S_ISREG(info.st_mode)) {
        Refuse(c, "it is not a regular file");
        return false;
    }
    // 512 MB is 536,870,912 bytes, so an accepted size also fits the int that DecodeOgg passes to
    // stb_vorbis.
    if (info.st_size > kMaxFileBytes) {
        Refuse(c, "it is larger than 512 MB");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly; a file that could not be opened shows here
    // as a failed stream without end-of-file.
    return static_cast<bool>(in) || in.eof();
}

// Refuses a format the device cannot play, as its header declares it; true when it can.
bool Playable(const Context& c, long long channels, unsigned rate) {
    // DecodeWav and DecodeOgg divide by the channel count after this check, so zero must be
    // refused here. The long long takes both WAV's unsigned count and Vorbis's int unchanged.
    if (channels == 0)
        return Refuse(c, "its header declares no audio channel"), false;
    if (channels < 0 || channels > c.limits.maxChannels)
        return Refuse(c, "its header declares " + std::to_string(channels) + " channels; " + c.limits.channelsWhy),
               false;
    if (rate == 0 || rate > kMaxSampleRate)
        return Refuse(c, "its header declares a sample rate of " + std::to_string(rate) + " Hz"), false;
    return true;
}

// Reads n little-endian bytes, at most 4, from the last to the first: 44 AC 00 00 (hex) gives
// 0xAC44, which is 44100.
uint32_t Le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Reads a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples into 16-bit samples.
// `headerOnly` stops after the header checks, with `out.samples` empty and `frames` set.
bool DecodeWav(const Context& c, const std::vector<unsigned char>& b, DecodedSound& out, uint64_t& frames,
               bool headerOnly) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        Refuse(c, "it is not a WAV file");
        return false;
    }
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataBytes = 0;
    // Walks the chunks, each a 4-byte name, a 4-byte size and a body; unknown ones are skipped.
    // Without a usable "fmt " chunk before the data, channels stays 0 and Playable refuses the
    // file.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t size = Le(&b[pos + 4], 4);
        const size_t body = pos + 8;
        // A cut file can declare more than it holds: a size of 1000 with 600 bytes left gives 600,
        // so no read passes the end of the buffer.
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
        // Chunk bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos = body + size + (size & 1);
    }
    if (!Playable(c, channels, rate))
        return false;
    const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format == 3 && bits == 32;
    if (!integer && !floating)
        return Refuse(c, "its samples are neither integer PCM nor 32-bit float"), false;
    if (!data)
        return Refuse(c, "it has no data chunk"), false;
    // The format check above leaves bits at 8 or more, so this is never zero when divided by.
    const unsigned bytesPerSample = bits / 8;
    // Incomplete samples and frames at the end are dropped: 1003 bytes of 16-bit stereo make 501
    // samples, then 250 frames, and 500 samples are written.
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
            // Copied rather than read through a float pointer, since the chunk may start at an
            // unaligned address.
            std::memcpy(&f, s, 4);
            // Clamped first, so that louder values saturate instead of overflowing 16 bits: 1.5
            // gives 32767, and -1 gives -32767.
            v = static_cast<int32_t>(std::clamp(f, -1.f, 1.f) * 32767.f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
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

bool DecodeOgg(const Context& c, const std::vector<unsigned char>& b, DecodedSound& out, uint64_t& frames,
               bool headerOnly) {
    int error = 0;
    // The decoder reads from `b` in place, so the bytes must stay alive and unchanged until it is
    // closed.
    stb_vorbis* v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, nullptr);
    if (!v)
        return Refuse(c, "it is not a readable Ogg Vorbis file"), false;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    // Kept in a variable instead of returning at once, so that a refused format still reaches
    // stb_vorbis_close.
    const bool ok = Playable(c, info.channels, info.sample_rate);
    if (ok) {
        out.channels = static_cast<unsigned>(info.channels);
        out.rate = info.sample_rate;
        frames = stb_vorbis_stream_length_in_samples(v);
        if (!headerOnly) {
            std::vector<short> chunk(4096 * out.channels);
            int got;
            // The size passed counts shorts over all channels, but the result counts samples per
            // channel, hence the multiplication: in stereo, 8192 shorts hold at most 4096 frames.
            while ((got = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk.data(),
                                                                   static_cast<int>(chunk.size()))) > 0)
                out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
            // The count of what was really decoded replaces the length the stream announced.
            // Samples are appended, so `out.samples` must come in empty for it to be right.
            frames = out.samples.size() / out.channels;
        }
    }
    stb_vorbis_close(v);
    return ok;
}

} // namespace

// Picks the decoder by the file's first bytes, not its extension. Whatever is neither Ogg nor FLAC
// goes to DecodeWav, which refuses it if it is no WAV either.
bool DecodeSoundFile(const std::string& path, const SoundLimits& limits, std::ostream& errors, DecodedSound& out,
                     uint64_t& frames, bool headerOnly) {
    const Context c{path, limits, errors};
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(c, bytes))
        return false;
    if (IsOgg(bytes))
        return DecodeOgg(c, bytes, out, frames, headerOnly);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "fLaC", 4) == 0) {
        std::string why = limits.flacWhy;
        // Without a FLAC decoder in the limits, the refusal gives `flacWhy` as it stands.
        if (!limits.flac || !limits.flac(bytes, out, frames, headerOnly, why)) {
            Refuse(c, why);
            return false;
        }
        // The channels and rate are known only once the FLAC decoder has filled `out`, so this
        // check comes after it, even for a full decode.
        return Playable(c, out.channels, out.rate);
    }
    return DecodeWav(c, bytes, out, frames, headerOnly);
}
