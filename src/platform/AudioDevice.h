// What a platform's audio code provides to the audio seam: voices on the audio device, and the checks and
// lengths of sound files without it. One implementation per platform (SFML on the desktop).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioVoice.h"
#include "platform/Budget.h"

namespace audio_device {
// Opens the platform's audio device and keeps it open for the rest of the process; false when none opens,
// and then no device call at all has been made beyond the attempt to open one.
bool Open();

// Voices on the device; a file that cannot be played gives a stopped voice. `bytes` is set to what the voice
// counts against the game's sound budget: its samples decoded whole, at the file's own rate and channels (a
// music too, wherever it is streamed, so that a game plays the same sounds on every platform); 0 when refused.
std::unique_ptr<AudioVoice> Sound(const std::string& path, const DecodeBudget& budget, uint64_t& bytes);
std::unique_ptr<AudioVoice> Music(const std::string& path, const DecodeBudget& budget, uint64_t& bytes);

// Checks a sound file as the device voices would (decoding a whole sound, only the header of a music) and
// gives its length in seconds and what it counts against `budget`; false, after saying why on the audio error
// stream, when it cannot be played.
bool SoundSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes);
bool MusicSeconds(const std::string& path, const DecodeBudget& budget, double& seconds, uint64_t& bytes);
} // namespace audio_device
