// What a platform's audio code provides to the audio seam: voices on the audio device, and the checks and
// lengths of sound files without it. One implementation per platform (SFML on the desktop).
#pragma once

#include <memory>
#include <string>

#include "platform/AudioVoice.h"

namespace audio_device {
// Opens the platform's audio device and keeps it open for the rest of the process; false when none opens,
// and then no device call at all has been made beyond the attempt to open one.
bool Open();

// Voices on the device; a file that cannot be played gives a stopped voice.
std::unique_ptr<AudioVoice> Sound(const std::string& path);
std::unique_ptr<AudioVoice> Music(const std::string& path);

// Checks a sound file as the device voices would (decoding a whole sound, only the header of a music) and
// gives its length in seconds; false, after saying why on the audio error stream, when it cannot be played.
bool SoundSeconds(const std::string& path, double& seconds);
bool MusicSeconds(const std::string& path, double& seconds);
} // namespace audio_device
