"""What the exports share (scripts/web/export.py, scripts/windows/export.py, scripts/linux/export.py): the files a
game names and whether they stay in its folder, the game decrypted through ludovant-tool, the default font, the
game's icon, and commands run with their failure said in one line. Messages start with the exporting command's
name, PROG."""
import argparse
import logging
import os
import re
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROG = "export"
# Actions whose first parameter is a sound or music file.
SOUND_ACTIONS = {"PlaySound", "PlayMusic", "PlaySoundCanal", "PlayMusicCanal"}
# The default images of a game directory, shipped when present.
DEFAULT_IMAGES = ["Vide.png", "vide.png"]
# Files an export takes from the game's folder whenever they are there: the default image and the controls file
# (the keys a gamepad and a touch screen give).
BESIDE_GAME = DEFAULT_IMAGES + ["controls.txt"]
FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]
# Set to "1" by scripts/export for the exports it runs: what they share (the controls, a stale gam.elv) it says
# once for all of them.
ONE_OF_ALL = "LUDOVANT_EXPORT_ONE_OF_ALL"


def export_arguments(description, epilog, out_help, missing_help, zip_help=None, tar_help=None, flags=()):
    """The command line of an export: GAME_DIR OUT_DIR or --xml FILE OUT_DIR, --allow-missing (and --zip or --tar
    when `zip_help` or `tar_help` is given, and each (flag, help) of `flags`). Returns the arguments and the game's
    folder, after checking that the game file is there."""
    parser = argparse.ArgumentParser(prog="scripts/" + PROG, description=description, epilog=epilog)
    parser.add_argument("game_dir", nargs="?", help="the game directory (with gam.elv)")
    parser.add_argument("out_dir", help=out_help)
    parser.add_argument("--xml", metavar="FILE", help="read the game from this XML file instead of GAME_DIR/gam.elv")
    parser.add_argument("--allow-missing", action="store_true", help=missing_help)
    if zip_help:
        parser.add_argument("--zip", action="store_true", help=zip_help)
    if tar_help:
        parser.add_argument("--tar", action="store_true", help=tar_help)
    for flag, flag_help in flags:
        parser.add_argument(flag, action="store_true", help=flag_help)
    args = parser.parse_args()
    if not args.xml and not args.game_dir:
        parser.error("give a game directory or --xml FILE")
    if args.xml and args.game_dir:
        parser.error("give either a game directory or --xml FILE, not both")
    game_dir = os.path.dirname(os.path.abspath(args.xml)) if args.xml else os.path.abspath(args.game_dir)
    if args.xml and not os.path.isfile(args.xml):
        fail("cannot read the game file '%s' (give the path of the game's XML file)" % args.xml)
    if not args.xml and not os.path.isfile(os.path.join(game_dir, "gam.elv")):
        fail("'%s' has no gam.elv (give the game directory, or --xml FILE for an XML game file)" % args.game_dir)
    if not args.xml and os.environ.get(ONE_OF_ALL) != "1":
        warn_stale_package(game_dir)
    return args, game_dir


def warn_stale_package(game_dir):
    """Says so when an XML file beside gam.elv was saved after it: the export carries gam.elv, without those
    changes."""
    packed = os.path.join(game_dir, "gam.elv")
    for name in sorted(os.listdir(game_dir)):
        path = os.path.join(game_dir, name)
        if name.lower().endswith(".xml") and os.path.isfile(path) and os.path.getmtime(path) > os.path.getmtime(packed):
            print("%s: warning: %s is newer than gam.elv: the export carries gam.elv, without its changes (pack it "
                  "first: ludovant-tool pack %s -o %s; or export it with --xml %s)" % (PROG, name, path, packed, path),
                  file=sys.stderr)


def fail(message, status=1):
    print("%s: %s" % (PROG, message), file=sys.stderr)
    sys.exit(status)


def run_export(main):
    """Runs an export's main(); a file it could not write (a full disk, a folder it may not write in) is said in
    one line, with status 1, in place of a traceback."""
    try:
        main()
    except OSError as e:
        # A copy's error names its source first and what it wrote second.
        written = getattr(e, "filename2", None) or e.filename
        where = " ('%s')" % written if written else ""
        fail("could not write the export: %s%s; it is incomplete: make room, or choose another folder, and export "
             "again" % (e.strerror or e, where))


