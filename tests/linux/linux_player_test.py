"""The Linux export: the demo's folder, and its player run in a bare Debian system (build/linux-root, made by
scripts/install-linux-deps: no developer package, only the client libraries a desktop has) against the native
player, on an X display of its own.

    linux_player_test.py export OUT           export examples/demo to OUT (scripts/export-linux --tar)
    linux_player_test.py export-missing WORK  export a game naming missing files: refused, each file reported;
                                              with --allow-missing, warnings and the folder
    linux_player_test.py bare OUT WORK        the exported player in the bare system, from another folder: no
                                              library missing, the title as the native one, a click, Escape

The native tool is $LUDOVANT_TOOL. The bare system is entered with chroot in a mount namespace of its own
(unshare), so the folders lent to it (OUT, WORK, /proc) are unmounted when the player ends, whatever happens."""
import os
import re
import stat
import subprocess
import sys
import tarfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "web"))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "windows"))
from web_player_test import DEMO, ROOT, export_missing, native_title, read_png  # noqa: E402
from windows_player_test import (Display, allowed_missing, played_problems, title_click_escape,  # noqa: E402
                                 wait_for_window)

BARE = os.path.join(ROOT, "build", "linux-root")
# The demo's player in the exported folder, named after the game.
DEMO_PROGRAM = "Démo Ludovant"
# Libraries a desktop has, which the folder must not carry (a newer system's own must be used).
SYSTEM = re.compile(r"^(lib(c|m|dl|pthread|rt|stdc\+\+|gcc_s|z|expat|GL|GLX|GLdispatch|asound)\.so|libX|libxcb)")
# The letters a game's texts can show, which the exported font must hold, and no more.
LATIN1 = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
# Where the bare system sees the exported folder and the work folder.
GAME_INSIDE = "/mnt/game"
WORK_INSIDE = "/mnt/work"
# How long the player may take to show its window.
WINDOW_SECONDS = 30


def font_letters(path):
    """The characters a TrueType font maps to glyphs (fontTools, from python3-fonttools)."""
    debian = "/usr/lib/python3/dist-packages"
    if debian not in sys.path:
        sys.path.append(debian)
    from fontTools.ttLib import TTFont
    return set(TTFont(path).getBestCmap())


def export(out):
    started = time.monotonic()
    result = subprocess.run([os.path.join(ROOT, "scripts", "export-linux"), DEMO, out, "--tar"])
    if result.returncode != 0:
        sys.exit("scripts/export-linux failed")
    problems = []
    expected = [DEMO_PROGRAM, "gam.elv", "DejaVuSans.ttf", DEMO_PROGRAM + ".png", DEMO_PROGRAM + ".desktop",
                "Vide.png", "vide.png", "images/bouton.png", "sons/clic.wav", "lib/libsfml-graphics.so.2.5"]
    problems += ["%s is missing from the folder" % name for name in expected
                 if not os.path.isfile(os.path.join(out, name))]
    program = os.path.join(out, DEMO_PROGRAM)
    if os.path.isfile(program) and not os.stat(program).st_mode & stat.S_IXUSR:
        problems.append("the player cannot be run (no execute permission)")
    dynamic = subprocess.run(["readelf", "-d", program], stdout=subprocess.PIPE, text=True).stdout
    if "(RPATH)" not in dynamic or "[$ORIGIN/lib]" not in dynamic:
        problems.append("the player does not look for its libraries in lib/ beside it (RPATH $ORIGIN/lib):\n" +
                        "\n".join(l for l in dynamic.splitlines() if "PATH" in l))
    carried = sorted(os.listdir(os.path.join(out, "lib"))) if os.path.isdir(os.path.join(out, "lib")) else []
    problems += ["lib/ carries %s, which the system must provide" % n for n in carried if SYSTEM.match(n)]
    if os.path.isfile(os.path.join(out, DEMO_PROGRAM + ".png")):
        width, height, _ = read_png(os.path.join(out, DEMO_PROGRAM + ".png"))
        if (width, height) != (256, 256):
            problems.append("the icon is %dx%d, not 256x256" % (width, height))
    if os.path.isfile(os.path.join(out, DEMO_PROGRAM + ".desktop")):
        entry = open(os.path.join(out, DEMO_PROGRAM + ".desktop"), encoding="utf-8").read()
        for line in ("[Desktop Entry]", "Type=Application", "Name=" + DEMO_PROGRAM, "Icon=" + DEMO_PROGRAM, " %k"):
            if line not in entry:
                problems.append("the .desktop file lacks %r:\n%s" % (line, entry))
    font = os.path.join(out, "DejaVuSans.ttf")
    if os.path.isfile(font):
        letters = sorted(font_letters(font))
        if letters != LATIN1:
            problems.append("the font shows %d letters, not ISO-8859-1's 191 (beyond them: %s; lacking: %s)" % (
                len(letters), sorted(set(letters) - set(LATIN1))[:10], sorted(set(LATIN1) - set(letters))[:10]))
    with tarfile.open(out + ".tar.gz") as tar:
        members = {m.name: m for m in tar.getmembers()}
    top = os.path.basename(out)
    problems += ["%s is missing from the archive" % name for name in expected if top + "/" + name not in members]
    archived = members.get(top + "/" + DEMO_PROGRAM)
    if archived is not None and not archived.mode & stat.S_IXUSR:
        problems.append("the archive's player cannot be run (no execute permission)")
    if problems:
        sys.exit("the exported folder is not complete:\n  " + "\n  ".join(problems))
    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(out) for n in names)
    print("exported examples/demo in %.1f s: %.1f MB, lib/ carries %s" %
          (time.monotonic() - started, size / 1e6, ", ".join(carried)))


