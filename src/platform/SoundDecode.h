// Whole sound files decoded into 16-bit samples without an audio library, for the audio devices that have no
// decoder of their own (the browser's, Windows'): WAV by our own reader (platform/SoundFile.h), Ogg Vorbis by
// stb_vorbis (platform/stb/), FLAC by libFLAC where the device has it (platform/flac/, Windows). Every file is
// checked from its header first, and its decoded samples must fit in the game's sound budget.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Budget.h"
#include "platform/SoundFile.h"

struct DecodedSound {
    std::vector<int16_t> samples; // interleaved
    unsigned channels = 0;
    unsigned rate = 0;
};

// Decodes a whole FLAC file held in `bytes` (only its header with `headerOnly`), into at most `maxSamples`
// samples; false with `why` set when it cannot, `overBudget` set when it holds more than `maxSamples`.
using FlacDecoder = bool (*)(const std::vector<unsigned char>& bytes, DecodedSound& out, uint64_t& frames,
                             bool headerOnly, uint64_t maxSamples, bool& overBudget, std::string& why);

// What the device plays, and the decoder of FLAC files where it has one.
struct SoundLimits {
    SoundFormats formats;
    FlacDecoder flac = nullptr; // none: formats.flacWhy says why FLAC files are refused
};

// Decodes the file at `path`; with `headerOnly`, stops once its length is known (`out.samples` empty). `frames`
// is the length in sample frames. False when the file cannot be played, after one line on `errors` saying why:
// the decoded samples of the whole file must fit in `budget`, checked before they are decoded.
bool DecodeSoundFile(const std::string& path, const SoundLimits& limits, const DecodeBudget& budget,
                     std::ostream& errors, DecodedSound& out, uint64_t& frames, bool headerOnly);

// The length in seconds of the file at `path`, and what its decoded samples count against `budget` (bytes), checked
// as DecodeSoundFile checks it; false after its line.
bool DecodedSoundSeconds(const std::string& path, const SoundLimits& limits, const DecodeBudget& budget,
                         std::ostream& errors, bool headerOnly, double& seconds, uint64_t& bytes);

// libFLAC's decoder (platform/flac/FlacDecode.cpp), for SoundLimits::flac.
bool DecodeFlac(const std::vector<unsigned char>& bytes, DecodedSound& out, uint64_t& frames, bool headerOnly,
                uint64_t maxSamples, bool& overBudget, std::string& why);
