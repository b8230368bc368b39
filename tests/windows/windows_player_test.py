"""The Windows programs under Wine against the Linux ones: the exported demo's folder, the state after a scripted
headless run, and the exported player played by a person's mouse and keys on an X display of its own.

    windows_player_test.py export OUT           export examples/demo to OUT (scripts/export-windows --zip)
    windows_player_test.py export-write-fault WORK  export-windows onto /dev/full and a full file system: one line,
                                                status 1
    windows_player_test.py export-missing WORK  export a game naming missing files: refused, each file reported
    windows_player_test.py state WORK           ludovant-tool.exe run's state dump against the native run's
    windows_player_test.py frame WORK           ludovant-tool.exe run's picture of the title against the native one
    windows_player_test.py flac WORK            FLAC sounds decoded as on Linux
    windows_player_test.py player OUT WORK      the exported player from another folder: title, click, Escape
    windows_player_test.py sound OUT WORK       the exported player with an audio device: its music plays
    windows_player_test.py nogame OUT WORK      the exported player without its gam.elv, or with a damaged one:
                                                a message box says why; Enter closes it

The native tool is $LUDOVANT_TOOL. Wine runs in a prefix of its own, build/wine, with crash dialogs off."""
import array
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "web"))
from web_player_test import (DEMO, FRAMES, GROUND, ROOT, SCRIPT, SEED, TITLE_BACKGROUND, TITLE_FRAMES,  # noqa: E402
                             compare_states, export_missing, native_title, read_png, title_differs, tool)

WINDOWS_BUILD = os.path.join(ROOT, "build", "windows")
# A quarter of a second of a 440 Hz tone, in FLAC.
FLAC_FIXTURE = os.path.join(ROOT, "tests", "fixtures", "sounds", "bip.flac")
# The demo's player in the exported folder, named after the game.
DEMO_PROGRAM = "Démo Ludovant.exe"
# System DLLs every Windows has: the only ones the player may import.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll",
               "opengl32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll", "bcrypt.dll",
               "cfgmgr32.dll"}
# How long the player may take to show its window (Wine's first start in a new prefix takes about 10 s).
WINDOW_SECONDS = 90
# How long the player may take to show the title, or the game after the click.
SHOW_SECONDS = 20
# The title's turning star: its image's size, and how far a turned corner reaches beyond it.
STAR_SIZE = 48
STAR_MARGIN = 12
# Samples above silence that prove the title's music played (a quarter of a second of stereo at 44.1 kHz).
HEARD_SAMPLES = 22050
# The log line of a machine without an audio device.
NO_AUDIO = "Son : aucun périphérique audio ne s'ouvre ; le jeu se joue sans le son."


def wine_env(**extra):
    """Wine's prefix is made on its first start, with the user's folders (Pictures...) linked into HOME: a home
    of its own keeps the screenshots of these tests out of the real one."""
    home = os.path.join(ROOT, "build", "wine-home")
    os.makedirs(os.path.join(home, "Pictures"), exist_ok=True)
    env = dict(os.environ, WINEPREFIX=os.path.join(ROOT, "build", "wine"), HOME=home, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d", **extra)
    env.pop("WINEARCH", None)
    return env


def windows_tool():
    """Builds ludovant-tool.exe when needed (the libraries are there once the demo was exported)."""
    result = subprocess.run(["cmake", "--build", "--preset", "windows", "--target", "ludovant-tool", "-j2"],
                            cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit("building ludovant-tool.exe failed:\n" + result.stdout[-4000:])
    return os.path.join(WINDOWS_BUILD, "ludovant-tool.exe")


def export(out):
    started = time.monotonic()
    shutil.rmtree(out, ignore_errors=True)
    result = subprocess.run([os.path.join(ROOT, "scripts", "export-windows"), DEMO, out, "--zip"])
    if result.returncode != 0:
        sys.exit("scripts/export-windows failed")
    problems = []
    expected = [DEMO_PROGRAM, "gam.elv", "DejaVuSans.ttf", "Vide.png", "vide.png", "images/bouton.png",
                "sons/clic.wav"]
    problems += ["%s is missing from the folder" % name for name in expected
                 if not os.path.isfile(os.path.join(out, name))]
    dlls = [f for f in os.listdir(out) if f.lower().endswith(".dll")]
    if dlls:
        problems.append("DLLs beside the player: %s" % dlls)
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", os.path.join(out, DEMO_PROGRAM)],
                          stdout=subprocess.PIPE, text=True).stdout
    imported = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}
    if not imported or imported - SYSTEM_DLLS:
        problems.append("the player imports DLLs a Windows machine may not have: %s" % sorted(imported - SYSTEM_DLLS))
    with zipfile.ZipFile(out + ".zip") as z:
        names = set(z.namelist())
    top = os.path.basename(out)
    problems += ["%s is missing from the zip" % name for name in expected if top + "/" + name not in names]
    if problems:
        sys.exit("the exported folder is not complete:\n  " + "\n  ".join(problems))
    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(out) for n in names)
    print("exported examples/demo in %.1f s: %.1f MB, the player imports %s" %
          (time.monotonic() - started, size / 1e6, ", ".join(sorted(imported))))


