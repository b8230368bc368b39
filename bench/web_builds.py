#!/usr/bin/env python3
"""Web players built in several ways against each other, on bench_crowd's game (the game's time a frame, as
bench/web_crowd.py measures it): each build folder's ludovant.js and ludovant.wasm put into the same exported
crowd, the builds measured interleaved, one fresh browser a measurement, the order turned round from block to
block. Prints each build's WebAssembly size and its median time a frame, with the load average at the start and
the end.

    bench/web_builds.py BLOCKS FRAMES BUILD_DIR...    (e.g. 7 200 build/web build/web-small)

Needs build/release/bench_crowd, Chromium and the builds (scripts/export-web, scripts/export-web --small)."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import web_crowd  # noqa: E402  (its timing of the game's frames, its server and browser through tests/web)

CASES = [("world", 1), ("view", 0)]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    blocks, frames, builds = int(sys.argv[1]), int(sys.argv[2]), [os.path.abspath(b) for b in sys.argv[3:]]
    bench_crowd = os.path.join(ROOT, "build", "release", "bench_crowd")
    if not os.access(bench_crowd, os.X_OK):
        sys.exit("build/release/bench_crowd is missing: cmake --preset release && "
                 "cmake --build --preset release --target bench_crowd")
    work = tempfile.mkdtemp(prefix="web-builds-")
    site = os.path.join(work, "site")
    try:
        for case, moving in CASES:
            game = os.path.join(work, "game-%s-%d" % (case, moving))
            os.makedirs(game)
            subprocess.run([bench_crowd, "game", game, case, "moving" if moving else "still"], check=True,
                           stderr=subprocess.DEVNULL)
            exported = os.path.join(work, "exported-%s-%d" % (case, moving))
            subprocess.run([os.path.join(ROOT, "scripts", "export-web"), "--xml", os.path.join(game, "game.xml"),
                            exported], check=True, stdout=subprocess.DEVNULL)
            for number, build in enumerate(builds):
                folder = os.path.join(site, "%s-%d-%d" % (case, moving, number))
                shutil.copytree(exported, folder)
                for name in ("ludovant.js", "ludovant.wasm"):
                    shutil.copy(os.path.join(build, name), folder)
        for build in builds:
            print("%s: %d bytes of WebAssembly, %d of JavaScript" % (
                build, os.path.getsize(os.path.join(build, "ludovant.wasm")),
                os.path.getsize(os.path.join(build, "ludovant.js"))))
        print("load average at start: %.2f; %d blocks of %d frames" % (web_crowd.load_average(), blocks, frames))
        web_crowd.web.SERVE_SECONDS = 4 * 3600
        with web_crowd.web.Server(site) as server:
            base = "http://127.0.0.1:%d/" % server.port
            for case, moving in CASES:
                times = [[] for _ in builds]
                for k in range(blocks):
                    order = range(len(builds)) if k % 2 == 0 else reversed(range(len(builds)))
                    for number in order:
                        times[number].append(web_crowd.game_frame_ms(
                            base + "%s-%d-%d/" % (case, moving, number), work, frames))
                print("10,000 sprites, %s: " % ("moving in a 2560x1920 world" if moving else "still, all in view") +
                      "; ".join("%s %.3f ms/frame" % (os.path.basename(b), statistics.median(t))
                                for b, t in zip(builds, times)), flush=True)
        print("load average at end: %.2f" % web_crowd.load_average())
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
