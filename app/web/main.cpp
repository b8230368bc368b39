// The web player: the page's entry point. The page has written the exported game into /game (its XML as
// game.xml, every file it names beside it) and the default font into /ludovant. Without arguments the game plays
// in real time on the canvas, one iteration of the frame loop per animation frame of the browser. With
// --frames N (and --dt, --seed, --input, --render) it plays headless on virtual time exactly as
// `ludovant-tool run --no-render` does, then hands the state dump to the page. While the game plays live, the
// page is told the keys each scene reads (for its on-screen controls), holds keys for those controls and can ask
// for the state dump at any time. The page keeps the game in the browser's storage (a snapshot of the run taken
// between two frames, ludovant_keep) and can start the next visit from it (--resume).
#include <emscripten.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "model/Game.h"
#include "platform/Audio.h"
#include "platform/InputScript.h"
#include "platform/Keys.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebWindow.h"
#include "run/Controls.h"
#include "run/FrameLoop.h"
#include "run/Recording.h"
#include "run/Startup.h"
#include "run/StateDump.h"

namespace {
const char kGameDir[] = "/game";
const char kGameFile[] = "/game/game.xml";
const char kFontFile[] = "/ludovant/DejaVuSans.ttf";
const char kKeptFile[] = "/ludovant/kept.snapshot";
// Iterations run per animation frame in a headless run: fast, and the page stays responsive.
constexpr int kHeadlessBatch = 500;

// clang-format off
EM_JS(void, ludovant_finished, (const char* state, int status), {
    if (window.ludovantFinished)
        window.ludovantFinished(state ? UTF8ToString(state) : null, status);
});
// clang-format on

// clang-format off
EM_JS(void, ludovant_failed, (const char* message), {
    if (window.ludovantFailed)
        window.ludovantFailed(UTF8ToString(message));
});
// clang-format on

// clang-format off
EM_JS(void, ludovant_resume_refused, (const char* why), {
    if (window.ludovantResumeRefused)
        window.ludovantResumeRefused(UTF8ToString(why));
});
// clang-format on

// clang-format off
EM_JS(void, ludovant_scene_keys, (const char* names), {
    if (window.ludovantSceneKeys)
        window.ludovantSceneKeys(JSON.parse(UTF8ToString(names)));
});
// clang-format on

// clang-format off
EM_JS(void, ludovant_print_lines, (const char* text, int length), {
    var lines = UTF8ToString(text, length).split('\n');
    for (var i = 0; i < lines.length; ++i)
        out(lines[i]);
});
// clang-format on

// Standard output for the page: each line written goes to the page's print, as the runtime's terminal would send
// it, but handed over in whole chunks of lines, not a byte at a time (the log of a game that places ten thousand
// objects is a megabyte). A line not yet ended stays until it is.
class PagePrintBuffer : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c != traits_type::eof())
            pending_.push_back(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<size_t>(n));
        if (pending_.size() >= kChunk)
            Send();
        return n;
    }
    int sync() override {
        Send();
        return 0;
    }

private:
    static constexpr size_t kChunk = 1 << 16;
    void Send() {
        const size_t end = pending_.rfind('\n');
        if (end == std::string::npos)
            return;
        // The terminal drops NUL bytes; the text handed over ends at none.
        pending_.erase(std::remove(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(end), '\0'),
                       pending_.begin() + static_cast<std::ptrdiff_t>(end));
        const size_t lineEnd = pending_.rfind('\n');
        ludovant_print_lines(pending_.data(), static_cast<int>(lineEnd));
        pending_.erase(0, lineEnd + 1);
    }
    std::string pending_;
};

struct Run {
    std::unique_ptr<WebWindow> window;
    std::unique_ptr<GameRun> run;
    std::string dump;
    bool headless = false;
    std::function<double(long)> frameTime; // what each frame lasts, from iteration 0 (the loading window)
    long iterations = 0;
    Recording replay; // --replay: the recording played back
    std::unique_ptr<ReplayCheck> check;
    RecordingWriter recorder; // --record: the live session, written as it is played
    bool finished = false;
    int keysScene = -1; // the scene whose keys the page was last told
};
Run* g_run = nullptr;

// Tells the page the on-screen controls of the scene (the keys its conditions test, or those the controls file
// chooses), when the scene is not the one it was last told of.
void TellSceneKeys(const PlaySnapshot& snapshot) {
    if (snapshot.sceneIndex == g_run->keysScene)
        return;
    g_run->keysScene = snapshot.sceneIndex;
    const std::string json =
        TouchControlsJson(SceneTouchControls(snapshot.game, snapshot.sceneIndex, g_run->run->Controls()));
    ludovant_scene_keys(json.c_str());
}

