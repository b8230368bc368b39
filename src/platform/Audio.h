// Audio: sounds and musics as game logic sees them, behind one interface with two backends, chosen once at
// start-up: the audio device, and a silent backend for machines where no audio device opens (servers, CI
// hosts, containers). The silent backend keeps the game's view exact: a voice "plays" for the length of its
// file measured on the game's time, stops, pauses and resumes as a real one does, and no audio-device call
// is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AudioVoice.h"

enum class AudioBackend { Device, Silent };

// Opens the audio device once for the whole process (later calls give the first answer). When none opens,
// every voice from then on is silent and false is returned: the caller says so once in the log.
bool OpenAudioDevice();

// Chooses the backend of every voice made from now on. The device backend is the default.
void UseAudioBackend(AudioBackend backend);
AudioBackend CurrentAudioBackend();

// Starts a whole-file sound (decoded at once) or a streamed music. Never null: a file that cannot be played
// gives a voice that stays stopped, after the reason has been written to the audio error stream. The living
// voices' decoded samples share the game's sound budget (platform/Budget.h): a file that does not fit in what
// is left of it is refused.
std::unique_ptr<AudioVoice> PlaySoundFile(const std::string& path);
std::unique_ptr<AudioVoice> PlayMusicFile(const std::string& path);

// Whether a sound (music false) or a music file can be played, checked with the same decoding the voices use,
// without any audio device; the reason it cannot is written to the audio error stream.
bool SoundFilePlays(const std::string& path, bool music);

// Bytes of decoded samples the living voices hold against the sound budget.
uint64_t SoundBytesHeld();
