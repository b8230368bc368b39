// Whole sound files decoded into 16-bit samples without an audio library, for the audio devices that have no
// decoder of their own (the browser's, Windows'): WAV (integer PCM or 32-bit float) by a small reader, Ogg
// Vorbis by stb_vorbis (platform/stb/), FLAC by libFLAC where the device has it (platform/flac/, Windows).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct DecodedSound {
    std::vector<int16_t> samples; // interleaved
    unsigned channels = 0;
    unsigned rate = 0;
};

// Decodes a whole FLAC file held in `bytes` (only its header with `headerOnly`); false with `why` set when it
// cannot.
using FlacDecoder = bool (*)(const std::vector<unsigned char>& bytes, DecodedSound& out, uint64_t& frames,
                             bool headerOnly, std::string& why);

// What the device plays, and the words that say so when a file goes beyond it.
struct SoundLimits {
    unsigned maxChannels = 2;
    std::string channelsWhy;    // after "its header declares N channels; "
    FlacDecoder flac = nullptr; // none: FLAC files are refused
    std::string flacWhy;        // why they are
};

// Decodes the file at `path`; with `headerOnly`, stops after the header checks (`out.samples` empty). `frames`
// is the length in sample frames. False when the file cannot be played, after one line on `errors` saying why.
bool DecodeSoundFile(const std::string& path, const SoundLimits& limits, std::ostream& errors, DecodedSound& out,
                     uint64_t& frames, bool headerOnly);

// libFLAC's decoder (platform/flac/FlacDecode.cpp), for SoundLimits::flac.
bool DecodeFlac(const std::vector<unsigned char>& bytes, DecodedSound& out, uint64_t& frames, bool headerOnly,
                std::string& why);
