"""Writes the static web site of a game: the page, the web player (.js/.wasm), the game's description (gam.elv
decrypted at export, so the browser needs no cipher) and every file it names, and the default font."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WEB_BUILD = os.path.join(ROOT, "build", "web")
# Actions whose first parameter is a sound or music file.
SOUND_ACTIONS = {"PlaySound", "PlayMusic", "PlaySoundCanal", "PlayMusicCanal"}
# The default images of a game directory, shipped when present.
DEFAULT_IMAGES = ["Vide.png", "vide.png"]
FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]


def fail(message, status=1):
    print("export-web: " + message, file=sys.stderr)
    sys.exit(status)


def run(command, what, env=None, quiet=False):
    # From the repository, wherever the export was started: CMake looks for its presets in the working folder.
    try:
        result = subprocess.run(command, env=env, cwd=ROOT, stdout=subprocess.PIPE if quiet else None,
                                stderr=subprocess.STDOUT if quiet else None, text=True)
    except OSError as e:
        fail("%s: %s" % (what, e))
    if result.returncode != 0:
        if quiet and result.stdout:
            sys.stderr.write(result.stdout[-4000:])
        fail("%s failed (exit status %d)" % (what, result.returncode))


def build_player():
    """Builds (or brings up to date) the web player; returns the folder holding ludovant.js and .wasm."""
    env = dict(os.environ)
    env.setdefault("NODE_PATH", "/usr/share/nodejs")
    tinyxml = [d for d in sorted(os.listdir(os.path.join(ROOT, "build", "web-deps")))
               if os.path.isfile(os.path.join(ROOT, "build", "web-deps", d, "tinyxml.cpp"))]
    if not tinyxml:
        fail("the TinyXML sources are missing from build/web-deps (scripts/install-web-deps fetches them)")
    if not os.path.isfile(os.path.join(WEB_BUILD, "CMakeCache.txt")):
        run(["emcmake", "cmake", "-S", os.path.join(ROOT, "web"), "-B", WEB_BUILD,
             "-DTINYXML_DIR=" + os.path.join(ROOT, "build", "web-deps", tinyxml[-1])],
            "configuring the web player", env, quiet=True)
    def stamp():
        # The linked player's files change only when the build did something.
        paths = [os.path.join(WEB_BUILD, "ludovant" + ext) for ext in (".js", ".wasm")]
        return [os.stat(p).st_mtime_ns if os.path.exists(p) else None for p in paths]

    before = stamp()
    started = time.monotonic()
    run(["cmake", "--build", WEB_BUILD, "-j%d" % (os.cpu_count() or 1)], "building the web player", env, quiet=True)
    elapsed = time.monotonic() - started
    if stamp() != before:
        print("export-web: web player built (%.1f s)" % elapsed)
    else:
        print("export-web: web player up to date")
    return WEB_BUILD


def decrypt(packed, out_xml):
    """Decrypts gam.elv with the player's pass-phrase setting through ludovant-tool unpack."""
    tool = os.environ.get("LUDOVANT_TOOL")
    if not tool:
        run([os.path.join(ROOT, "scripts", "install-deps")], "installing the desktop build's packages")
        release = os.path.join(ROOT, "build", "release")
        if not os.path.isfile(os.path.join(release, "CMakeCache.txt")):
            run(["cmake", "--preset", "release"], "configuring ludovant-tool", quiet=True)
        run(["cmake", "--build", "--preset", "release", "--target", "ludovant-tool", "-j%d" % (os.cpu_count() or 1)],
            "building ludovant-tool", quiet=True)
        tool = os.path.join(release, "ludovant-tool")
    run([tool, "unpack", packed, "-o", out_xml],
        "decrypting %s (ludovant-tool unpack; set LUDOVANT_PASSPHRASE to the pass phrase the game was packed with)"
        % packed)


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


