// FLAC files decoded whole from memory by libFLAC, into 16-bit samples (deeper samples keep their 16 most
// significant bits, as the desktop's audio library does).
#include "platform/SoundDecode.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>

namespace {
// FLAC squeezes digital silence into a few bits a second, but never thousands of samples into one byte: a file
// that decodes to more is forged, and is not allowed to fill the memory.
constexpr uint64_t kMaxSamplesPerByte = 4096;

struct Reading {
    const std::vector<unsigned char>& bytes;
    size_t position = 0;
    DecodedSound& out;
    uint64_t maxSamples = 0; // what the budget leaves
    uint64_t frames = 0;
    unsigned bits = 0;
    bool failed = false;
    bool overBudget = false;
};

FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* user) {
    auto* r = static_cast<Reading*>(user);
    const size_t n = std::min(*bytes, r->bytes.size() - r->position);
    std::memcpy(buffer, r->bytes.data() + r->position, n);
    r->position += n;
    *bytes = n;
    return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                     const FLAC__int32* const channels[], void* user) {
    auto* r = static_cast<Reading*>(user);
    // A frame that does not match the stream's header would scramble the interleaving.
    if (frame->header.channels != r->out.channels || frame->header.bits_per_sample == 0) {
        r->failed = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    const unsigned bits = frame->header.bits_per_sample;
    const uint64_t after = r->out.samples.size() + uint64_t{frame->header.blocksize} * frame->header.channels;
    if (after > r->maxSamples || after > r->bytes.size() * kMaxSamplesPerByte) {
        r->overBudget = after > r->maxSamples;
        r->failed = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    for (unsigned i = 0; i < frame->header.blocksize; ++i)
        for (unsigned ch = 0; ch < frame->header.channels; ++ch) {
            const FLAC__int32 v = channels[ch][i];
            r->out.samples.push_back(static_cast<int16_t>(bits > 16 ? v >> (bits - 16) : v * (1 << (16 - bits))));
        }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void Metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* user) {
    auto* r = static_cast<Reading*>(user);
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    r->out.channels = metadata->data.stream_info.channels;
    r->out.rate = metadata->data.stream_info.sample_rate;
    r->frames = metadata->data.stream_info.total_samples;
    r->bits = metadata->data.stream_info.bits_per_sample;
}

void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* user) {
    static_cast<Reading*>(user)->failed = true;
}
} // namespace

bool DecodeFlac(const std::vector<unsigned char>& bytes, DecodedSound& out, uint64_t& frames, bool headerOnly,
                uint64_t maxSamples, bool& overBudget, std::string& why) {
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    if (!decoder) {
        why = "no memory for the FLAC decoder";
        return false;
    }
    Reading reading{bytes, 0, out, maxSamples};
    bool ok = FLAC__stream_decoder_init_stream(decoder, Read, nullptr, nullptr, nullptr, nullptr, Write, Metadata,
                                               Error, &reading) == FLAC__STREAM_DECODER_INIT_STATUS_OK &&
              FLAC__stream_decoder_process_until_end_of_metadata(decoder) && out.channels > 0;
    if (ok && !headerOnly) {
        // The samples are kept as they come, so memory follows what the file really holds.
        ok = FLAC__stream_decoder_process_until_end_of_stream(decoder) && !reading.failed;
        if (reading.overBudget) {
            overBudget = true;
            frames = out.samples.size() / out.channels + 1;
            FLAC__stream_decoder_delete(decoder);
            return false;
        }
        if (ok && reading.frames != 0 && out.samples.size() != reading.frames * out.channels) {
            why = "it holds fewer samples than its header declares";
            FLAC__stream_decoder_delete(decoder);
            return false;
        }
        reading.frames = out.samples.size() / out.channels;
    }
    FLAC__stream_decoder_delete(decoder);
    if (!ok) {
        why = "it is not a readable FLAC file";
        return false;
    }
    frames = reading.frames;
    return true;
}
