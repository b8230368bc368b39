// Sound actions on the null audio driver: channel numbers (truncation, invalid ones reported), replacing,
// stopping, pausing and replaying channel sounds and musics, free sounds and their loading time.
#include <climits>

#include "actions/ActionTestSupport.h"
#include "motion/Son.h"
#include "motion/sound_files.h"
#include "support/Process.h"

namespace {

// Drives the sound and music actions with one readable file and one absent file, then inspects the
// scene's channel arrays, its free sound and music lists and its error report. A channel holds at
// most one sound, so playing on it replaces what was there, whereas free sounds accumulate in a
// list. Bad channel numbers leave the channels untouched and add a message to the report, which is
// also logged.
class SoundActions : public acttest::ActionScene {
protected:
    void SetUp() override {
        ActionScene::SetUp();
        const std::string dir = MakeTempDir();
        tone = dir + "/tone.wav";
        soundtest::WriteWav(tone, soundtest::Tone(3));
        // Never written to disk, so loading it fails.
        missing = dir + "/missing.wav";
    }

    // An empty channel counts as not playing, so callers may pass a null pointer straight from the
    // channel array.
    static bool Playing(const Son* s) { return s && !s->IsStopped() && !s->IsPaused(); }
    static bool Playing(const Music* m) { return m && !m->IsStopped() && !m->IsPaused(); }