def main():
    parser = argparse.ArgumentParser(
        prog="scripts/export-web",
        description="Exports a game to a static web site playable in a browser.",
        epilog="GAME_DIR holds gam.elv (decrypted with the pass phrase setting, LUDOVANT_PASSPHRASE) and the files "
               "the game names; with --xml, the game is read from FILE and its files are looked for beside it.")
    parser.add_argument("game_dir", nargs="?", help="the game directory (with gam.elv)")
    parser.add_argument("out_dir", help="where to write the site (created; files of an earlier export replaced)")
    parser.add_argument("--xml", metavar="FILE", help="read the game from this XML file instead of GAME_DIR/gam.elv")
    parser.add_argument("--allow-missing", action="store_true",
                        help="export even when files the game names are missing: the page then does what the player "
                             "does without them (a log line, and the game goes on)")
    args = parser.parse_args()
    if not args.xml and not args.game_dir:
        parser.error("give a game directory or --xml FILE")
    if args.xml and args.game_dir:
        parser.error("give either a game directory or --xml FILE, not both")

    started = time.monotonic()
    game_dir = os.path.dirname(os.path.abspath(args.xml)) if args.xml else os.path.abspath(args.game_dir)
    if args.xml and not os.path.isfile(args.xml):
        fail("cannot read the game file '%s' (give the path of the game's XML file)" % args.xml)
    if not args.xml and not os.path.isfile(os.path.join(game_dir, "gam.elv")):
        fail("'%s' has no gam.elv (give the game directory, or --xml FILE for an XML game file)" % args.game_dir)

    run([os.path.join(ROOT, "scripts", "install-web-deps")], "installing the web build's packages")
    staging = tempfile.mkdtemp(prefix="export-web-")
    try:
        game_xml = os.path.join(staging, "game.xml")
        if args.xml:
            shutil.copyfile(args.xml, game_xml)
        else:
            decrypt(os.path.join(game_dir, "gam.elv"), game_xml)

        problems, missing, copied = [], [], []
        for what, name in named_files(game_xml):
            present = os.path.isfile(os.path.join(game_dir, name))
            if not inside(name) and (present or not args.allow_missing):
                problems.append("%s names '%s', outside the game folder: the page cannot serve it (move the file "
                                "into the game folder and name it from there)" % (what, name))
            elif not present:
                (missing if args.allow_missing else problems).append(
                    "%s names '%s', which is missing from %s" % (what, name, game_dir))
            elif name not in copied:
                copied.append(name)
        for m in missing:
            print("export-web: warning: %s; exported without it (--allow-missing): the page logs it and plays on, "
                  "as the player does" % m, file=sys.stderr)
        if problems:
            for p in problems:
                print("export-web: " + p, file=sys.stderr)
            fail("%d file(s) named by the game cannot be exported; nothing was written. Put the missing files in the "
                 "game folder, or export anyway with --allow-missing (the page then plays without them, as the player "
                 "does)" % len(problems))
        build = build_player()
        out = os.path.abspath(args.out_dir)
        site_game = os.path.join(out, "game")
        if os.path.isdir(site_game):
            shutil.rmtree(site_game)
        os.makedirs(site_game)
        shutil.copyfile(game_xml, os.path.join(site_game, "game.xml"))
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    game_xml = os.path.join(site_game, "game.xml")
    copied += [name for name in DEFAULT_IMAGES if os.path.isfile(os.path.join(game_dir, name)) and name not in copied]
    for name in copied:
        target = os.path.join(site_game, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(game_dir, name), target)

    for name in ("ludovant.js", "ludovant.wasm"):
        shutil.copyfile(os.path.join(build, name), os.path.join(out, name))
    shutil.copyfile(find_font(), os.path.join(out, "DejaVuSans.ttf"))
    title = ET.parse(game_xml).getroot().find("Info/Nom")
    title = title.get("value") if title is not None and title.get("value") else "Ludovant"
    with open(os.path.join(ROOT, "web", "index.html"), encoding="utf-8") as f:
        page = f.read().replace("__LUDOVANT_TITLE__", title.replace("&", "&amp;").replace("<", "&lt;"))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    # "bytes": everything the page fetches before the game starts (the game's files, the font, the player's
    # WebAssembly), for its loading bar.
    files = ["game.xml"] + copied
    fetched = [os.path.join("game", name) for name in files] + ["DejaVuSans.ttf", "ludovant.wasm"]
    with open(os.path.join(out, "ludovant-files.json"), "w", encoding="utf-8") as f:
        json.dump({"files": files, "font": "DejaVuSans.ttf",
                   "bytes": sum(os.path.getsize(os.path.join(out, name)) for name in fetched)}, f, indent=1)

    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(out) for n in names)
    print("export-web: wrote %s (%d game files, %.1f MB) in %.1f s" %
          (out, len(copied) + 1, size / 1e6, time.monotonic() - started))
    print("export-web: try it with: python3 -m http.server --directory %s 8000, then open http://127.0.0.1:8000/" % out)


if __name__ == "__main__":
    main()
