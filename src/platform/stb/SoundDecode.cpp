// Whole sound files decoded without an audio library: WAV by the shared reader, Ogg Vorbis through stb_vorbis,
// FLAC through the device's FLAC decoder; each within the game's sound budget.
#include "platform/SoundDecode.h"

#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace {
// The file being decoded, the budget its samples must fit in, and where refusals are said.
struct Context {
    const std::string& path;
    const DecodeBudget& budget;
    std::ostream& errors;
};

// Returns false whatever happens, so a caller can report the reason and give up in a single return
// statement.
bool Refuse(const Context& c, const std::string& why) {
    ReportSoundRefused(c.errors, c.path, why);
    return false;
}

// A file that cannot be opened leaves the stream failed without reaching its end, which gives
// false. An empty file gives true with no bytes, and is left for the decoder to refuse.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// With `headerOnly`, `frames` is the length the stream declares; after a full decode it is the
// count really decoded.
bool DecodeOgg(const Context& c, const std::vector<unsigned char>& b, DecodedSound& out, uint64_t& frames,
               bool headerOnly) {
    int error = 0;
    // The decoder reads straight from `b`, which must stay unchanged until the close. Each return
    // after a successful open has to close `v`.
    stb_vorbis* v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, nullptr);
    if (!v)
        return Refuse(c, "it is not a readable Ogg Vorbis file");
    const int channels = stb_vorbis_get_info(v).channels;
    // `out.channels` came from the header reader and sizes both the buffer and the budget sums
    // below, so the decoder has to agree with it.
    if (channels != static_cast<int>(out.channels)) {
        stb_vorbis_close(v);
        return Refuse(c, "it is not a readable Ogg Vorbis file");
    }
    frames = stb_vorbis_stream_length_in_samples(v);
    bool ok = SoundFitsBudget(c.path, DecodedSoundBytes(frames, out.channels), c.budget, c.errors);
    if (ok && !headerOnly) {
        // The length was read from the last page; the samples decoded are held to what the budget leaves.
        const uint64_t most = c.budget.Left() / 2;
        std::vector<short> chunk(4096 * out.channels);
        int got;
        // `got` counts frames, not shorts: 1000 stereo frames put 2000 values in `chunk`. Zero
        // ends the stream.
        while (ok && (got = stb_vorbis_get_samples_short_interleaved(v, channels, chunk.data(),
                                                                     static_cast<int>(chunk.size()))) > 0) {
            // Tested before the insert, so the samples never pass the limit. With 10000 bytes
            // left, `most` is 5000: 4000 samples held plus 600 stereo frames make 5200, refused as
            // 10400 bytes.
            if (out.samples.size() + uint64_t(got) * out.channels > most)
                ok = Refuse(c, c.budget.Refusal(2 * (out.samples.size() + uint64_t(got) * out.channels)));
            else
                out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * channels);
        }
        frames = out.samples.size() / out.channels;
    }
    stb_vorbis_close(v);
    return ok;
}

bool DecodeFlacFile(const Context& c, const SoundLimits& limits, const std::vector<unsigned char>& bytes,
                    DecodedSound& out, uint64_t& frames, bool headerOnly) {
    std::string why;
    bool overBudget = false;
    if (!limits.flac(bytes, out, frames, headerOnly, c.budget.Left() / 2, overBudget, why)) {
        // A stream that omits its length is stopped by the budget as it decodes.
        if (overBudget)
            return Refuse(c, c.budget.Refusal(DecodedSoundBytes(frames, out.channels)));
        return Refuse(c, why);
    }
    return true;
}
} // namespace

// On failure `out` and `frames` may already be partly filled, so callers should use them only when
// this returns true.
bool DecodeSoundFile(const std::string& path, const SoundLimits& limits, const DecodeBudget& budget,
                     std::ostream& errors, DecodedSound& out, uint64_t& frames, bool headerOnly) {
    const Context c{path, budget, errors};
    SoundHeader header;
    if (!ReadSoundHeader(path, limits.formats, errors, header))
        return false;
    out.channels = header.channels;
    out.rate = header.rate;
    frames = header.frames;
    // Checked on the header's figures first, so a sound declared too long is refused before its
    // whole file is loaded.
    if (!SoundFitsBudget(path, DecodedSoundBytes(header.frames, header.channels), budget, errors))
        return false;
    if (header.format == SoundHeader::Wav)
        return headerOnly || ReadWavSamples(path, header, errors, out.samples);
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return Refuse(c, "it cannot be read");
    if (header.format == SoundHeader::Ogg)
        return DecodeOgg(c, bytes, out, frames, headerOnly);
    // Any format that is neither WAV nor Ogg ends up here.
    return DecodeFlacFile(c, limits, bytes, out, frames, headerOnly);
}

bool DecodedSoundSeconds(const std::string& path, const SoundLimits& limits, const DecodeBudget& budget,
                         std::ostream& errors, bool headerOnly, double& seconds, uint64_t& bytes) {
    DecodedSound decoded;
    uint64_t frames = 0;
    if (!DecodeSoundFile(path, limits, budget, errors, decoded, frames, headerOnly))
        return false;
    // Converted before dividing to keep fractions: 66150 frames at 44100 per second give 1.5, not
    // 1.
    seconds = static_cast<double>(frames) / decoded.rate;
    bytes = DecodedSoundBytes(frames, decoded.channels);
    return true;
}
