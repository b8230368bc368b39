// End to end through the audio device: a child process runs the "PlaySoundCanal" or "PlayMusicCanal" action with
// OpenAL Soft's wave driver, which writes everything mixed to a WAV file; the file must hold the sound (decoded
// whole, or streamed as a music), not silence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "events/EventTables.h"
#include "events/EventTestSupport.h"
#include "motion/Son.h"
#include "motion/sound_files.h"
#include "scene/SceneIG.h"
#include "support/CompiledCalls.h"
#include "support/Process.h"

namespace {

const char* const kChildSoundVariable = "LUDOVANT_SOUND_CHILD_FILE";
const char* const kChildActionVariable = "LUDOVANT_SOUND_CHILD_ACTION";

std::string SelfPath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The child's part: the action plays the file on channel 5 and the process lives until the sound ends.
// Disabled in ordinary runs; the parent test below runs it.
TEST(SoundOutputChild, DISABLED_PlaySoundCanalUntilTheEnd) {
    const char* file = std::getenv(kChildSoundVariable);
    const char* action = std::getenv(kChildActionVariable);
    if (!file || !action)
        GTEST_SKIP() << "run by SoundOutput.PlaySoundCanalReachesTheDevice";
    SceneIG scene;
    scene.events = {evtest::MakeEvent("AND", {}, {evtest::A{action, {file, "5"}}})};
    EventContext ctx;
    ctx.scene = &scene;
    std::vector<int> selection;
    testsupport::RunAction(ctx, &selection);
    const bool music = std::string(action) == "PlayMusicCanal";
    const auto stopped = [&] {
        return music ? scene.musicChannels[5]->IsStopped() : scene.soundChannels[5]->IsStopped();
    };
    ASSERT_NE(music ? static_cast<void*>(scene.musicChannels[5].get()) : scene.soundChannels[5].get(), nullptr);
    ASSERT_FALSE(stopped());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stopped() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A little more, so the mixer has written the sound's tail before the device closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(SoundOutput, PlaySoundCanalReachesTheDevice) {
    const std::string dir = MakeTempDir();
    const std::string tone = dir + "/tone.wav", silence = dir + "/silence.wav";
    soundtest::WriteWav(tone, soundtest::Tone(0.3, 22050, 440, 16000));
    soundtest::WriteWav(silence, std::vector<int16_t>(22050 * 3 / 10, 0));

    // The same run with a tone and with a silent file, as a sound and as a music: only the tone may leave a mark on
    // the output.
    struct Case {
        std::string file;
        const char* action;
        bool audible;
    };
    for (const Case& c : {Case{tone, "PlaySoundCanal", true}, Case{silence, "PlaySoundCanal", false},
                          Case{tone, "PlayMusicCanal", true}, Case{silence, "PlayMusicCanal", false}}) {
        const std::string output = dir + "/out-" + c.action + (c.audible ? "-tone.wav" : "-silence.wav");
        const std::string conf = dir + "/alsoft.conf";
        WriteWholeFile(conf, "drivers=wave\n[wave]\nfile=" + output + "\n");
        const ProcessResult r = RunProcess({SelfPath(), "--gtest_also_run_disabled_tests",
                                            "--gtest_filter=SoundOutputChild.DISABLED_PlaySoundCanalUntilTheEnd"},
                                           dir,
                                           {{"ALSOFT_CONF", conf},
                                            {"ALSOFT_DRIVERS", "wave"},
                                            {kChildSoundVariable, c.file},
                                            {kChildActionVariable, c.action}},
                                           60);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const double peak = soundtest::PeakOfWav(output);
        ASSERT_GE(peak, 0) << "no readable wave output at " << output << "\n" << r.out << r.err;
        if (c.audible)
            EXPECT_GT(peak, 0.1) << "the tone did not reach the output through " << c.action;
        else
            EXPECT_LT(peak, 0.001);
    }
}

} // namespace