def run(command, what, env=None, quiet=False, progress=False):
    """Runs a command from the repository, failing the export in one line when it fails (with the end of its output
    when `quiet` kept it off the screen). With `progress`, its output is kept off the screen too, but each tenth of
    a build's percentage ("[ 42%] Building ..." lines of CMake's builds) is said as it is reached."""
    # From the repository, wherever the export was started: CMake looks for its presets in the working folder.
    try:
        process = subprocess.Popen(command, env=env, cwd=ROOT, stdout=subprocess.PIPE if quiet or progress else None,
                                   stderr=subprocess.STDOUT if quiet or progress else None, text=True)
    except OSError as e:
        fail("%s: %s" % (what, e))
    output = ""
    if process.stdout:
        said = 0
        for line in process.stdout:
            output = (output + line)[-8000:]
            # Only lines of work done: an up-to-date target's "Built target" line says nothing new.
            done = re.match(r"\[\s*(\d+)%\] (Building|Linking)", line)
            if progress and done and int(done.group(1)) // 10 > said // 10 and int(done.group(1)) < 100:
                said = int(done.group(1))
                print("%s: %s: %d %%" % (PROG, what, said), flush=True)
    if process.wait() != 0:
        if output:
            sys.stderr.write(output[-4000:])
        fail("%s failed (exit status %d)" % (what, process.returncode))


def build_player_saying(player, command, outputs, env=None):
    """Runs the build `command` of the `player` ("Linux player", ...) with its progress said, then says whether it
    built anything (any of the `outputs` files changed) or found the player up to date."""
    def stamp():
        return [os.stat(p).st_mtime_ns if os.path.exists(p) else None for p in outputs]

    before = stamp()
    started = time.monotonic()
    run(command, "building the " + player, env, progress=True)
    if stamp() != before:
        print("%s: %s built (%.1f s)" % (PROG, player, time.monotonic() - started))
    else:
        print("%s: %s up to date" % (PROG, player))


def copy_game_files(game_dir, named, into):
    """Copies the files the game names (`named`, paths inside `game_dir`) and those a player reads beside the game
    into the folder `into`, keeping their paths; returns every name copied."""
    copied = list(named) + [name for name in BESIDE_GAME
                            if os.path.isfile(os.path.join(game_dir, name)) and name not in named]
    for name in copied:
        target = os.path.join(into, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(game_dir, name), target)
    return copied


def native_tool():
    """The desktop's ludovant-tool: $LUDOVANT_TOOL, else built (release preset) when needed."""
    tool = os.environ.get("LUDOVANT_TOOL")
    if tool:
        return tool
    run([os.path.join(ROOT, "scripts", "install-deps")], "installing the desktop build's packages")
    release = os.path.join(ROOT, "build", "release")
    if not os.path.isfile(os.path.join(release, "CMakeCache.txt")):
        run(["cmake", "--preset", "release"], "configuring ludovant-tool", quiet=True)
    run(["cmake", "--build", release, "--target", "ludovant-tool", "-j%d" % (os.cpu_count() or 1)],
        "building ludovant-tool", quiet=True)
    return os.path.join(release, "ludovant-tool")


def say_controls(game_file, exported=False):
    """Prints what each scene gives a gamepad and a touch screen (ludovant-tool controls), from the game file of an
    export's folder (its controls.txt beside it). An `exported` gam.elv has the player's built-in pass phrase, not
    the one LUDOVANT_PASSPHRASE may give."""
    if os.environ.get(ONE_OF_ALL) == "1":
        return
    env = {k: v for k, v in os.environ.items() if k != "LUDOVANT_PASSPHRASE"} if exported else None
    said = subprocess.run([native_tool(), "controls", game_file], capture_output=True, text=True, env=env)
    print("%s: the controls of each scene (touch: what a phone shows; controls.txt beside the game changes them):"
          % PROG)
    for line in said.stdout.splitlines():
        print("  " + line)
    if said.returncode != 0:
        print("%s: warning: the game's controls.txt has lines the player leaves out (named above): fix them, or the "
              "player plays without them" % PROG, file=sys.stderr)