// What a replay says at its end, as ludovant-tool run --replay does; true when it matched.
bool SayReplay() {
    const long frames = static_cast<long>(g_run->replay.frames.size());
    if (!g_run->check->Difference().empty())
        std::cout << g_run->check->Difference() << "\n";
    else if (g_run->iterations < frames)
        std::cout << "replay differs from the recording at frame " << g_run->iterations + 1
                  << ": the game ended there, the recording goes on to frame " << frames << "\n";
    else
        std::cout << "replay matches all " << frames << " frames\n";
    return g_run->check->Difference().empty() && g_run->iterations >= frames;
}

void Finish() {
    emscripten_cancel_main_loop();
    g_run->finished = true;
    int status = g_run->run->Finish();
    if (g_run->check && !SayReplay() && status == 0)
        status = 1;
    g_run->recorder.Close();
    std::cout.flush();
    ludovant_finished(g_run->headless ? g_run->dump.c_str() : nullptr, status);
}

bool StepOnce() {
    return g_run->run->Step(g_run->frameTime(++g_run->iterations));
}

void LiveFrame() {
    if (!StepOnce())
        Finish();
}

void HeadlessFrames() {
    for (int i = 0; i < kHeadlessBatch; ++i) {
        if (!StepOnce()) {
            Finish();
            return;
        }
    }
}

int Fail(const std::string& message) {
    std::cerr << message << std::endl;
    ludovant_failed(message.c_str());
    return 1;
}

bool ReadFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    content = ss.str();
    return true;
}
} // namespace

// Called by the page (window.ludovant).
extern "C" {
// The state dump of the game being played (the final one once it has ended); null before it has started.
EMSCRIPTEN_KEEPALIVE const char* ludovant_state() {
    if (!g_run || !g_run->run)
        return nullptr;
    if (!g_run->finished)
        g_run->dump = StateDumpJson(g_run->run->Snapshot(), g_run->window->LastFrameTexts());
    return g_run->dump.c_str();
}

// Writes a snapshot of the run to /ludovant/kept.snapshot, for the page to keep; 0 when no game has started or
// it could not be written. Called between two frames.
EMSCRIPTEN_KEEPALIVE int ludovant_keep() {
    if (!g_run || !g_run->run)
        return 0;
    std::ofstream out(kKeptFile, std::ios::binary | std::ios::trunc);
    out << g_run->run->SnapshotText();
    return out.good() ? 1 : 0;
}

// An on-screen control pressed (down) or let go: holds the game key of that name.
EMSCRIPTEN_KEEPALIVE void ludovant_hold_key(const char* name, int down) {
    if (!g_run || !g_run->window || !name)
        return;
    ResumeWebAudio();
    g_run->window->HoldKey(KeyFromName(name), down != 0);
}
}

