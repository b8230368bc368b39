#!/usr/bin/env python3
"""The crowd of bench_crowd in headless Chromium: the exported game (the web player, every frame drawn) against a
plain hand-written WebGL page drawing the same sprites from one buffer in one draw call a frame
(bench/web/plain-crowd.html), for the crowd still and moving, spread over a world 16 times the window or all in
view. The two sides are measured interleaved, one fresh browser a measurement, the side going first alternating
from block to block; the figures printed are medians over the blocks, with the load average at the start and
the end.

The game's time a frame: two headless runs of the page (index.html?frames=N&render=1), of 20 and of 20 + FRAMES
frames, each played within one animation frame of the page; the difference of the two runs' times, from the
start of that animation frame to the end of the run (its last picture read back), divided by FRAMES. Loading,
the first frame (which makes the textures) and the end of the run (state dump, picture read back) cancel out.
The plain page does the same in itself.

The floor, the plain page sending only the sprites that touch the view (the least any page does for the same
picture: the fill of the visible sprites), is measured in the same blocks.

    bench/web_crowd.py [blocks] [frames] [cases]     (defaults 5, 200 and world-still,view-still,world-moving,
                                                      view-moving)

Needs build/release/bench_crowd (cmake --preset release; cmake --build --preset release --target bench_crowd),
Chromium and the web build (scripts/install-web-deps; scripts/export-web builds the web player on first use)."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import web_player_test as web  # noqa: E402  (its server and headless Chromium)

# Frames run by the web player in one animation frame of a headless run: the game's runs must fit in one.
HEADLESS_BATCH = 500
WARM_FRAMES = 20

# Records when the animation frame that runs the game's frames starts, and when the run's end (state dump, last
# picture read back) is over.
TIMING_HOOK = """
(function () {
  var bench = window.__bench = {frameStart: 0, end: 0};
  var request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return request(function (t) { bench.frameStart = performance.now(); return callback(t); });
  };
  var finished;
  Object.defineProperty(window, 'ludovantFinished', {configurable: true,
    get: function () {
      return function (state, status) { var r = finished(state, status); bench.end = performance.now(); return r; };
    },
    set: function (f) { finished = f; }});
})();
"""


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def page_value(url, work, expression, done, hook=None):
    """The value of `expression` once `done` is true, in a fresh browser (with `hook` run before the page's
    scripts)."""
    page = web.Page("about:blank", work)
    try:
        if hook:
            page.send("Page.enable", {}, page.session)
            page.send("Page.addScriptToEvaluateOnNewDocument", {"source": hook}, page.session)
        page.send("Page.navigate", {"url": url}, page.session)
        page.wait_for(done, "finish")
        return page.evaluate(expression)
    finally:
        page.close()


def game_run_ms(base, work, frames):
    url = base + "index.html?frames=%d&dt=0.0166666667&render=1" % frames
    done = "document.title == 'ludovant-done' || document.title == 'ludovant-failed'"
    value = page_value(url, work, "document.title == 'ludovant-done' ? __bench.end - __bench.frameStart : null",
                       done, TIMING_HOOK)
    if value is None:
        sys.exit("the exported crowd failed in the page (Chromium's log: %s)" % os.path.join(work, "chromium.log"))
    return value


def game_frame_ms(base, work, frames):
    few = game_run_ms(base, work, WARM_FRAMES)
    many = game_run_ms(base, work, WARM_FRAMES + frames)
    return (many - few) / frames


def plain_frame_ms(base, work, case, moving, frames, cull=0):
    url = base + "plain/plain-crowd.html?case=%s&moving=%d&frames=%d&cull=%d" % (case, moving, frames, cull)
    return float(page_value(url, work, "document.getElementById('result').textContent", "document.title == 'done'"))


def main():
    blocks = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    if WARM_FRAMES + frames > HEADLESS_BATCH:
        sys.exit("at most %d frames: the game's run must fit in one animation frame" % (HEADLESS_BATCH - WARM_FRAMES))
    bench_crowd = os.path.join(ROOT, "build", "release", "bench_crowd")
    if not os.access(bench_crowd, os.X_OK):
        sys.exit("build/release/bench_crowd is missing: cmake --preset release && "
                 "cmake --build --preset release --target bench_crowd")
    work = tempfile.mkdtemp(prefix="web-crowd-")
    site = os.path.join(work, "site")
    names = {"world-still": ("world", 0), "view-still": ("view", 0), "world-moving": ("world", 1),
             "view-moving": ("view", 1)}
    chosen = sys.argv[3].split(",") if len(sys.argv) > 3 else list(names)
    if any(c not in names for c in chosen):
        sys.exit("cases are among %s" % ",".join(names))
    cases = [names[c] for c in chosen]
    try:
        os.makedirs(os.path.join(site, "plain"))
        shutil.copy(os.path.join(ROOT, "bench", "web", "plain-crowd.html"), os.path.join(site, "plain"))
        for case, moving in cases:
            game = os.path.join(work, "game-%s-%d" % (case, moving))
            os.makedirs(game)
            subprocess.run([bench_crowd, "game", game, case, "moving" if moving else "still"], check=True,
                           stderr=subprocess.DEVNULL)
            subprocess.run([os.path.join(ROOT, "scripts", "export-web"), "--xml", os.path.join(game, "game.xml"),
                            os.path.join(site, "%s-%d" % (case, moving))], check=True, stdout=subprocess.DEVNULL)
        print("load average at start: %.2f; %d blocks of %d frames each side" % (load_average(), blocks, frames))
        # One server for the whole benchmark (the test's server stops after a few minutes).
        web.SERVE_SECONDS = 4 * 3600
        with web.Server(site) as server:
            base = "http://127.0.0.1:%d/" % server.port
            for case, moving in cases:
                ours, plain, floor, ratios, overFloor = [], [], [], [], []
                for k in range(blocks):
                    for side in ((0, 1, 2) if k % 2 == 0 else (2, 1, 0)):
                        if side == 0:
                            ours.append(game_frame_ms(base + "%s-%d/" % (case, moving), work, frames))
                        elif side == 1:
                            plain.append(plain_frame_ms(base, work, case, moving, frames))
                        else:
                            floor.append(plain_frame_ms(base, work, case, moving, frames, cull=1))
                    ratios.append(ours[-1] / plain[-1])
                    overFloor.append(ours[-1] / floor[-1])
                what = "10,000 sprites, %s, %s" % (
                    "world 2560x1920, 640x480 view at (0,0)" if case == "world" else "all inside the 640x480 view",
                    "moving" if moving else "still, every frame drawn")
                print("%s: Ludovant %.3f ms/frame, plain WebGL one buffer %.3f ms/frame, ratio %.2f (median)"
                      % (what, statistics.median(ours), statistics.median(plain), statistics.median(ratios)),
                      flush=True)
                print("    floor (plain WebGL sending only the sprites in view) %.3f ms/frame, plain / floor %.2f, "
                      "Ludovant / floor %.2f (medians)" % (statistics.median(floor),
                                                           statistics.median(plain) / statistics.median(floor),
                                                           statistics.median(overFloor)), flush=True)
        print("load average at end: %.2f" % load_average())
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
