// The player on real machines rather than in the test harness's kind world: no audio device (OpenAL configured
// with no driver at all), no display, Ctrl+C and SIGTERM from the console, and real time in a real window while
// a big image loads.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/sfml/SfmlWindow.h"
#include "robustness/RobustnessSupport.h"
#include "support/Process.h"
#include "support/XWindows.h"

namespace {

using evtest::A;
using evtest::MakeEvent;

const std::string kDemo = LUDOVANT_SOURCE_DIR "/examples/demo";
const std::string kNoAudioLine = "Son : aucun périphérique audio ne s'ouvre ; le jeu se joue sans le son.\n";

// The demo's own play: start, hold Right into the enemies (sounds, the music), then Escape.
const char* kDemoScript = "5 mouse move 320 290\n10 mouse down Left\n14 mouse up Left\n"
                          "30 key down Right\n90 key up Right\n130 key down Escape\n";

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A game that plays until it is closed. Its window's size is its own among the tests that share the suite's X
// display: the window tests find their window by its size, and must not take another test's for theirs.
constexpr int kEndlessW = 304, kEndlessH = 228;
constexpr int kBesideW = 288, kBesideH = 216;
std::string EndlessGameDir(int width = kEndlessW, int height = kEndlessH) {
    const std::string dir = robust::GameDir();
    Game game = robust::OneSceneGame({robust::Kind("Rien")}, {robust::Placed("Rien", 0, 0)}, {});
    game.windowW = width;
    game.windowH = height;
    robust::WriteGame(dir, game);
    return dir;
}

// The demo played headless for 300 frames with its script, in a process of its own.
struct DemoRun {
    ProcessResult process;
    std::string dump;
};

DemoRun PlayDemo(const std::string& tmp, const std::map<std::string, std::string>& env, int i) {
    WriteWholeFile(tmp + "/input.txt", kDemoScript);
    const std::string dump = tmp + "/state" + std::to_string(i) + ".json";
    DemoRun run;
    run.process = RunProcess({LUDOVANT_TOOL, "run", kDemo, "--input", tmp + "/input.txt", "--no-render", "--frames",
                              "300", "--dump-state", dump},
                             tmp, env, 60);
    run.dump = ReadWholeFile(dump);
    return run;
}

// OpenAL configured with `conf` (a configuration file's text) and nothing from the environment.
std::map<std::string, std::string> OpenAlConfigured(const std::string& tmp, const std::string& conf) {
    WriteWholeFile(tmp + "/openal.conf", conf);
    return {{"-ALSOFT_DRIVERS", ""}, {"ALSOFT_CONF", tmp + "/openal.conf"}};
}

TEST(MachineWithoutAudio, DemoPlaysTheSameSilentlyInEveryProcess) {
    const std::string tmp = MakeTempDir();
    const DemoRun device = PlayDemo(tmp, {{"ALSOFT_DRIVERS", "null"}}, 0);
    ASSERT_EQ(device.process.status, 0) << device.process.out << device.process.err;
    EXPECT_EQ(Count(device.process.out, "Son : "), 0u);
    ASSERT_NE(device.dump.find("\"frame\""), std::string::npos);

    // A configuration naming no driver: no device can open, as on a machine without a sound card.
    const auto noDevice = OpenAlConfigured(tmp, "[general]\ndrivers = none\n");
    const int kRuns = 20; // each a separate process: the failures this guards against were one run in thirty
    for (int i = 1; i <= kRuns; ++i) {
        const DemoRun run = PlayDemo(tmp, noDevice, i);
        const ProcessResult& r = run.process;
        ASSERT_FALSE(r.timedOut) << "run " << i;
        ASSERT_EQ(r.signal, 0) << "run " << i << " was killed by signal " << r.signal << "\n" << r.err;
        ASSERT_EQ(r.status, 0) << "run " << i << "\n" << r.out << r.err;
        EXPECT_EQ(Count(r.out, kNoAudioLine), 1u) << r.out;
        EXPECT_EQ(r.err, "") << "run " << i;
        ASSERT_EQ(run.dump, device.dump) << "run " << i << ": silent play differs from play on the device";
    }
}

TEST(MachineWithoutAudio, DeviceLostAtTheStartOfPlay) {
    const std::string tmp = MakeTempDir();
    const DemoRun silent = PlayDemo(tmp, OpenAlConfigured(tmp, "[general]\ndrivers = none\n"), 0);
    // The wave driver writing into a full disk: the device opens, then is lost at its first write.
    const DemoRun lost =
        PlayDemo(tmp, OpenAlConfigured(tmp, "[general]\ndrivers = wave\n[wave]\nfile = /dev/full\n"), 1);
    const ProcessResult& r = lost.process;
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.signal, 0) << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Count(r.out, "Son : "), 0u) << "the device did open";
    EXPECT_LE(Count(r.err, "\n"), 4u) << r.err;
    EXPECT_EQ(lost.dump, silent.dump);
}

