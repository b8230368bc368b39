// Son and Music on the null audio driver: playing from construction, silent files (unreadable, or refused
// from their header before decoding), the budget the living sounds share, the per-frame housekeeping of the free
// lists, and the channel sounds that outlive their scene.
#include <gtest/gtest.h>

#include <SFML/System/Err.hpp>

#include <chrono>
#include <sstream>
#include <thread>

#include "base/RunContext.h"
#include "motion/Son.h"
#include "motion/sound_files.h"
#include "platform/Audio.h"
#include "scene/SceneIG.h"
#include "support/Process.h"

namespace {

using soundtest::Tone;
using soundtest::WavHeader;
using soundtest::WriteWav;

// Waits (real time, audio plays on its own threads) until the predicate holds; false after 5 seconds.
template <class P> bool WaitFor(P done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        shortTone = dir_ + "/short.wav";
        longTone = dir_ + "/long.wav";
        WriteWav(shortTone, Tone(0.08));
        WriteWav(longTone, Tone(3));
        oldErr_ = sf::err().rdbuf(audioErrors.rdbuf());
    }
    void TearDown() override {
        sf::err().rdbuf(oldErr_);
        ReleaseFinishedOrphans();
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    std::string shortTone, longTone;
    std::ostringstream audioErrors;

private:
    std::string dir_;
    std::streambuf* oldErr_ = nullptr;
};

TEST_F(Sound, PlaysFromConstructionOnceAndReplaysFromTheStart) {
    Son son(shortTone);
    EXPECT_FALSE(son.IsStopped());
    ASSERT_TRUE(WaitFor([&] { return son.IsStopped(); }));
    son.Play();
    EXPECT_FALSE(son.IsStopped());
    son.Pause();
    EXPECT_TRUE(son.IsPaused());
    son.Stop();
    EXPECT_TRUE(son.IsStopped());

    Music music(longTone);
    EXPECT_FALSE(music.IsStopped());
    music.Pause();
    EXPECT_TRUE(music.IsPaused());
    music.Play();
    EXPECT_FALSE(music.IsStopped() || music.IsPaused());
}

TEST_F(Sound, UnreadableAndLyingFilesAreSilent) {
    std::ofstream(Path("garbage.wav")) << "not a sound at all";
    // 44 KB of samples whose header declares 2 GB: decoding would allocate the declared size.
    WriteWav(Path("huge.wav"), Tone(1), WavHeader{1, 22050, 16, 0x7FFFFFF0});
    WriteWav(Path("nochannel.wav"), Tone(0.5), WavHeader{0, 22050, 16, -1});
    WriteWav(Path("manychannels.wav"), Tone(0.5), WavHeader{200, 22050, 16, -1});
    WriteWav(Path("norate.wav"), Tone(0.5), WavHeader{1, 0, 16, -1});
    struct Case {
        std::string file;
        const char* why; // in the audio error stream; empty: the decoder's own words
    };
    const Case cases[] = {
        {Path("missing.wav"), ""},
        {Path("garbage.wav"), ""},
        {Path("huge.wav"), "far more than its"},
        {Path("nochannel.wav"), "no audio channel"},
        {Path("manychannels.wav"), "200 channels"},
        {Path("norate.wav"), "sample rate of 0 Hz"},
    };
    for (const Case& c : cases) {
        audioErrors.str("");
        Son son(c.file);
        EXPECT_TRUE(son.IsStopped()) << c.file;
        son.Play();
        EXPECT_TRUE(son.IsStopped()) << c.file;
        EXPECT_NE(audioErrors.str().find(c.why), std::string::npos) << audioErrors.str();

        Music music(c.file);
        EXPECT_TRUE(music.IsStopped()) << c.file;
        music.Play();
        EXPECT_TRUE(music.IsStopped()) << c.file;
    }
}

TEST_F(Sound, TruncatedWavIsRefusedLikeAnyUnreadableSound) {
    // 0.5 s of samples (22050 bytes) declared as 2000 bytes longer: believable, but not all there.
    WriteWav(Path("cut.wav"), Tone(0.5), WavHeader{1, 22050, 16, 22050 + 2000});
    Son son(Path("cut.wav"));
    EXPECT_TRUE(son.IsStopped());
    EXPECT_NE(audioErrors.str().find("fewer samples than its header declares"), std::string::npos);
}

// The sounds and musics alive share one budget, on the device as on the silent backend: a file that does not fit
// in what the others leave is refused in one line naming it and the budget, and fits again once they are gone.
TEST_F(Sound, LivingSoundsAndMusicsShareOneBudget) {
    ASSERT_EQ(setenv("LUDOVANT_SOUND_BUDGET_MB", "1", 1), 0);
    const std::string tone = Path("tone.wav");
    WriteWav(tone, Tone(14)); // 0.6 MB of samples
    const std::string refused = "Failed to load sound file \"" + tone +
                                "\" (decoded it would take 0.6 MB, more than the 0.4 MB left of the game's sound "
                                "budget of 1 MB; LUDOVANT_SOUND_BUDGET_MB sets it)\n";
    for (AudioBackend backend : {AudioBackend::Device, AudioBackend::Silent}) {
        RunAudio audio(backend);
        RunContext run;
        run.audio = &audio;
        const RunScope inForce(run);
        audioErrors.str("");
        {
            auto first = std::make_unique<Son>(tone);
            EXPECT_FALSE(first->IsStopped());
            Son second(tone);
            Music music(tone);
            EXPECT_TRUE(second.IsStopped());
            EXPECT_TRUE(music.IsStopped());
            EXPECT_EQ(audioErrors.str(), refused + refused);
            first.reset();
            Music again(tone);
            EXPECT_FALSE(again.IsStopped());
        }
        EXPECT_EQ(audio.BytesHeld(), 0u);
    }
    unsetenv("LUDOVANT_SOUND_BUDGET_MB");
}

TEST_F(Sound, HousekeepingDropsStoppedFreeSoundsAndKeepsTheRest) {
    SceneIG scene;
    scene.sounds.push_back(std::make_unique<Son>(Path("missing.wav")));
    scene.sounds.push_back(std::make_unique<Son>(longTone));
    scene.sounds.push_back(std::make_unique<Son>(Path("missing.wav")));
    scene.sounds.push_back(std::make_unique<Son>(Path("missing.wav")));
    scene.sounds.push_back(std::make_unique<Son>(longTone));
    scene.sounds.back()->Pause();
    Son* playing = scene.sounds[1].get();
    Son* paused = scene.sounds[4].get();
    scene.musics.push_back(std::make_unique<Music>(Path("missing.wav")));
    scene.musics.push_back(std::make_unique<Music>(longTone));
    scene.soundChannels[3] = std::make_unique<Son>(Path("missing.wav"));

    GestionMusique(&scene);
    ASSERT_EQ(scene.sounds.size(), 2u);
    EXPECT_EQ(scene.sounds[0].get(), playing);
    EXPECT_EQ(scene.sounds[1].get(), paused);
    ASSERT_EQ(scene.musics.size(), 1u);
    EXPECT_NE(scene.soundChannels[3], nullptr); // channels are never examined

    // A finished free sound goes at the next frame's housekeeping.
    scene.sounds.push_back(std::make_unique<Son>(shortTone));
    ASSERT_TRUE(WaitFor([&] { return scene.sounds.back()->IsStopped(); }));
    GestionMusique(&scene);
    EXPECT_EQ(scene.sounds.size(), 2u);

    scene.StopMusic();
    EXPECT_TRUE(scene.sounds.empty());
    EXPECT_TRUE(scene.musics.empty());
}

TEST_F(Sound, ChannelSoundsOutliveTheirSceneUntilTheyEnd) {
    const size_t before = OrphanCount();
    SceneIG scene;
    scene.soundChannels[0] = std::make_unique<Son>(shortTone);
    scene.soundChannels[1] = std::make_unique<Son>(longTone);
    scene.soundChannels[1]->Pause(); // nobody could resume it: not kept
    scene.soundChannels[2] = std::make_unique<Son>(Path("missing.wav"));
    scene.musicChannels[15] = std::make_unique<Music>(shortTone);
    Son* stillPlaying = scene.soundChannels[0].get();

    ResetSceneIG(scene);
    for (const auto& c : scene.soundChannels)
        EXPECT_EQ(c, nullptr);
    for (const auto& c : scene.musicChannels)
        EXPECT_EQ(c, nullptr);
    EXPECT_EQ(OrphanCount(), before + 2);

    // The sound plays on to its end, then the next frame's housekeeping destroys it.
    ASSERT_TRUE(WaitFor([&] { return stillPlaying->IsStopped(); }));
    ASSERT_TRUE(WaitFor([&] {
        GestionMusique(&scene);
        return OrphanCount() == before;
    }));
}

} // namespace
