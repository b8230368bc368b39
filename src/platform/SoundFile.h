// The checks every sound file passes before any decoder sees it, the same on every platform: a regular file of
// believable size, WAV, Ogg Vorbis or FLAC, whose header declares channels, a rate and a length that can be
// played, in a layout every decoder reads alike; the fit of its decoded samples in the game's sound budget; and
// the WAV reader every platform decodes WAV files with.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Budget.h"

// What the device plays, and the words that say so when a file goes beyond it.
struct SoundFormats {
    unsigned maxChannels = 2;
    std::string channelsWhy; // after "its header declares N channels; "
    std::string flacWhy;     // empty: FLAC files play; otherwise why they are refused
};

struct SoundHeader {
    enum Format { Wav, Ogg, Flac } format = Wav;
    unsigned channels = 0;
    unsigned rate = 0;
    uint64_t frames = 0; // as declared; 0 for Ogg (known once a decoder has opened it) and FLAC streams that omit it
    uint64_t fileBytes = 0;
    // WAV: where the samples are and how each is stored.
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;
    unsigned bits = 0;
    bool floating = false;
};

// Reads and checks the header of the sound file at `path`; false, after one line on `errors`, when it cannot be
// played.
bool ReadSoundHeader(const std::string& path, const SoundFormats& formats, std::ostream& errors, SoundHeader& out);

// The refusal line of a sound file: `Failed to load sound file "PATH" (WHY)`.
void ReportSoundRefused(std::ostream& errors, const std::string& path, const std::string& why);

// Bytes of `frames` frames of `channels` 16-bit samples: what a decoded sound takes, whatever its file holds.
inline uint64_t DecodedSoundBytes(uint64_t frames, unsigned channels) {
    return frames * channels * 2;
}

// Whether `bytes` of decoded samples fit in `budget`; false after the refusal line.
bool SoundFitsBudget(const std::string& path, uint64_t bytes, const DecodeBudget& budget, std::ostream& errors);

// Converts `count` samples of a checked WAV file, stored at `data` as its header says, to 16-bit samples.
void WavToSamples(const unsigned char* data, size_t count, const SoundHeader& header, int16_t* out);

// Reads the samples of a checked WAV file into 16-bit samples; false, after saying why, when they cannot be read.
bool ReadWavSamples(const std::string& path, const SoundHeader& header, std::ostream& errors,
                    std::vector<int16_t>& samples);