TEST(MachineWithoutDisplay, ProgramsThatDrawSayItInOneLineAndExit1) {
    const std::string dir = EndlessGameDir();
    const std::string player = LUDOVANT_PLAYER, tool = LUDOVANT_TOOL;
    struct Case {
        std::vector<std::string> argv;
        std::string display; // empty: DISPLAY unset
        int status;
        std::string line; // the whole of standard error
    };
    const Case cases[] = {
        {{player},
         "",
         1,
         "ludovant : aucun écran ne peut être ouvert (la variable DISPLAY n'est pas définie) ; le jeu a besoin d'un "
         "écran pour se jouer.\n"},
        {{player},
         ":4242",
         1,
         "ludovant : aucun écran ne peut être ouvert (l'écran \":4242\" ne répond pas) ; le jeu a besoin d'un écran "
         "pour se jouer.\n"},
        {{tool, "run", dir, "--xml", dir + "/game.xml", "--frames", "3"},
         "",
         1,
         "ludovant-tool run: no display could be opened (DISPLAY is not set); --no-render plays without one\n"},
        {{tool, "run", dir, "--xml", dir + "/game.xml", "--frames", "3", "--no-render"}, "", 0, ""},
        {{tool, "play", dir + "/game.xml", "--frames", "3"},
         "",
         1,
         "ludovant-tool play: no display could be opened (DISPLAY is not set); the game plays in a window\n"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> env = {{"LUDOVANT_DEV_GAME", dir + "/game.xml"}};
        if (c.display.empty())
            env["-DISPLAY"] = "";
        else
            env["DISPLAY"] = c.display;
        const ProcessResult r = RunProcess(c.argv, dir, env, 30);
        EXPECT_EQ(r.signal, 0) << c.argv.back() << " " << c.display << ": " << r.err;
        EXPECT_EQ(r.status, c.status) << c.argv.back() << " " << c.display << ": " << r.err;
        EXPECT_EQ(r.err, c.line) << c.argv.back() << " " << c.display;
    }
}

// The report that ends every run, complete.
void ExpectCompleteReport(const std::string& out) {
    const size_t report = out.find("\nRapport de mémoire\n------------------\n");
    ASSERT_NE(report, std::string::npos) << out;
    EXPECT_EQ(out.compare(out.size() - 21, 21, "\n------------------\n\n"), 0) << out.substr(report);
}

TEST(ConsoleSignals, EndThePlayerWindowLikeACloseRequest) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = EndlessGameDir();
    for (const auto& [sig, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 0}}) {
        WindowWatch watch;
        watch.wantWidth = kEndlessW;
        watch.wantHeight = kEndlessH;
        watch.signal = sig;
        const ProcessResult r =
            RunProcess({LUDOVANT_PLAYER}, dir, {{"LUDOVANT_DEV_GAME", dir + "/game.xml"}}, 60, WatchAndClose, &watch);
        ASSERT_TRUE(watch.closeSent) << "the game window was never seen";
        ASSERT_FALSE(r.timedOut) << "signal " << sig << " did not end the player";
        EXPECT_EQ(r.signal, 0) << "killed by signal " << sig;
        EXPECT_EQ(r.status, status) << "signal " << sig << "\n" << r.err;
        ExpectCompleteReport(r.out);
    }
}

// A player started from another folder (a double click on an exported game, a shortcut) plays the game packed
// beside its program when the working directory holds none.
TEST(PlayerStartedElsewhere, PlaysTheGameBesideItsProgram) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = EndlessGameDir(kBesideW, kBesideH);
    ASSERT_EQ(RunProcess({LUDOVANT_TOOL, "pack", dir + "/game.xml", "-o", dir + "/gam.elv"}, dir).status, 0);
    std::filesystem::remove(dir + "/game.xml");
    std::filesystem::copy_file(LUDOVANT_PLAYER, dir + "/ludovant");
    WindowWatch watch;
    watch.wantWidth = kBesideW;
    watch.wantHeight = kBesideH;
    watch.signal = SIGTERM;
    const ProcessResult r = RunProcess({dir + "/ludovant"}, MakeTempDir(), {}, 60, WatchAndClose, &watch);
    ASSERT_TRUE(watch.closeSent) << "the game window was never seen\n" << r.out;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("introuvable"), std::string::npos) << r.out;
}

// Sends SIGINT once the child has its handler in place (as shown in /proc: before that, during start-up, the
// signal would end it as it ends any program) and a few frames have run.
void InterruptOnceItPlays(int pid, void*) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        unsigned long long caught = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0)
                caught = std::stoull(line.substr(7), nullptr, 16);
        if (caught & (1ull << (SIGINT - 1)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGINT);
}

