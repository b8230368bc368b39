// AudioVoice: one sound or music being played, as the audio seam and each platform's device voices share it.
#pragma once

// One sound or music being played. A voice starts playing when it is made; Play after Stop starts again from
// the beginning, Play after Pause resumes where it was.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual bool IsStopped() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
};
