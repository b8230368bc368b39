// A run owns its game's time: runs that take turns in one process each see only their own frames.
#include <gtest/gtest.h>

#include "robustness/RobustnessSupport.h"

namespace {
using evtest::A;
using evtest::C;
using evtest::MakeEvent;

// Counts, in "ticks", the times its timer reached 0.3 s of game time.
Game TickingGame() {
    return robust::OneSceneGame({robust::Kind("Point")}, {robust::Placed("Point", 10, 10)},
                                {MakeEvent("AND", {C{"Timer", {"0.3", "t"}}},
                                           {A{"ModVarScene", {"ticks", "1", "+"}}, A{"ResetTimer", {"t"}}})});
}

struct Player {
    Player(const std::string& xml, double dt) : window(false, dt, {}), dt(dt) {
        PlayOptions options;
        options.xmlGameFile = xml;
        run = std::make_unique<GameRun>(window, options);
    }
    double Ticks() const {
        const ListVariable& v = run->Snapshot().scene.variables;
        return v.valeurs.empty() ? -1 : v.valeurs[0];
    }
    OffscreenWindow window;
    double dt;
    std::unique_ptr<GameRun> run;
};

TEST(GameTime, RunsTakingTurnsKeepTheirOwnClocks) {
    const std::string dir = robust::GameDir();
    const std::string xml = robust::WriteGame(dir, TickingGame());
    ASSERT_FALSE(xml.empty());
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ostringstream log;
    SetLogStream(&log);
    const int frames = 120;
    double alone[2];
    const double dts[2] = {1.0 / 60, 1.0 / 20};
    for (int i = 0; i < 2; ++i) {
        Player p(xml, dts[i]);
        ASSERT_TRUE(p.run->Start(p.dt));
        for (int f = 0; f < frames; ++f)
            p.run->Step(p.dt);
        alone[i] = p.Ticks();
        EXPECT_NEAR(p.run->Now(), (frames + 1) * p.dt, 1e-9);
    }
    // 2 s and 6 s of game time: ticks at 0 s and then every 0.3 s (give or take the frame that reaches it).
    EXPECT_GE(alone[0], 6);
    EXPECT_GE(alone[1], 16);

    Player a(xml, dts[0]), b(xml, dts[1]);
    ASSERT_TRUE(a.run->Start(a.dt));
    ASSERT_TRUE(b.run->Start(b.dt));
    for (int f = 0; f < frames; ++f) {
        a.run->Step(a.dt);
        b.run->Step(b.dt);
    }
    EXPECT_EQ(a.Ticks(), alone[0]);
    EXPECT_EQ(b.Ticks(), alone[1]);
    SetLogStream(nullptr);
    ASSERT_EQ(chdir(previous), 0);
}
} // namespace
