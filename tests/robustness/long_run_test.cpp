// Games that keep asking for more, played headless on virtual time: an object created every frame for a
// minute, a fading force added every frame for ten minutes. What grows must be what the game asked for, and
// nothing else.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "robustness/RobustnessSupport.h"

using evtest::A;
using evtest::MakeEvent;

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(LongRun, CreateEveryFrameForAMinuteGrowsByExactlyTheObjectsAsked) {
    const std::string dir = robust::GameDir();
    const Game game = robust::OneSceneGame({robust::Kind("balle")},
                                           {robust::Placed("balle", 10, 10), robust::Placed("balle", 20, 10)},
                                           {MakeEvent("AND", {}, {A{"Create", {"balle", "VAL(random[300])", "50"}}})});
    const std::string xml = robust::WriteGame(dir, game);
    ASSERT_FALSE(xml.empty());

    // Half a minute, then a whole minute: apart from the objects, the two ends must look alike.
    const robust::RunEnd half = robust::PlayHeadless(dir, xml, 1800, kFrame);
    const robust::RunEnd minute = robust::PlayHeadless(dir, xml, 3600, kFrame);
    ASSERT_EQ(minute.status, 0) << minute.log;
    EXPECT_EQ(half.objects, 2u + 1800u);
    EXPECT_EQ(minute.objects, 2u + 3600u);
    for (const robust::RunEnd* end : {&half, &minute}) {
        EXPECT_EQ(end->totalForces, 0u);
        EXPECT_EQ(end->texts, 0u);
        EXPECT_EQ(end->timers, 0u);
        EXPECT_EQ(end->sceneVariables, 0u);
        EXPECT_EQ(end->objectVariables, 0u);
        EXPECT_EQ(end->sounds + end->musics + end->orphans, 0u);
    }
    EXPECT_EQ(minute.traced, half.traced); // the tracer holds no entry per frame or per created object
    EXPECT_EQ(minute.log.size(), half.log.size()) << "the log grew with the frames";
}

// Force lengths after one frame of 0.1 s with persistence 0.5 are multiplied by 0.95: a force of 60 pixels
// per second falls below the smallest normal float after about 1780 frames (three minutes), and leaves the
// list then. Before that rule, float fading stalled at a subnormal length above zero, and every force ever
// added stayed in the list: 6000 forces after ten minutes, and more each frame after.
TEST(LongRun, FadingForceAddedEveryFrameForTenMinutesKeepsTheListBounded) {
    const std::string dir = robust::GameDir();
    const Game game = robust::OneSceneGame({robust::Kind("vaisseau")}, {robust::Placed("vaisseau", 0, 100)},
                                           {MakeEvent("AND", {}, {A{"AddForceXY", {"vaisseau", "60", "0", "0.5"}}})});
    const std::string xml = robust::WriteGame(dir, game);
    ASSERT_FALSE(xml.empty());

    const robust::RunEnd five = robust::PlayHeadless(dir, xml, 3000, 0.1);
    const robust::RunEnd ten = robust::PlayHeadless(dir, xml, 6000, 0.1);
    ASSERT_EQ(ten.status, 0) << ten.log;
    EXPECT_EQ(ten.objects, 1u);
    EXPECT_GT(five.mostForces, 1700u);
    EXPECT_LT(five.mostForces, 1900u);
    EXPECT_EQ(ten.mostForces, five.mostForces);
    EXPECT_EQ(ten.traced, five.traced);

    // At sixty frames a second the same game settles too (after about 11000 frames); a force of persistence 0
    // lasts one frame.
    const Game oneFrame = robust::OneSceneGame({robust::Kind("vaisseau")}, {robust::Placed("vaisseau", 0, 100)},
                                               {MakeEvent("AND", {}, {A{"AddForceXY", {"vaisseau", "60", "0", "0"}}})});
    const robust::RunEnd flash =
        robust::PlayHeadless(dir, robust::WriteGame(dir, oneFrame, "flash.xml"), 36000, kFrame);
    ASSERT_EQ(flash.status, 0) << flash.log;
    EXPECT_LE(flash.mostForces, 1u);
}

// The same rule force by force: whatever the persistence between 0 and 1 and the frame time, a fading force
// reaches zero and leaves the list, and its length stays a normal float (or zero) all the way down.
TEST(LongRun, EveryFadingForceReachesZeroAndLeaves) {
    for (float persistence : {0.5f, 0.9f, 0.99f, 1.5f - 1.f}) {
        for (float dt : {1.f / 60, 0.1f, 1.f, 1.9f}) {
            SCOPED_TRACE(std::to_string(persistence) + " every " + std::to_string(dt) + " s");
            Object o;
            Force f;
            f.x = 60;
            f.y = -45;
            f.persistence = persistence;
            f.CalculAL();
            o.forces.push_back(f);
            long frames = 0;
            while (!o.forces.empty() && frames < 10000000) {
                o.UpdateForce(dt);
                ++frames;
                if (!o.forces.empty()) {
                    const float l = std::fabs(o.forces[0].longueur);
                    ASSERT_TRUE(l == 0 || l >= FLT_MIN) << l << " after " << frames << " frames";
                }
            }
            EXPECT_TRUE(o.forces.empty()) << frames;
        }
    }
    // A force that does not shrink stays: persistence 1, or no time passing.
    for (const auto& [persistence, dt] : {std::pair{1.f, 1.f / 60}, std::pair{0.5f, 0.f}}) {
        Object kept;
        Force f;
        f.x = 1e-20f; // a length in the subnormal range once squared, tiny but normal itself
        f.persistence = persistence;
        f.CalculAL();
        kept.forces.push_back(f);
        for (int i = 0; i < 100; ++i)
            kept.UpdateForce(dt);
        EXPECT_EQ(kept.forces.size(), 1u) << persistence << " every " << dt << " s";
    }
}

} // namespace