def allowed_missing(work, script="export-windows", program="Manque.exe"):
    """With --allow-missing, the game of export_missing is exported all the same (by `script`): every missing file
    said as a warning, the present one copied, the player (`program`) beside it."""
    out = os.path.join(work, "allowed")
    shutil.rmtree(out, ignore_errors=True)
    result = subprocess.run([os.path.join(ROOT, "scripts", script), "--xml",
                             os.path.join(work, "game", "game.xml"), out, "--allow-missing"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    problems = []
    if result.returncode != 0:
        problems.append("exit status %d, not 0" % result.returncode)
    warnings = [line for line in result.stderr.splitlines() if "warning:" in line and "--allow-missing" in line]
    if len(warnings) != 3:
        problems.append("%d warnings for the 3 missing files" % len(warnings))
    problems += ["%s is missing from the folder" % name for name in (program, "gam.elv", "images/present.png")
                 if not os.path.isfile(os.path.join(out, name))]
    if problems:
        sys.exit("export with --allow-missing:\n  " + "\n  ".join(problems) + "\n" + result.stderr)
    print("exported with --allow-missing: 3 warnings, the present file and the player written")


def state(work):
    script_path = os.path.join(work, "input.txt")
    with open(script_path, "w") as f:
        f.write(SCRIPT)
    common = ["--no-render", "--frames", str(FRAMES), "--dt", "0.0166666667", "--seed", str(SEED)]
    native = subprocess.run([tool(), "run", DEMO] + common + ["--input", script_path, "--dump-state", "-"],
                            stdout=subprocess.PIPE, text=True, env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if native.returncode != 0:
        sys.exit("the native run failed")
    native_state = json.loads(native.stdout[native.stdout.index("{\n"):])
    # Paths as a Windows user types them: the game folder and the script with backslashes.
    windows_dump = os.path.join(work, "windows-state.json")
    started = time.monotonic()
    with Display(work) as display:
        run = subprocess.run(["wine", windows_tool(), "run", "Z:" + DEMO.replace("/", "\\")] + common +
                             ["--input", "Z:" + script_path.replace("/", "\\"), "--dump-state", windows_dump],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                             env=wine_env(DISPLAY=display.name), timeout=600)
    if run.returncode != 0:
        sys.exit("ludovant-tool.exe run failed (exit status %d):\n%s" % (run.returncode, run.stderr[-4000:]))
    with open(windows_dump) as f:
        windows_state = json.load(f)
    with open(os.path.join(work, "native-state.json"), "w") as f:
        json.dump(native_state, f, indent=1)
    created = [o for o in native_state["objects"] if o["nom"] == "Ennemi" and o["y"] != 468]
    if native_state["scene"] != 1 or not created:
        sys.exit("the scripted run did not reach the game scene with enemies created at random places: the script no "
                 "longer fits the demo")
    problems = [p.replace("web", "windows") for p in compare_states(native_state, windows_state)]
    if problems:
        sys.exit("the Windows run's state differs from the native run's:\n  " + "\n  ".join(problems))
    print("same state after %d frames under Wine (%.1f s): scene %d, %d objects" %
          (FRAMES, time.monotonic() - started, windows_state["scene"], len(windows_state["objects"])))


def frame(work):
    """The headless run's picture of the title under Wine (the player's drawing code, offscreen) against the
    native one, frame for frame: only text edges may differ."""
    native_png, state = native_title(work)
    windows_png = os.path.join(work, "windows-title.png")
    with Display(work) as display:
        run = subprocess.run(["wine", windows_tool(), "run", DEMO, "--frames", str(TITLE_FRAMES), "--screenshot",
                              windows_png], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             stdin=subprocess.DEVNULL, env=wine_env(DISPLAY=display.name), timeout=600)
    if run.returncode != 0 or not os.path.isfile(windows_png):
        sys.exit("ludovant-tool.exe run took no screenshot (exit status %d):\n%s" % (run.returncode, run.stderr[-4000:]))
    if title_differs(native_png, state, windows_png, "Windows"):
        sys.exit("the Windows run's title frame differs from the native one")


def flac(work):
    """The Windows player decodes FLAC as the Linux one does: the demo with its click sound a FLAC file plays it
    without complaint, and a cut one is refused in the same words on both."""
    problems = []
    for case, cut in (("whole", False), ("cut", True)):
        game = os.path.join(work, case)
        shutil.rmtree(game, ignore_errors=True)
        shutil.copytree(DEMO, game, ignore=shutil.ignore_patterns("gam.elv"))
        data = open(FLAC_FIXTURE, "rb").read()
        with open(os.path.join(game, "sons", "clic.wav"), "wb") as f:
            f.write(data[:200] if cut else data)
        script_path = os.path.join(work, "input.txt")
        with open(script_path, "w") as f:
            f.write(SCRIPT)
        common = ["--no-render", "--frames", "40", "--input", script_path]
        native = subprocess.run([tool(), "run", game] + common, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                env=dict(os.environ, ALSOFT_DRIVERS="null")).stdout
        with Display(work) as display:
            windows = subprocess.run(["wine", windows_tool(), "run", game] + common, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     env=wine_env(DISPLAY=display.name), timeout=600).stdout

        def refusals(log):
            return [line.strip() for line in log.decode("utf-8", "replace").splitlines() if "Failed to" in line]

        if refusals(windows) != refusals(native):
            problems.append("%s FLAC: native says %r, Windows %r" % (case, refusals(native), refusals(windows)))
        if cut != bool(refusals(windows)):
            problems.append("%s FLAC: Windows says %r" % (case, refusals(windows)))
    if problems:
        sys.exit("FLAC sounds under Wine:\n  " + "\n  ".join(problems))
    print("FLAC sounds: a whole one played, a cut one refused as on Linux")


class Display:
    """A private Xvfb (its number read from -displayfd once it is ready), stopped on exit."""

    def __init__(self, work):
        self.log = open(os.path.join(work, "xvfb.log"), "w")
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                         "-nolisten", "tcp"], pass_fds=(write,), stdout=self.log, stderr=self.log)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            sys.exit("Xvfb did not start (log: %s)" % self.log.name)
        self.name = ":" + number

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        self.log.close()


def xdotool(display, *args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.strip()


def game_window(display):
    """The player's window: the largest visible one whose class Wine named after the program; "" when none."""
    best, area = "", 0
    for window in xdotool(display, "search", "--onlyvisible", "--classname", "ludovant").split():
        geometry = xdotool(display, "getwindowgeometry", window)
        size = [line.split(":")[1].strip() for line in geometry.splitlines() if "Geometry:" in line]
        if size and "x" in size[0]:
            w, h = (int(v) for v in size[0].split("x"))
            if w * h > area:
                best, area = window, w * h
    return best if area > 1 else ""


def player(out, work):
    """The exported player started from another folder: its F12 screenshot of the title equals the native one, a
    held click on the button starts the game, Escape quits with status 0, and the missing audio device is said
    once."""
    native_png, state = native_title(work)
    elsewhere = tempfile.mkdtemp(prefix="elsewhere-", dir=work)
    log_path = os.path.join(work, "player.log")
    with Display(work) as display, open(log_path, "wb") as log:
        env = wine_env(DISPLAY=display.name)
        game = subprocess.Popen(["wine", os.path.join(out, DEMO_PROGRAM)], cwd=elsewhere, env=env,
                                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.DEVNULL)
        try:
            wait_for_window(display.name, game, WINDOW_SECONDS, log_path)
            title, game_shot, status = title_click_escape(display.name, game, log_path, work, "windows")
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
    log = open(log_path, "rb").read().decode("utf-8", "replace").replace("\r\n", "\n")
    problems = played_problems(native_png, state, log, status, title, game_shot, work, "windows")
    if problems:
        sys.exit("the exported player under Wine:\n  " + "\n  ".join(problems) + "\nlog: " + log_path)
    print("exported player under Wine, started from another folder: title as the native one, clicked into the "
          "game, quit with Escape (status 0), no audio device said once")


def wait_for_window(display, game, seconds, log_path):
    """Waits for the player's window, for `seconds` at most; ends the test with the log's end when none shows."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and game.poll() is None:
        time.sleep(0.25)
        if game_window(display):
            return
    sys.exit("the player showed no window within %d s; its log (%s) ends:\n%s" % (
        seconds, log_path, open(log_path, "rb").read()[-2000:].decode("utf-8", "replace")))


def title_click_escape(display, game, log_path, work, prefix, locate=None):
    """The player's window shown: its title screen looked at with F12 (PREFIX-title.png in WORK, found by `locate`
    as take_screenshot does), a
    held click on the button, the game looked at (PREFIX-game.png), then Escape. The title's picture, the game's,
    and the exit status."""
    window = game_window(display)
    # Keys and buttons go through XTest, as a person's would (Wine ignores events sent to a window). The game is
    # looked at with F12 until it shows what is awaited, for a bounded time.
    xdotool(display, "windowfocus", window)
    title = screenshot_showing(display, log_path, work, prefix + "-title.png", TITLE_BACKGROUND, locate)
    # The button spans 220..420 x 260..320 in game pixels: held for a moment, as a person clicks. The window is
    # looked for again: the one first shown may have been replaced while the game started.
    window = game_window(display)
    xdotool(display, "mousemove", "--window", window, 320, 290)
    time.sleep(0.3)
    xdotool(display, "mousedown", 1)
    time.sleep(0.25)
    xdotool(display, "mouseup", 1)
    game_shot = screenshot_showing(display, log_path, work, prefix + "-game.png", GROUND, locate)
    xdotool(display, "key", "Escape")
    try:
        return title, game_shot, game.wait(timeout=30)
    except subprocess.TimeoutExpired:
        sys.exit("the player did not end after Escape")


def played_problems(native_png, state, log, status, title, game_shot, work, prefix):
    """What went wrong in title_click_escape's run, against the native run's title (`native_png`, `state`): the
    exit status, the missing audio device said other than once, the title unlike the native one (the turning star
    left out), the title or the game not shown."""
    problems = []
    if status != 0:
        problems.append("exit status %d after Escape, not 0" % status)
    if log.count(NO_AUDIO) != 1:
        problems.append("the log says %d times that no audio device opens, not once" % log.count(NO_AUDIO))
    # The title's star turns: in real time it is caught at another angle than in the native run's frame (the
    # headless frames are compared with it, in `frame`).
    skip = [(o["x"] - STAR_MARGIN, o["y"] - STAR_MARGIN, o["x"] + STAR_SIZE + STAR_MARGIN,
             o["y"] + STAR_SIZE + STAR_MARGIN) for o in state["objects"] if o["nom"] == "Etoile"]
    if title_differs(native_png, state, os.path.join(work, prefix + "-title.png"), prefix, skip):
        problems.append("the exported player's title screen differs from the native screenshot")
    if not title[3]:
        problems.append("the title screen was not drawn (colour %r at 100, 100)" % (colour_at(title, 100, 100),))
    if not game_shot[3]:
        problems.append("the click on the button did not start the game (colour %r at 100, 100)" %
                        (colour_at(game_shot, 100, 100),))
    return problems


def no_game(out, work):
    """The exported player alone in a folder, then beside a cut gam.elv: the system's message box says why under the
    title "Démo Ludovant cannot start", Enter closes it, the player exits with status 1 and its log's last line names
    the fault."""
    packed = open(os.path.join(out, "gam.elv"), "rb").read()
    cases = [("missing", None, "est introuvable (cherché dans"),
             ("cut", packed[:len(packed) // 2], "n'a pas pu être déchiffré : ")]
    problems = []
    for name, package, last_line in cases:
        folder = os.path.join(work, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy(os.path.join(out, DEMO_PROGRAM), folder)
        if package is not None:
            open(os.path.join(folder, "gam.elv"), "wb").write(package)
        log_path = os.path.join(work, name + ".log")
        with Display(work) as display, open(log_path, "wb") as log:
            game = subprocess.Popen(["wine", os.path.join(folder, DEMO_PROGRAM)], cwd=folder,
                                    env=wine_env(DISPLAY=display.name), stdin=subprocess.DEVNULL, stdout=log,
                                    stderr=subprocess.DEVNULL)
            try:
                box = ""
                deadline = time.monotonic() + WINDOW_SECONDS
                while not box and time.monotonic() < deadline and game.poll() is None:
                    time.sleep(0.5)
                    box = xdotool(display.name, "search", "--onlyvisible", "--name", "^Démo Ludovant cannot start$")
                if not box:
                    problems.append("%s: no message box within %d s (log: %s)" % (name, WINDOW_SECONDS, log_path))
                    continue
                xdotool(display.name, "windowfocus", box.split()[0])
                xdotool(display.name, "key", "Return")
                try:
                    status = game.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    problems.append("%s: the player did not end once Enter closed its message box" % name)
                    continue
            finally:
                if game.poll() is None:
                    game.kill()
                    game.wait()
        lines = open(log_path, "rb").read().decode("utf-8", "replace").replace("\r\n", "\n").splitlines()
        if status != 1:
            problems.append("%s: exit status %d, not 1" % (name, status))
        if not lines or not lines[-1].startswith("Chargement : Aucun jeu à jouer : ") or last_line not in lines[-1]:
            problems.append("%s: the log's last line is %r" % (name, lines[-1] if lines else ""))
    if problems:
        sys.exit("the exported player without a game, under Wine:\n  " + "\n  ".join(problems))
    print("exported player under Wine without a game or with a cut one: a message box said why, Enter closed it, "
          "status 1, the log's last line names the fault")


def sound(out, work):
    """The exported player with an audio device (SDL's disk output, which writes what the device plays to a file):
    the title's music really plays, and the log says nothing of a missing device."""
    raw = os.path.join(work, "sdlaudio.raw")
    if os.path.exists(raw):
        os.remove(raw)
    log_path = os.path.join(work, "player.log")
    heard = 0
    with Display(work) as display, open(log_path, "wb") as log:
        env = wine_env(DISPLAY=display.name, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
        game = subprocess.Popen(["wine", os.path.join(out, DEMO_PROGRAM)], cwd=work, env=env,
                                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + WINDOW_SECONDS
            while heard < HEARD_SAMPLES and time.monotonic() < deadline and game.poll() is None:
                time.sleep(0.5)
                if os.path.exists(raw):
                    samples = array.array("h", open(raw, "rb").read())
                    heard = sum(1 for v in samples if abs(v) > 64)
            window = game_window(display.name)
            if window:
                xdotool(display.name, "windowfocus", window)
                xdotool(display.name, "key", "Escape")
                game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
    log = open(log_path, "rb").read().decode("utf-8", "replace")
    if heard < HEARD_SAMPLES:
        sys.exit("the title's music was not heard on the audio device (%d samples above silence; log: %s)"
                 % (heard, log_path))
    if NO_AUDIO in log:
        sys.exit("the player says no audio device opened, though SDL's disk output did (log: %s)" % log_path)
    print("exported player under Wine with an audio device: the title's music played (%d samples)" % heard)


def colour_at(picture, x, y):
    return tuple(picture[2][y][4 * x:4 * x + 3])


def screenshot_showing(display, log_path, work, name, colour, locate=None):
    """Presses F12 until the player's screenshot (saved where the log says: the Pictures folder; found by `locate`,
    as take_screenshot does) shows `colour` where the title's background and the game's ground are, for
    SHOW_SECONDS at most. Width, height, rows of the last one, and whether it showed the colour."""
    deadline = time.monotonic() + SHOW_SECONDS
    while True:
        picture = take_screenshot(display, log_path, work, name, locate)
        shown = max(abs(a - b) for a, b in zip(colour_at(picture, 100, 100), colour)) <= 12
        if shown or time.monotonic() > deadline:
            return picture + (shown,)
        time.sleep(0.5)


def wine_screenshot_file(line):
    """The file that the log's screenshot line names, as this machine sees it."""
    path = line[line.index(":\\") - 1:line.rindex(".png") + 4]
    return subprocess.run(["winepath", "-u", path], stdout=subprocess.PIPE, text=True, env=wine_env()).stdout.strip()


def take_screenshot(display, log_path, work, name, locate=None):
    """F12 in the player: the game's picture saved where the log says (found from the log's line by `locate`,
    wine_screenshot_file by default), read back and removed."""
    before = open(log_path, "rb").read().count(b".png")
    xdotool(display, "key", "F12")
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        lines = [l for l in open(log_path, "rb").read().decode("utf-8", "replace").splitlines() if ".png" in l]
        if len(lines) > before:
            unix = (locate or wine_screenshot_file)(lines[-1])
            if os.path.isfile(unix):
                shutil.copyfile(unix, os.path.join(work, name))
                os.remove(unix)
                return read_png(os.path.join(work, name))
        time.sleep(0.25)
    sys.exit("F12 saved no screenshot that the log names (log: %s)" % log_path)


def export_write_fault(work):
    """export-windows onto outputs that fail (its archive leading to /dev/full, its folder on a full file system)
    says so in one line, with status 1."""
    sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
    import export_write_fault  # noqa: E402  (tests/support/export_write_fault.py)
    problems, skipped = export_write_fault.check(
        [os.path.join(ROOT, "scripts", "export-windows"), DEMO, "OUT", "--zip"], "export-windows", "folder",
        "OUT.zip", work)
    for line in skipped:
        print(line)
    if problems:
        sys.exit("\n".join(problems))
    print("export-windows onto outputs that fail: one line each, status 1")


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("export", "export-missing", "export-write-fault", "state", "frame",
                                                "flac", "player", "sound", "nogame"):
        sys.exit(__doc__)
    first = os.path.abspath(sys.argv[2])
    if sys.argv[1] == "export":
        export(first)
    elif sys.argv[1] == "export-write-fault":
        os.makedirs(first, exist_ok=True)
        export_write_fault(first)
    elif sys.argv[1] == "export-missing":
        os.makedirs(first, exist_ok=True)
        export_missing(first, "export-windows", ["--zip"])
        allowed_missing(first)
    elif sys.argv[1] in ("state", "frame", "flac"):
        os.makedirs(first, exist_ok=True)
        {"state": state, "frame": frame, "flac": flac}[sys.argv[1]](first)
    else:
        work = os.path.abspath(sys.argv[3])
        os.makedirs(work, exist_ok=True)
        {"player": player, "sound": sound, "nogame": no_game}[sys.argv[1]](first, work)


if __name__ == "__main__":
    main()
