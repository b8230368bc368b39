// AudioVoice: one sound or music being played, as the audio seam and each platform's device voices share it.
#pragma once

// One sound or music being played. A voice starts playing when it is made; Play after Stop starts again from
// the beginning, Play after Pause resumes where it was.
// Where a voice stands, as far as its backend can say (a snapshot of the run keeps it): stopped, playing or
// paused, and for a voice that follows the game's time, the seconds played before its last start and the game's
// time of that start.
struct VoicePlace {
    enum State { Stopped, Playing, Paused };
    int state = Stopped;
    double played = 0;
    double startedAt = 0;
};

class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual bool IsStopped() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Its place; a backend that cannot say where it is in its file gives only whether it plays.
    virtual VoicePlace Place() const {
        VoicePlace place;
        place.state = IsStopped() ? VoicePlace::Stopped : IsPaused() ? VoicePlace::Paused : VoicePlace::Playing;
        return place;
    }
    // Puts a voice that has just started at a place; one that cannot seek only stops or pauses as told.
    virtual void MoveTo(const VoicePlace& place) {
        if (place.state == VoicePlace::Stopped)
            Stop();
        else if (place.state == VoicePlace::Paused)
            Pause();
    }
};
