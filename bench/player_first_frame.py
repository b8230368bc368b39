#!/usr/bin/env python3
"""How long the windowed player takes to show the first frame of the 10,000-object crowd game (bench_crowd game DIR
view first-frame: the still crowd all in view, quitting once its first frame is shown), against LÖVE drawing the
same picture from one SpriteBatch (bench/love-crowd). Each program runs on its own Xvfb screen (llvmpipe), and the
time is from just before the process is started to the moment the screen shows the frame: bench/first_frame_watch.c
watches the pixels Xvfb keeps in a file (-fbdir) until most of the 640x480 window is the tile's orange. The end of
the process and its CPU time are printed too. The sides run in turn, one run each a block, the side going first
changing from block to block; the figures are medians over the blocks, with the load average at the start and the
end, and each player's ratio to LÖVE.

    bench/player_first_frame.py [--blocks N] [--one] PLAYER [PLAYER...]

PLAYER is a ludovant program (e.g. build/release/ludovant and another build's, to compare them); --one also times
each player on the same game with one placement (what the window and the process cost without the crowd). Needs
build/release/bench_crowd, Xvfb, a C compiler, and LÖVE (`love`) for its side (left out when missing)."""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREEN_W, SCREEN_H = 800, 600
TILE = (200, 80, 40)
BACKGROUND = (125, 125, 125)
# The window is 640x480: a grid point every 4 pixels gives 19,200 points in it, nearly all orange in the crowd's
# frame, nearly all the scene's grey with one placement.
MIN_POINTS = 15000


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


class Screen:
    """An Xvfb screen whose pixels are kept in a file."""

    def __init__(self, work):
        self.dir = os.path.join(work, "fb")
        os.mkdir(self.dir)
        for number in range(140, 200):
            if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
                break
        self.display = ":%d" % number
        self.process = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                                         "-fbdir", self.dir, "-br", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.file = os.path.join(self.dir, "Xvfb_screen0")
        for _ in range(100):
            if os.path.exists(self.file) and os.path.exists("/tmp/.X11-unix/X%d" % number):
                return
            time.sleep(0.05)
        raise SystemExit("Xvfb did not start")

    def close(self):
        self.process.terminate()
        self.process.wait()


def one_placement(crowd_xml, out_dir):
    """The crowd game with only its first placement."""
    shutil.copytree(os.path.dirname(crowd_xml), out_dir)
    with open(crowd_xml, encoding="latin-1") as f:
        text = f.read()
    positions = re.search(r"<Positions>(.*?)</Positions>", text, re.S)
    first = re.search(r"<Objet [^>]*/>", positions.group(1))
    text = text[:positions.start(1)] + "\n" + first.group(0) + "\n" + text[positions.end(1):]
    with open(os.path.join(out_dir, "game.xml"), "w", encoding="latin-1") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--blocks", type=int, default=11)
    parser.add_argument("--one", action="store_true")
    parser.add_argument("players", nargs="+")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="player-first-frame-")
    screen = None
    try:
        watch = os.path.join(work, "first_frame_watch")
        subprocess.run(["cc", "-O2", "-o", watch, os.path.join(ROOT, "bench", "first_frame_watch.c")], check=True)
        game = os.path.join(work, "crowd")
        os.mkdir(game)
        subprocess.run([os.path.join(ROOT, "build", "release", "bench_crowd"), "game", game, "view", "first-frame"],
                       check=True)
        sides = []
        for player in args.players:
            sides.append((player, TILE, [os.path.abspath(player), "--no-error-window", game]))
        if args.one:
            one = os.path.join(work, "one")
            one_placement(os.path.join(game, "game.xml"), one)
            for player in args.players:
                sides.append((player + " (one placement)", BACKGROUND,
                              [os.path.abspath(player), "--no-error-window", one]))
        love = shutil.which("love")
        if love:
            sides.append(("LÖVE", TILE, [love, os.path.join(ROOT, "bench", "love-crowd")]))
        screen = Screen(work)
        env = dict(os.environ, DISPLAY=screen.display, ALSOFT_DRIVERS="null")
        print("load average at start: %.2f" % load_average())
        times = {name: [] for name, _, _ in sides}
        for block in range(args.blocks):
            order = sides[block % len(sides):] + sides[:block % len(sides)]
            for name, colour, command in order:
                out = subprocess.run([watch, screen.file, str(SCREEN_W), str(SCREEN_H)] + [str(c) for c in colour] +
                                     [str(MIN_POINTS), "--"] + command, env=env, cwd=work, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, universal_newlines=True)
                first, end, cpu = (float(v) for v in out.stdout.split()[-3:])
                if first < 0:
                    raise SystemExit("%s showed no first frame (status %d)" % (name, out.returncode))
                times[name].append((first, end, cpu))
                time.sleep(0.1)  # the screen back to black
        print("load average at end: %.2f" % load_average())
        reference = statistics.median(t[0] for t in times["LÖVE"]) if love else None
        for name, _, _ in sides:
            first = statistics.median(t[0] for t in times[name])
            line = "%s: first frame %.1f ms, end %.1f ms, CPU %.1f ms" % (
                name, first, statistics.median(t[1] for t in times[name]), statistics.median(t[2] for t in times[name]))
            if reference and name != "LÖVE":
                line += "; %.2fx LÖVE's first frame" % (first / reference)
            print(line)
    finally:
        if screen:
            screen.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