def decrypt(packed, out_xml):
    """Decrypts gam.elv with the player's pass-phrase setting through ludovant-tool unpack."""
    run([native_tool(), "unpack", packed, "-o", out_xml],
        "decrypting %s (ludovant-tool unpack; set LUDOVANT_PASSPHRASE to the pass phrase the game was packed with)"
        % packed)


def read_game(args, game_dir, staging):
    """The game to export as XML in `staging`: the --xml file copied, or GAME_DIR's gam.elv decrypted. Its path."""
    game_xml = os.path.join(staging, "game.xml")
    if args.xml:
        shutil.copyfile(args.xml, game_xml)
    else:
        decrypt(os.path.join(game_dir, "gam.elv"), game_xml)
    return game_xml


def packed_for_player(args, game_dir, game_xml, staging):
    """The gam.elv an exported player reads. The player decrypts with the pass phrase built into it: a game read
    with another one (set in LUDOVANT_PASSPHRASE), or an XML file, is packed with the built-in one in `staging`."""
    if not args.xml and "LUDOVANT_PASSPHRASE" not in os.environ:
        return os.path.join(game_dir, "gam.elv")
    packed = os.path.join(staging, "gam.elv")
    env = {k: v for k, v in os.environ.items() if k != "LUDOVANT_PASSPHRASE"}
    run([native_tool(), "pack", game_xml, "-o", packed], "packing the game (ludovant-tool pack)", env=env, quiet=True)
    return packed


def named_files(xml_path):
    """The files a game names: its images, and the sounds and musics of its actions."""
    try:
        tree = ET.parse(xml_path)
    except (ET.ParseError, OSError) as e:
        fail("%s is not a readable game file: %s" % (xml_path, e))
    files = []
    for image in tree.getroot().iter("Image"):
        name = image.get("fichier")
        if name:
            files.append(("image " + (image.get("nom") or "?"), name))
    for action in tree.getroot().iter("Action"):
        kind = action.find("Type")
        params = action.findall("Parametre")
        if kind is not None and kind.get("value") in SOUND_ACTIONS and params and params[0].get("value"):
            files.append(("action " + kind.get("value"), params[0].get("value")))
    return files


def inside(path):
    """True when a path named by the game stays inside the game folder."""
    normal = os.path.normpath(path)
    return not os.path.isabs(path) and normal != ".." and not normal.startswith(".." + os.sep)


def find_font():
    for path in FONT_PATHS:
        if os.path.isfile(path):
            return path
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans"], stdout=subprocess.PIPE, text=True)
        if found.returncode == 0 and os.path.isfile(found.stdout.strip()):
            return found.stdout.strip()
    except OSError:
        pass
    fail("the default font DejaVu Sans is not installed (package fonts-dejavu-core)")


# The characters a game's texts can show: its files are ISO-8859-1, and every letter of it is one of these.
FONT_UNICODES = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))


def write_font(out_path):
    """Writes the default font cut to the letters a game can show (FONT_UNICODES), its outlines, hinting and
    kerning kept, so that texts are drawn as with the whole font: a fifteenth of its size. The cut is made once
    into build/fonts and copied from there. Without fontTools (python3-fonttools), the whole font is copied."""
    source = find_font()
    info = os.stat(source)
    cut = os.path.join(ROOT, "build", "fonts", "%s-latin1-r2-%d-%d.ttf" % (
        os.path.splitext(os.path.basename(source))[0], info.st_size, int(info.st_mtime)))
    if not os.path.isfile(cut):
        try:
            subset = debian_module("fontTools.subset")
        except ImportError:
            print("%s: warning: fontTools is missing (package python3-fonttools): the whole font is exported" % PROG,
                  file=sys.stderr)
            shutil.copyfile(source, out_path)
            return
        # Its notes on tables it drops (FFTM, FontForge's time stamps) say nothing a game maker can act on.
        logging.getLogger("fontTools").setLevel(logging.ERROR)
        options = subset.Options()
        options.notdef_outline = True
        # The names with the copyright and the licence (13, 14) that travel with the font; the kerning of the
        # desktop's FreeType (the "kern" table) besides the browser's (GPOS).
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
        options.legacy_kern = True
        options.hinting = True
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=FONT_UNICODES)
        subsetter.subset(font)
        os.makedirs(os.path.dirname(cut), exist_ok=True)
        partial = cut + ".part"
        subset.save_font(font, partial, options)
        os.replace(partial, cut)
    shutil.copyfile(cut, out_path)