int main(int argc, char** argv) {
    static PagePrintBuffer print;
    std::cout.rdbuf(&print);
    long frames = 0;
    double dt = 1.0 / 60.0;
    unsigned long seed = 0;
    bool seedGiven = false, headless = false;
    int render = -1; // drawn unless headless, as ludovant-tool run --no-render
    std::string inputPath, replayPath, recordPath, resumePath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        char* end = nullptr;
        if (option == "--frames") {
            frames = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || frames < 1)
                return Fail("frames: a whole number of iterations, at least 1, is needed (got '" + value + "')");
            headless = true;
        } else if (option == "--dt") {
            dt = std::strtod(value.c_str(), &end);
            if (*end != '\0' || !(dt >= 0) || dt > 3600)
                return Fail("dt: a number of seconds between 0 and 3600 is needed (got '" + value + "')");
        } else if (option == "--seed") {
            seed = std::strtoul(value.c_str(), &end, 10);
            if (*end != '\0' || value.empty() || value[0] == '-' || seed > 0xFFFFFFFFul)
                return Fail("seed: a whole number from 0 to 4294967295 is needed (got '" + value + "')");
            seedGiven = true;
        } else if (option == "--input") {
            inputPath = value;
        } else if (option == "--replay") {
            replayPath = value;
            headless = true;
        } else if (option == "--resume") {
            resumePath = value;
        } else if (option == "--record") {
            recordPath = value;
        } else if (option == "--render") {
            render = value != "0" ? 1 : 0;
        }
    }

    std::vector<ScriptEvent> script;
    if (!inputPath.empty()) {
        std::string text, error;
        if (!ReadFile(inputPath, text))
            return Fail("input: the input script could not be read");
        if (!ParseInputScript(text, script, error))
            return Fail("input: " + error);
    }
    g_run = new Run;
    if (!replayPath.empty()) {
        std::string text, error;
        if (!ReadFile(replayPath, text))
            return Fail("replay: the recording could not be read");
        if (ParseRecording(text, g_run->replay, error) && g_run->replay.frames.empty())
            error = "it holds no frame";
        if (!error.empty())
            return Fail("replay: " + error);
        script = g_run->replay.input;
        seed = g_run->replay.seed;
        seedGiven = true;
    }
    if (!recordPath.empty()) {
        std::string error;
        if (!g_run->recorder.Open(recordPath, error))
            return Fail("record: " + error);
    }
    if (chdir(kGameDir) != 0)
        return Fail("The exported game is missing from the page (no /game folder).");

    // Headless runs draw their random numbers from --seed (1 by default, as ludovant-tool run); the live game
    // from the clock, as the desktop player.
    const uint32_t drawnSeed =
        static_cast<uint32_t>(headless || seedGiven ? (seedGiven ? seed : 1) : emscripten_get_now() * 1000);

    WebWindow::Options options;
    options.render = render < 0 ? !headless : render == 1;
    options.scripted = headless;
    options.frameStep = dt;
    options.script = std::move(script);
    options.fontFile = kFontFile;
    // Headless runs play on the silent backend, timed on virtual time; the live game on the browser's audio,
    // silent when the browser gives none.
    const bool silent = headless || !OpenWebAudio();

    g_run->headless = headless;
    g_run->window = std::make_unique<WebWindow>(std::move(options));
    if (!g_run->window->CanDraw())
        return Fail("This browser gives the page no WebGL: the game cannot be drawn.");
    PlayOptions play;
    play.seed = drawnSeed;
    play.audio = silent ? AudioBackend::Silent : AudioBackend::Device;
    play.maxIterations = frames;
    play.xmlGameFile = kGameFile;
    WebWindow* window = g_run->window.get();
    if (!headless)
        play.afterIteration = TellSceneKeys;
    play.atEnd = [window](const PlaySnapshot& snapshot) {
        g_run->dump = StateDumpJson(snapshot, window->LastFrameTexts());
    };
    // Headless runs play on virtual time: every frame, the loading window's included, lasts exactly --dt; a
    // replay's frames last their recorded times; the live game's what the page measured.
    if (headless)
        play.frameTime = [dt](long) { return dt; };
    else
        play.frameTime = [window](long iteration) { return iteration == 0 ? 0.0 : window->GetFrameTime(); };
    if (!replayPath.empty()) {
        ReplayRun(play, g_run->replay);
        g_run->check = std::make_unique<ReplayCheck>(g_run->replay);
        play.afterIteration = [](const PlaySnapshot& snapshot) {
            if (g_run->check->Difference().empty())
                g_run->check->EndFrame(snapshot);
        };
    }
    if (!resumePath.empty()) {
        if (!ReadFile(resumePath, play.resume) || play.resume.empty())
            play.resume = "-"; // refused as not a snapshot, as a damaged one is
        play.resumeRefused = [](const std::string& why) {
            std::cout << "the kept game is refused: " << why << "; the game starts anew" << std::endl;
            ludovant_resume_refused(why.c_str());
        };
    }
    if (g_run->recorder.IsOpen())
        RecordRun(play, g_run->recorder, drawnSeed, play.frameTime(0));
    g_run->frameTime = play.frameTime;
    // A live page has no log to read: the reader's own words go on the page.
    std::string unreadable;
    play.noGame = [&unreadable](const NoGame& why) {
        unreadable = why.xmlGameError;
        while (!unreadable.empty() && unreadable.back() == '.')
            unreadable.pop_back();
    };
    g_run->run = std::make_unique<GameRun>(*g_run->window, play);
    if (!g_run->run->Start(g_run->frameTime(0)))
        return Fail("The game cannot start: its game.xml cannot be read (" +
                    (unreadable.empty() ? std::string("no reason given") : unreadable) +
                    "). Export the game again; ludovant-tool check says where it goes wrong.");
    if (!headless)
        TellSceneKeys(g_run->run->Snapshot());
    emscripten_set_main_loop(headless ? HeadlessFrames : LiveFrame, 0, false);
    return 0;
}