TEST(ConsoleSignals, InterruptAHeadlessRunAndStillGetItsState) {
    const std::string dir = EndlessGameDir();
    // No frame limit: only the interruption ends this run.
    const ProcessResult r = RunProcess(
        {LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--no-render", "--dump-state", dir + "/state.json"},
        dir, {}, 30, InterruptOnceItPlays);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 130) << r.err;
    ExpectCompleteReport(r.out);
    const std::string dump = ReadWholeFile(dir + "/state.json");
    EXPECT_NE(dump.find("\"quit\": true"), std::string::npos) << dump.substr(0, 200);
}

// The real window, with the moments of its creation and of each display, and the time each frame spent in its
// draw calls (where an image's texture is made the first time it is drawn), all seen from outside.
class TimedWindow : public SfmlWindow {
public:
    void Create(unsigned width, unsigned height, const std::string& title) override {
        SfmlWindow::Create(width, height, title);
        displays.assign(1, Now());
        drawing.clear();
        drawingNow_ = 0;
    }
    void Draw(const Sprite& sprite) override {
        const double start = Now();
        SfmlWindow::Draw(sprite);
        drawingNow_ += Now() - start;
    }
    void Display() override {
        SfmlWindow::Display();
        displays.push_back(Now());
        drawing.push_back(drawingNow_);
        drawingNow_ = 0;
    }
    std::vector<double> displays; // the last creation, then every display since
    std::vector<double> drawing;  // per frame since the creation, seconds spent in sprite draw calls

private:
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    double drawingNow_ = 0;
};

// An object pushed at 60 px/s every frame beside a big image to load: in a real window and on the real clock,
// the first frame moves nothing and each later one by the time the one before it lasted, never by the loading
// time.
TEST(RealWindow, FirstFramesMoveByFrameTimeOnly) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    const std::string dir = robust::GameDir();
    sf::Image big; // 27 MB of pixels once decoded
    big.create(2600, 2600, sf::Color(40, 90, 160));
    ASSERT_TRUE(big.saveToFile(dir + "/big.bmp"));
    Object background = robust::Kind("Fond", "grand");
    Game game = robust::OneSceneGame({background, robust::Kind("Mobile")},
                                     {robust::Placed("Fond", 0, 0), robust::Placed("Mobile", 10, 100)},
                                     {MakeEvent("AND", {}, {A{"AddForceXY", {"Mobile", "60", "0", "0"}}})});
    game.fichiersImages = {"big.bmp"};
    game.nomsImages = {"grand"};
    const std::string xml = robust::WriteGame(dir, game);
    ASSERT_FALSE(xml.empty());

    std::vector<double> xs, displays, drawing;
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ostringstream log;
    SetLogStream(&log);
    {
        TimedWindow window;
        PlayOptions options;
        options.xmlGameFile = xml;
        options.maxIterations = 8;
        options.afterIteration = [&xs](const PlaySnapshot& s) {
            for (const Object& o : s.scene.objects)
                if (o.nom == "Mobile")
                    xs.push_back(o.x);
        };
        EXPECT_EQ(PlayGame(window, options), 0);
        displays = window.displays;
        drawing = window.drawing;
    }
    SetLogStream(nullptr);
    ASSERT_EQ(chdir(previous), 0);

    ASSERT_EQ(xs.size(), 8u) << log.str();
    ASSERT_EQ(displays.size(), 9u);
    std::string moves;
    for (size_t i = 0; i < xs.size(); ++i)
        moves += " " + std::to_string(xs[i] - (i ? xs[i - 1] : 10.0));
    EXPECT_EQ(xs[0], 10.0) << "frame 1 moved:" << moves;
    ASSERT_EQ(drawing.size(), 8u);
    for (size_t i = 1; i < xs.size(); ++i) {
        // Frame i+1 moves by the time frame i lasted, from the display before it (the creation, for frame 1),
        // less the time its draw calls spent: that is where the big image's texture is made, in frame 1, and
        // making it takes far longer than the half pixel allowed (some 160 ms, 10 px, on an idle machine). The
        // bound holds on a busy machine too, where every frame lasts longer.
        const double lasted = displays[i] - displays[i - 1];
        EXPECT_LE(xs[i] - xs[i - 1], 60 * (lasted - drawing[i - 1]) + 0.5)
            << "frame " << i + 1 << " moved by more than frame " << i << " lasted (" << lasted << " s) outside its "
            << "draw calls (" << drawing[i - 1] << " s):" << moves;
    }
    EXPECT_GT(xs.back(), 10.0) << "nothing moved:" << moves;
    std::printf("first frames moved by (px):%s; frame 1 spent %.3f s in draw calls\n", moves.c_str(), drawing[0]);
}

} // namespace