def checked_files(game_xml, game_dir, allow_missing, outside_why, plays_on, plays_without):
    """The game's named files that are present and inside its folder, each once. When any is missing or outside
    the folder, every such file is reported and the export fails before anything is written; with
    `allow_missing`, a missing one is a warning instead. The words say what goes wrong with an outside file
    (`outside_why`), and what the exported game does without a missing one (`plays_on`, `plays_without`)."""
    problems, missing, copied = [], [], []
    for what, name in named_files(game_xml):
        present = os.path.isfile(os.path.join(game_dir, name))
        if not inside(name) and (present or not allow_missing):
            problems.append("%s names '%s', outside the game folder: %s (move the file into the game folder and "
                            "name it from there)" % (what, name, outside_why))
        elif not present:
            (missing if allow_missing else problems).append(
                "%s names '%s', which is missing from %s" % (what, name, game_dir))
        elif name not in copied:
            copied.append(name)
    for m in missing:
        print("%s: warning: %s; exported without it (--allow-missing): %s" % (PROG, m, plays_on), file=sys.stderr)
    if problems:
        for p in problems:
            print("%s: %s" % (PROG, p), file=sys.stderr)
        fail("%d file(s) named by the game cannot be exported; nothing was written. Put the missing files in the "
             "game folder, or export anyway with --allow-missing (%s)" % (len(problems), plays_without))
    return copied


def debian_module(name):
    """Imports a module that a Debian package installs (python3-pil: PIL), also when this Python is not Debian's
    own (a Python of the user's in front of it on the PATH does not see Debian's packages)."""
    import importlib
    try:
        return importlib.import_module(name)
    except ImportError:
        debian = "/usr/lib/python3/dist-packages"
        if debian not in sys.path and os.path.isdir(debian):
            sys.path.append(debian)
        return importlib.import_module(name)


def game_title(game_xml):
    """The game's name (Info/Nom), or "" when it has none."""
    node = ET.parse(game_xml).getroot().find("Info/Nom")
    return (node.get("value") or "").strip() if node is not None else ""


def write_icon(game_dir, names, out_png, size=256):
    """Writes a square PNG icon of `size` pixels made from the game's images: the first of `names` (the game's
    files, in the order it lists them) that an image library opens and that is nearly square (the hero's picture,
    in most games), else the first image at all; scaled with sharp pixels by a whole factor when it is small,
    smoothly otherwise, and centred on transparency. Returns False when no image opens (or no image library is
    installed)."""
    try:
        image_module = debian_module("PIL.Image")
    except ImportError:
        print("%s: warning: the image library is missing (package python3-pil): no icon is made" % PROG,
              file=sys.stderr)
        return False
    chosen = None
    for name in names:
        try:
            picture = image_module.open(os.path.join(game_dir, name))
            picture.load()
        except (OSError, ValueError, SyntaxError):
            continue
        picture = picture.convert("RGBA")
        if max(picture.size) <= 2 * min(picture.size):
            chosen = picture
            break
        if chosen is None:
            chosen = picture
    if chosen is None:
        return False
    picture = chosen
    w, h = picture.size
    factor = size // max(w, h)
    if factor >= 1:
        picture = picture.resize((w * factor, h * factor), image_module.NEAREST)
    else:
        scale = size / max(w, h)
        picture = picture.resize((max(1, round(w * scale)), max(1, round(h * scale))), image_module.LANCZOS)
    icon = image_module.new("RGBA", (size, size), (0, 0, 0, 0))
    icon.paste(picture, ((size - picture.size[0]) // 2, (size - picture.size[1]) // 2))
    icon.save(out_png)
    return True
