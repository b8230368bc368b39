// A run owns its context: runs that take turns in one process each see only their own frames, draw their own
// random numbers, play their own sounds within their own budget and on their own backend, and report their
// fallbacks, trace and live objects to their own sinks.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/Fallbacks.h"
#include "base/Random.h"
#include "motion/sound_files.h"
#include "robustness/RobustnessSupport.h"
#include "run/Trace.h"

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

// Draws a number each frame into "r", creates an object each frame, and meets a fallback each frame (a condition
// that does not exist).
Game DrawingGame() {
    return robust::OneSceneGame({robust::Kind("Point")}, {robust::Placed("Point", 10, 10)},
                                {MakeEvent("AND", {}, {A{"ModVarScene", {"r", "VAL(random[1000000])", "="}}}),
                                 MakeEvent("AND", {}, {A{"Create", {"Point", "1", "1"}}}),
                                 MakeEvent("AND", {C{"NoSuchCondition", {}}}, {})});
}

struct Player {
    Player(const std::string& xml, double dt, PlayOptions options = {}) : window(false, dt, {}), dt(dt) {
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

// Starts the runs, then steps them in turns, one frame each, `frames` times.
void TakeTurns(const std::vector<Player*>& runs, int frames) {
    for (Player* p : runs)
        ASSERT_TRUE(p->run->Start(0));
    for (int f = 0; f < frames; ++f)
        for (Player* p : runs)
            p->run->Step(p->dt);
}

// Plays from the folder of a game written for the test, with the process's log captured; back in the folder it
// started from at the end.
struct GameFolder {
    explicit GameFolder(const Game& game) : xml(robust::WriteGame(dir, game)) {
        ok = !xml.empty() && getcwd(previous, sizeof previous) && chdir(dir.c_str()) == 0;
        SetLogStream(&log);
    }
    ~GameFolder() {
        SetLogStream(nullptr);
        if (ok && chdir(previous) != 0)
            ADD_FAILURE() << "cannot go back to " << previous;
    }
    std::string dir = robust::GameDir();
    std::string xml;
    char previous[4096];
    bool ok = false;
    std::ostringstream log;
};

TEST(GameTime, RunsTakingTurnsKeepTheirOwnClocks) {
    const GameFolder folder(TickingGame());
    ASSERT_TRUE(folder.ok);
    const std::string& xml = folder.xml;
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
}

// What a run of DrawingGame gave: the numbers drawn, frame by frame, its fallbacks, its trace, its live objects
// at the end and its log.
struct Drawn {
    std::vector<double> draws;
    long fallbacks = 0;
    std::string trace;
    std::vector<std::string> live;
    std::string log;
};

void ExpectSame(const Drawn& got, const Drawn& alone, const char* which) {
    EXPECT_EQ(got.draws, alone.draws) << which;
    EXPECT_EQ(got.fallbacks, alone.fallbacks) << which;
    EXPECT_EQ(got.trace, alone.trace) << which;
    EXPECT_EQ(got.live, alone.live) << which;
    EXPECT_EQ(got.log, alone.log) << which;
}

// A run of DrawingGame with its own seed and log; `watched`: with a fallback watcher and a trace too.
struct DrawingRun {
    DrawingRun(const std::string& xml, uint32_t seed, bool watched) : trace(std::tmpfile()), recorder(trace) {
        PlayOptions options;
        options.seed = seed;
        options.log = &log;
        if (watched) {
            options.fallbacks = &fallbacks;
            options.trace = &recorder;
        }
        options.afterIteration = [this, watched](const PlaySnapshot& s) {
            if (!s.scene.variables.valeurs.empty())
                result.draws.push_back(s.scene.variables.valeurs[0]);
            if (watched)
                recorder.EndFrame(s);
        };
        player = std::make_unique<Player>(xml, 1.0 / 60, options);
    }
    ~DrawingRun() { std::fclose(trace); }
    const Drawn& Result() {
        result.fallbacks = fallbacks.Count();
        result.live = player->run->Snapshot().run->tracer.Names();
        result.log = log.str();
        std::rewind(trace);
        result.trace.clear();
        for (int c; (c = std::fgetc(trace)) != EOF;)
            result.trace += static_cast<char>(c);
        return result;
    }
    std::FILE* trace;
    TraceRecorder recorder;
    FallbackWatcher fallbacks;
    std::ostringstream log;
    Drawn result;
    std::unique_ptr<Player> player;
};

TEST(RunContext, RunsTakingTurnsDrawReportAndTraceOnlyIntoTheirOwnContext) {
    const GameFolder folder(DrawingGame());
    ASSERT_TRUE(folder.ok);
    const std::string& xml = folder.xml;
    // What plays no run draws from the process's generator, which the runs leave alone.
    SeedRng(5);
    const uint32_t processDraw = Rng()();
    SeedRng(5);
    const long processTraced = static_cast<long>(RunTracer().Count());

    const int frames = 30;
    DrawingRun aloneA(xml, 7, true), aloneB(xml, 8, false);
    TakeTurns({aloneA.player.get()}, frames);
    TakeTurns({aloneB.player.get()}, frames);
    const Drawn a = aloneA.Result(), b = aloneB.Result();
    ASSERT_EQ(a.draws.size(), static_cast<size_t>(frames));
    EXPECT_NE(a.draws, b.draws);
    EXPECT_EQ(a.fallbacks, frames);
    EXPECT_EQ(b.fallbacks, 0);
    EXPECT_NE(a.trace.find("\"Create\""), std::string::npos) << a.trace;
    EXPECT_EQ(b.trace, "");
    // The run's own game and scene variables, made when the run was, are registered with its tracer.
    EXPECT_EQ(a.live, (std::vector<std::string>{"Game", "Liste de variable"}));
    EXPECT_EQ(a.log.rfind("Ludovant - ", 0), 0u) << a.log; // the banner

    DrawingRun turnA(xml, 7, true), turnB(xml, 8, false);
    TakeTurns({turnA.player.get(), turnB.player.get()}, frames);
    ExpectSame(turnA.Result(), a, "the watched run");
    ExpectSame(turnB.Result(), b, "the other run");

    EXPECT_EQ(Rng()(), processDraw);
    EXPECT_EQ(static_cast<long>(RunTracer().Count()), processTraced);
    EXPECT_EQ(ActiveFallbackWatcher(), nullptr);
    EXPECT_EQ(folder.log.str(), ""); // every line went to a run's own log
}

// What a run's audio held after each iteration.
struct Heard {
    int scene;
    uint64_t bytes; // held against the run's sound budget
    size_t playingOn;
    AudioBackend backend;
    bool operator==(const Heard& o) const {
        return scene == o.scene && bytes == o.bytes && playingOn == o.playingOn && backend == o.backend;
    }
};

std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << "{scene " << h.scene << ", " << h.bytes << " bytes, " << h.playingOn << " playing on, "
               << (h.backend == AudioBackend::Silent ? "silent" : "device") << "}";
}

struct SoundRun {
    SoundRun(const std::string& xml, double dt, AudioBackend backend) {
        PlayOptions options;
        options.log = &log;
        options.audio = backend;
        options.afterIteration = [this](const PlaySnapshot& s) {
            const RunAudio& audio = *s.run->audio;
            heard.push_back({s.sceneIndex, audio.BytesHeld(), audio.PlayingOn(), audio.Backend()});
        };
        player = std::make_unique<Player>(xml, dt, options);
    }
    std::ostringstream log;
    std::vector<Heard> heard;
    std::unique_ptr<Player> player;
};

// A silent run whose channel sound plays on after its scene has changed, beside a run on the device three times
// faster that replaces its own channel sound over and over: alone or taking turns, each holds only its own
// sounds against its own budget, keeps its own sound playing on for its own time, and keeps its backend.
TEST(RunContext, RunsTakingTurnsPlayTheirOwnSoundsWithinTheirOwnBudgets) {
    Game changing = robust::OneSceneGame(
        {}, {},
        {MakeEvent("AND", {C{"DepartScene", {}}}, {A{"PlaySoundCanal", {"half.wav", "0"}}, A{"ResetTimer", {"t"}}}),
         MakeEvent("AND", {C{"Timer", {"0.2", "t"}}}, {A{"Scene", {"Fin"}}})});
    Scene end = changing.scenes[0];
    end.nom = end.titre = "Fin";
    end.events = {MakeEvent("AND", {C{"DepartScene", {}}}, {A{"PlaySoundCanal", {"long.wav", "1"}}})};
    changing.scenes.push_back(end);
    const GameFolder folder(changing);
    ASSERT_TRUE(folder.ok);
    soundtest::WriteWav(folder.dir + "/half.wav", soundtest::Tone(0.5));
    soundtest::WriteWav(folder.dir + "/long.wav", soundtest::Tone(3));
    const std::string replacing = robust::WriteGame(
        folder.dir,
        robust::OneSceneGame({}, {},
                             {MakeEvent("AND", {C{"Timer", {"0.3", "t"}}},
                                        {A{"PlaySoundCanal", {"long.wav", "0"}}, A{"ResetTimer", {"t"}}})}),
        "replacing.xml");

    const int frames = 60;
    SoundRun aloneA(folder.xml, 1.0 / 60, AudioBackend::Silent), aloneB(replacing, 1.0 / 20, AudioBackend::Device);
    TakeTurns({aloneA.player.get()}, frames);
    TakeTurns({aloneB.player.get()}, frames);
    const std::vector<Heard>& a = aloneA.heard;
    ASSERT_EQ(a.size(), static_cast<size_t>(frames));
    // The half-second sound plays on in the second scene beside its own, and is let go once it has ended.
    const Heard first = a.front(), last = a.back();
    const auto changed = std::find_if(a.begin(), a.end(), [](const Heard& h) { return h.scene == 1; });
    const auto both =
        std::max_element(a.begin(), a.end(), [](const Heard& x, const Heard& y) { return x.bytes < y.bytes; });
    ASSERT_NE(changed, a.end());
    EXPECT_EQ(first.playingOn, 0u);
    EXPECT_EQ(changed->playingOn, 1u);
    EXPECT_EQ(both->playingOn, 1u);
    EXPECT_EQ(last.playingOn, 0u);
    EXPECT_EQ(last.bytes, both->bytes - first.bytes); // the half-second sound gave its share back
    EXPECT_EQ(last.backend, AudioBackend::Silent);
    EXPECT_GT(aloneB.heard.back().bytes, 0u);
    EXPECT_EQ(aloneB.heard.back().playingOn, 0u); // a sound replaced on its channel is stopped, not played on

    SoundRun turnA(folder.xml, 1.0 / 60, AudioBackend::Silent), turnB(replacing, 1.0 / 20, AudioBackend::Device);
    TakeTurns({turnA.player.get(), turnB.player.get()}, frames);
    EXPECT_EQ(turnA.heard, a);
    EXPECT_EQ(turnB.heard, aloneB.heard);
    EXPECT_EQ(turnA.log.str(), aloneA.log.str());
    EXPECT_EQ(turnB.log.str(), aloneB.log.str());
    EXPECT_EQ(CurrentAudio().BytesHeld(), 0u);
    EXPECT_EQ(CurrentAudio().PlayingOn(), 0u);
}
} // namespace
