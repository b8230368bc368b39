// The two audio backends agree: one script of plays, pauses, stops and waits is played on the device (the null
// driver, in real time) and on the silent backend (virtual time), and every voice state after every step must
// be the one the script expects, for whole sounds and streamed musics alike.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "base/RunContext.h"
#include "motion/sound_files.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "support/Process.h"

namespace {

enum class Op { Wait, Play, Pause, Stop };
enum class State { Playing, Paused, Stopped };

struct Step {
    Op op;
    double seconds; // for Wait
    State expected;
    const char* why;
};

// For a file of 1 second. Waits keep 0.2 s or more away from every end, so the device's real time may drift.
const Step kScript[] = {
    {Op::Wait, 0.6, State::Playing, "plays from its start"},
    {Op::Play, 0, State::Playing, "play while playing"},
    {Op::Wait, 0.6, State::Playing, "play while playing started it again from the beginning"},
    {Op::Pause, 0, State::Paused, "pause"},
    {Op::Wait, 1.0, State::Paused, "time does not run out while paused"},
    {Op::Pause, 0, State::Paused, "pause while paused"},
    {Op::Play, 0, State::Playing, "play resumes where it paused"},
    {Op::Wait, 0.6, State::Stopped, "a resumed voice ends after what was left (0.4 s)"},
    {Op::Pause, 0, State::Stopped, "pause does nothing to a stopped voice"},
    {Op::Play, 0, State::Playing, "play after the end starts again"},
    {Op::Stop, 0, State::Stopped, "stop"},
    {Op::Play, 0, State::Playing, "play after stop"},
    {Op::Wait, 0.6, State::Playing, "play after stop started from the beginning"},
    {Op::Stop, 0, State::Stopped, "stop"},
    {Op::Stop, 0, State::Stopped, "stop while stopped"},
};

State StateOf(const AudioVoice& v) {
    return v.IsStopped() ? State::Stopped : v.IsPaused() ? State::Paused : State::Playing;
}

const char* Name(State s) {
    return s == State::Playing ? "playing" : s == State::Paused ? "paused" : "stopped";
}

void PlayScript(AudioBackend backend) {
    const std::string dir = MakeTempDir();
    const std::string file = dir + "/one-second.wav";
    soundtest::WriteWav(file, soundtest::Tone(1.0));
    RunAudio audio(backend);
    RunContext run;
    const RunScope inForce(run);
    GameTime& time = run.time;
    std::unique_ptr<AudioVoice> voices[] = {audio.PlaySound(file), audio.PlayMusic(file)};
    const char* kinds[] = {"sound", "music"};
    for (size_t i = 0; i < std::size(kScript); ++i) {
        const Step& step = kScript[i];
        if (step.op == Op::Wait) {
            if (backend == AudioBackend::Silent)
                time.Advance(step.seconds);
            else
                std::this_thread::sleep_for(std::chrono::duration<double>(step.seconds));
        }
        for (size_t k = 0; k < std::size(voices); ++k) {
            AudioVoice& v = *voices[k];
            if (step.op == Op::Play)
                v.Play();
            else if (step.op == Op::Pause)
                v.Pause();
            else if (step.op == Op::Stop)
                v.Stop();
            EXPECT_STREQ(Name(StateOf(v)), Name(step.expected)) << kinds[k] << ", step " << i << ": " << step.why;
        }
    }
}

TEST(AudioBackends, SilentVoicesFollowTheScriptOnVirtualTime) {
    PlayScript(AudioBackend::Silent);
}

TEST(AudioBackends, DeviceVoicesFollowTheSameScriptInRealTime) {
    PlayScript(AudioBackend::Device);
}

// A voice put at another's place (a run resumed from a snapshot) pauses, resumes and ends in the very frame the
// other does, however its time was cut by pauses.
TEST(AudioBackends, SilentVoicePutAtAnothersPlaceEndsInTheSameFrame) {
    const std::string dir = MakeTempDir();
    const std::string file = dir + "/one-second.wav";
    soundtest::WriteWav(file, soundtest::Tone(1.0));
    RunAudio audio(AudioBackend::Silent);
    RunContext run;
    const RunScope inForce(run);
    const double frame = 1.0 / 60;
    for (const bool paused : {false, true}) {
        std::unique_ptr<AudioVoice> first = audio.PlaySound(file);
        for (int i = 0; i < 17; ++i)
            run.time.Advance(frame);
        first->Pause();
        run.time.Advance(0.3);
        first->Play();
        run.time.Advance(frame * 5);
        if (paused)
            first->Pause();
        std::unique_ptr<AudioVoice> second = audio.PlaySound(file);
        second->MoveTo(first->Place());
        EXPECT_EQ(second->IsPaused(), paused);
        if (paused) {
            first->Play();
            second->Play();
        }
        int frames = 0;
        for (; frames < 120 && !first->IsStopped(); ++frames) {
            ASSERT_FALSE(second->IsStopped()) << "frame " << frames;
            run.time.Advance(frame);
        }
        EXPECT_TRUE(first->IsStopped());
        EXPECT_TRUE(second->IsStopped()) << "frame " << frames;
    }
}

} // namespace