def bare_system():
    """Makes the bare system when it is not there yet (once: it stays in build/linux-root)."""
    started = time.monotonic()
    if subprocess.run([os.path.join(ROOT, "scripts", "install-linux-deps")]).returncode != 0:
        sys.exit("scripts/install-linux-deps could not make the bare system")
    print("bare system ready in %.1f s" % (time.monotonic() - started))


def inside(out, work, command, **popen):
    """Starts `command` (a shell command line) in the bare system, with OUT at GAME_INSIDE and WORK at WORK_INSIDE,
    an empty environment but for the display and the pictures folder, and WORK_INSIDE as working folder."""
    for folder in (GAME_INSIDE, WORK_INSIDE):
        os.makedirs(BARE + folder, exist_ok=True)
    environment = "HOME=%s XDG_PICTURES_DIR=%s/shots PATH=/usr/bin:/bin DISPLAY=%s" % (
        WORK_INSIDE, WORK_INSIDE, popen.pop("display", ""))
    script = ('mount --bind "$1" "$4%s" && mount --bind "$2" "$4%s" && mount -t proc proc "$4/proc" && '
              'exec chroot "$4" env -i %s sh -c "cd %s && $3"' % (GAME_INSIDE, WORK_INSIDE, environment, WORK_INSIDE))
    # As another user than root, in a user namespace of its own where it may mount and chroot. The player dies
    # with the unshare process that a test may kill.
    user = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    return subprocess.Popen(["unshare"] + user + ["--mount", "--propagation", "private", "--pid", "--fork",
                                                  "--kill-child", "sh", "-c", script, "sh", out, work, command, BARE],
                            **popen)


def screenshot_locator(work):
    """How the file that the log's screenshot line names (inside the bare system, in WORK_INSIDE) is found here,
    in `work`."""
    def locate(line):
        path = line[line.index(WORK_INSIDE):line.rindex(".png") + 4]
        return os.path.join(work, os.path.relpath(path, WORK_INSIDE))
    return locate


def libraries_inside(out, work):
    """ldd of the player in the bare system: the libraries it found, and where."""
    result = inside(out, work, 'ldd "%s/%s"' % (GAME_INSIDE, DEMO_PROGRAM), stdout=subprocess.PIPE,
                    stderr=subprocess.STDOUT)
    text = result.communicate(timeout=60)[0].decode("utf-8", "replace")
    if result.returncode != 0:
        sys.exit("ldd in the bare system failed (exit status %d):\n%s" % (result.returncode, text))
    return text


def bare(out, work):
    """The exported player in the bare system, started from another folder: every library found (those a desktop
    may lack in its lib/), its F12 screenshot of the title like the native one, a held click on the button starts
    the game, Escape quits with status 0, and the missing audio device is said once."""
    bare_system()
    problems = []
    found = libraries_inside(out, work)
    print("libraries of the player in the bare system:\n" + found)
    for line in found.splitlines():
        if "not found" in line:
            problems.append("missing in the bare system: " + line.strip())
        elif "=>" in line and not SYSTEM.match(line.split()[0]) and GAME_INSIDE + "/lib/" not in line:
            problems.append("taken from the system instead of lib/: " + line.strip())
    if problems:
        sys.exit("the exported player's libraries in the bare system:\n  " + "\n  ".join(problems))
    native_png, state = native_title(work)
    log_path = os.path.join(work, "player.log")
    with Display(work) as display, open(log_path, "wb") as log:
        game = inside(out, work, 'exec "%s/%s"' % (GAME_INSIDE, DEMO_PROGRAM), display=display.name,
                      stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        try:
            wait_for_window(display.name, game, WINDOW_SECONDS, log_path)
            title, game_shot, status = title_click_escape(display.name, game, log_path, work, "linux",
                                                          screenshot_locator(work))
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
    log = open(log_path, "rb").read().decode("utf-8", "replace")
    problems = played_problems(native_png, state, log, status, title, game_shot, work, "linux")
    if "Fontconfig" in log or "Failed to" in log:
        problems.append("the player complains of a missing file or library:\n" +
                        "\n".join(l for l in log.splitlines() if "Fontconfig" in l or "Failed to" in l))
    if problems:
        sys.exit("the exported player in the bare system:\n  " + "\n  ".join(problems) + "\nlog: " + log_path)
    print("exported player in the bare system, started from another folder: every library found, title as the "
          "native one, clicked into the game, quit with Escape (status 0), no audio device said once")


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("export", "export-missing", "bare"):
        sys.exit(__doc__)
    first = os.path.abspath(sys.argv[2])
    if sys.argv[1] == "export":
        export(first)
    elif sys.argv[1] == "export-missing":
        os.makedirs(first, exist_ok=True)
        export_missing(first, "export-linux", ["--tar"])
        allowed_missing(first, "export-linux", "Manque")
    else:
        work = os.path.abspath(sys.argv[3])
        os.makedirs(work, exist_ok=True)
        bare(first, work)


if __name__ == "__main__":
    main()