    std::string tone, missing;
};

TEST_F(SoundActions, ChannelNumbersTruncateAndInvalidOnesAreReported) {
    struct Case {
        const char* channel;
        int used; // -1: reported as invalid
    };
    // Truncation goes toward zero, which makes -0.5 the valid channel 0 while -1 is refused. 15 is
    // the last channel. "(" evaluates to infinity and the last value exceeds an int, and both must
    // be refused rather than converted to some channel.
    const Case cases[] = {{"2.9", 2}, {"-0.5", 0}, {"15", 15}, {"16", -1}, {"-1", -1}, {"(", -1}, {"99999999999", -1}};
    for (const Case& c : cases) {
        // Each case starts from a fresh scene and an empty log, so the single message expected
        // below can only come from this run.
        scene = SceneIG();
        log.str("");
        Run("PlaySoundCanal", {tone, c.channel});
        // Every channel is looked at, not just the expected one. With used at -1 no index matches,
        // so all of them must be empty.
        for (int n = 0; n < SceneIG::kChannels; ++n)
            EXPECT_EQ(scene.soundChannels[static_cast<size_t>(n)] != nullptr, n == c.used) << c.channel << " " << n;
        if (c.used >= 0) {
            EXPECT_TRUE(scene.data.errorReport.messages.empty()) << c.channel;
            continue;
        }
        const ErrorReport& r = scene.data.errorReport;
        // Stops the test on a wrong count, because the lines below index the first entry of each
        // parallel list.
        ASSERT_EQ(r.messages.size(), 1u) << c.channel;
        EXPECT_EQ(r.messages[0], "Canal invalide pour jouer le son");
        EXPECT_EQ(r.imageNames[0], "");
        EXPECT_EQ(r.objectNames[0], "");
        EXPECT_EQ(r.eventIndices[0], 0);
        EXPECT_EQ(r.kinds[0], 1);
        ASSERT_FALSE(LogLines().empty());
        EXPECT_EQ(LogLines()[0], "Erreur reportée : Canal invalide pour jouer le son");
    }
}

// Channel 20 is out of range for all of them. The messages are compared in call order: three for
// sounds, then four for musics, the last from PlayMusicCanal with a negative number.
TEST_F(SoundActions, EveryChannelActionReportsItsOwnKind) {
    const char* soundActions[] = {"StopSoundCanal", "PauseSoundCanal", "RePlaySoundCanal"};
    const char* musicActions[] = {"StopMusicCanal", "PauseMusicCanal", "RePlayMusicCanal"};
    for (const char* a : soundActions)
        Run(a, {"20"});
    for (const char* a : musicActions)
        Run(a, {"20"});
    Run("PlayMusicCanal", {tone, "-3"});
    EXPECT_EQ(scene.data.errorReport.messages,
              (std::vector<std::string>{"Canal invalide pour jouer le son", "Canal invalide pour jouer le son",
                                        "Canal invalide pour jouer le son", "Canal invalide pour jouer la musique",
                                        "Canal invalide pour jouer la musique", "Canal invalide pour jouer la musique",
                                        "Canal invalide pour jouer la musique"}));
    for (const auto& m : scene.musicChannels)
        EXPECT_EQ(m, nullptr);
}

TEST_F(SoundActions, ChannelSoundStates) {
    Run("StopSoundCanal", {"4"}); // an empty channel is left alone, without a report
    Run("RePlaySoundCanal", {"4"});
    EXPECT_EQ(scene.soundChannels[4], nullptr);
    EXPECT_TRUE(scene.data.errorReport.messages.empty());

    Run("PlaySoundCanal", {tone, "4"});
    // A borrowed pointer: the channel owns the sound, so this must not be used once another sound
    // is played on channel 4.
    Son* first = scene.soundChannels[4].get();
    EXPECT_TRUE(Playing(first));
    Run("PauseSoundCanal", {"4"});
    EXPECT_TRUE(first->IsPaused());
    Run("RePlaySoundCanal", {"4"});
    EXPECT_TRUE(Playing(first));
    Run("StopSoundCanal", {"4"});
    EXPECT_TRUE(first->IsStopped());
    // Replaying works from the stopped state as well as from the paused one.
    Run("RePlaySoundCanal", {"4"});
    EXPECT_TRUE(Playing(first));

    // A new sound on the channel stops the old one, which is not kept anywhere.
    const size_t orphans = OrphanCount();
    Run("PlaySoundCanal", {tone, "4"});
    EXPECT_TRUE(Playing(scene.soundChannels[4].get()));
    EXPECT_EQ(OrphanCount(), orphans);

    // An unreadable file stays on its channel, silent, also when played again.
    Run("PlaySoundCanal", {missing, "4"});
    // The channel must hold an object even though loading failed, and the next line dereferences
    // it.
    ASSERT_NE(scene.soundChannels[4], nullptr);
    EXPECT_TRUE(scene.soundChannels[4]->IsStopped());
    Run("RePlaySoundCanal", {"4"});
    EXPECT_TRUE(scene.soundChannels[4]->IsStopped());
}

TEST_F(SoundActions, ChannelMusicStates) {
    Run("PlayMusicCanal", {tone, "0"});
    Music* music = scene.musicChannels[0].get();
    EXPECT_TRUE(Playing(music));
    Run("PauseMusicCanal", {"0"});
    EXPECT_TRUE(music->IsPaused());
    Run("RePlayMusicCanal", {"0"});
    EXPECT_TRUE(Playing(music));
    Run("StopMusicCanal", {"0"});
    EXPECT_TRUE(music->IsStopped());
    Run("PlayMusicCanal", {tone, "0"});
    EXPECT_TRUE(Playing(scene.musicChannels[0].get()));
    EXPECT_EQ(scene.soundChannels[0], nullptr); // music channel 0 and sound channel 0 are unrelated
}

TEST_F(SoundActions, LocalChannelExpressionReadsTheSelection) {
    Add("a", 1);
    Add("a", 7);
    selection = {1};
    // The selected "a" is the second, whose x is 7. Reading the scene's first "a" instead would
    // put the sound on channel 1.
    RunLoc("PlaySoundCanal", {tone, "OBJ(a[x])"});
    EXPECT_NE(scene.soundChannels[7], nullptr);
    EXPECT_EQ(scene.soundChannels[1], nullptr);
}

TEST_F(SoundActions, FreeSoundsAndMusicsJoinTheirLists) {
    // An impossible loading time, so the range check below fails if the action leaves it
    // untouched.
    timeCorrection = 99;
    Run("PlaySound", {tone});
    Run("PlaySound", {missing});
    ASSERT_EQ(scene.sounds.size(), 2u);
    EXPECT_TRUE(Playing(scene.sounds[0].get()));
    // A sound that could not be loaded still takes its place in the list, only stopped.
    EXPECT_TRUE(scene.sounds[1]->IsStopped());
    // The loading time of the last sound replaces what was there.
    EXPECT_GE(timeCorrection, 0);
    EXPECT_LT(timeCorrection, 5);

    Run("PlayMusic", {tone});
    ASSERT_EQ(scene.musics.size(), 1u);
    EXPECT_TRUE(Playing(scene.musics[0].get()));
}

} // namespace
