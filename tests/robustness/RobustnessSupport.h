// Helpers of the bad-input tests: small games written with the game file writer into a fresh directory that
// holds the default images, and headless play of such a game in this process (the steps of
// `ludovant-tool run --no-render`), with what the end of the run looked like.
#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "events/EventTestSupport.h"
#include "model/Game.h"
#include "model/OpenSaveGame.h"
#include "motion/Son.h"
#include "platform/sfml/OffscreenWindow.h"
#include "run/FrameLoop.h"
#include "base/Log.h"
#include "base/RunContext.h"
#include "scene/SceneIG.h"
#include "support/Process.h"

namespace robust {

// A directory with the default images the loader needs.
inline std::string GameDir() {
    const std::string dir = MakeTempDir();
    const std::string fixtures = std::string(LUDOVANT_FIXTURES) + "/scene/";
    WriteWholeFile(dir + "/Vide.png", ReadWholeFile(fixtures + "Vide.png"));
    WriteWholeFile(dir + "/vide.png", ReadWholeFile(fixtures + "vide.png"));
    return dir;
}

// An object kind shown by one image name (empty: the default image).
inline Object Kind(const std::string& nom, const std::string& image = "") {
    Object o;
    o.nom = nom;
    Animation a(8);
    a.images = {image};
    a.tempsEntre = {0.1f};
    a.boucle = {true};
    o.animations = {a};
    return o;
}

inline Position Placed(const std::string& nom, float x, float y) {
    Position p;
    p.nom = nom;
    p.x = x;
    p.y = y;
    return p;
}

// A one-scene game of 320 x 240.
inline Game OneSceneGame(const std::vector<Object>& kinds, const std::vector<Position>& placed,
                         const std::vector<Event>& events) {
    Game g;
    g.nom = "Robustesse";
    g.windowW = 320;
    g.windowH = 240;
    Scene s;
    s.nom = "Jeu";
    s.titre = "Jeu";
    s.objets = kinds;
    s.positions = placed;
    s.events = events;
    g.scenes = {s};
    return g;
}

inline std::string WriteGame(const std::string& dir, const Game& game, const std::string& name = "game.xml") {
    const std::string path = dir + "/" + name;
    OpenSaveGame writer(path, game, false);
    if (!writer.Save())
        return "";
    return path;
}

// What a headless run left behind, read from the live scene once the loop has ended.
struct RunEnd {
    int status = -1;
    long iterations = 0;
    bool ended = false;
    size_t objects = 0;
    size_t mostForces = 0;  // the longest force list of a live object
    size_t totalForces = 0; // forces of every live object
    size_t texts = 0, timers = 0, sceneVariables = 0, objectVariables = 0, sounds = 0, musics = 0;
    size_t reports = 0; // error reports kept by the live scene
    size_t traced = 0;  // live objects of the tracer at the end of the run
    size_t orphans = 0; // sounds and musics left playing by a scene
    std::string log;
};

// Plays the XML game `xml` from `dir` for `frames` iterations of `dt` seconds, drawing nothing, as
// `ludovant-tool run --no-render --xml` does.
inline RunEnd PlayHeadless(const std::string& dir, const std::string& xml, long frames, double dt,
                           std::vector<ScriptEvent> script = {}) {
    RunEnd end;
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(dir.c_str()) != 0)
        return end;
    std::ostringstream log;
    SetLogStream(&log);
    {
        OffscreenWindow window(false, dt, std::move(script));
        PlayOptions options;
        options.seed = 1;
        options.maxIterations = frames;
        options.xmlGameFile = xml;
        options.frameTime = [dt](long) { return dt; };
        options.atEnd = [&end](const PlaySnapshot& s) {
            end.iterations = s.iterations;
            end.ended = s.ended;
            end.objects = s.scene.objects.size();
            for (const Object& o : s.scene.objects) {
                end.mostForces = std::max(end.mostForces, o.forces.size());
                end.totalForces += o.forces.size();
                end.objectVariables += o.variables.noms.size();
            }
            end.texts = s.scene.texts.size();
            end.timers = s.scene.timers.size();
            end.sceneVariables = s.scene.variables.noms.size();
            end.sounds = s.scene.sounds.size();
            end.musics = s.scene.musics.size();
            end.reports = s.scene.data.errorReport.messages.size();
            end.traced = RunTracer().Count();
            end.orphans = OrphanCount();
        };
        end.status = PlayGame(window, options);
    }
    SetLogStream(nullptr);
    end.log = log.str();
    if (chdir(previous) != 0)
        end.status = -1;
    return end;
}

// The peak resident memory of a child process, read from /proc while it runs (pass WatchPeak and a PeakWatch
// to RunProcess). Readings start once the child has become `program`, so the forked copy of the test itself is
// not counted.
struct PeakWatch {
    std::string program; // the name the kernel shows for the child once it runs
    size_t peakKb = 0;
};

inline void WatchPeak(int pid, void* user) {
    PeakWatch& watch = *static_cast<PeakWatch*>(user);
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        if (!in)
            return;
        bool running = true, isProgram = false;
        size_t hwm = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Name:", 0) == 0)
                isProgram = line.find(watch.program.substr(0, 15)) != std::string::npos;
            else if (line.rfind("State:", 0) == 0)
                running = line.find('Z') == std::string::npos && line.find('X') == std::string::npos;
            else if (line.rfind("VmHWM:", 0) == 0)
                hwm = std::stoul(line.substr(6));
        }
        if (isProgram && hwm > watch.peakKb)
            watch.peakKb = hwm;
        if (!running)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace robust
