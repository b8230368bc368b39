"""Writes a game for every store at once: the web page, the Windows folder and the Linux folder (through
scripts/export-web, export-windows and export-linux), each with its archive named for upload, then says what it
wrote with sizes."""
import os
import subprocess
import sys
import tempfile
import time
import unicodedata
import zipfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import game_files  # noqa: E402  (scripts/game_files.py)
from game_files import ROOT, checked_files, decrypt, export_arguments, fail, game_title  # noqa: E402

game_files.PROG = "export"


def slug(title):
    """The game's name as store file names like it: ASCII letters and digits, lower case, words joined by '-'."""
    ascii_title = unicodedata.normalize("NFKD", title).encode("ascii", "ignore").decode("ascii").lower()
    words = "".join(c if c.isalnum() else " " for c in ascii_title).split()
    return "-".join(words) or "game"


def size_of(path):
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(path) for n in names)
    return os.path.getsize(path)


def zip_contents(folder, archive):
    """The folder's files at the archive's root (as stores hosting HTML5 games ask: index.html there)."""
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for d, _, names in sorted(os.walk(folder)):
            for n in sorted(names):
                path = os.path.join(d, n)
                z.write(path, os.path.relpath(path, folder))


def main():
    args, game_dir = export_arguments(
        "Exports a game for every store: the web page, the Windows folder and the Linux folder, each with its "
        "archive named for upload.",
        "GAME_DIR holds gam.elv (read with the pass phrase setting, LUDOVANT_PASSPHRASE) and the files the game "
        "names; with --xml, the game is read from FILE and its files are looked for beside it. OUT_DIR receives "
        "NAME-web/ and NAME-web.zip (index.html at its root), NAME-windows/ and NAME-windows.zip, NAME-linux/ and "
        "NAME-linux.tar.gz, NAME being the game's name in lower-case ASCII.",
        "the folder to write the three exports and their archives in (created)",
        "export even when files the game names are missing: each player then does without them what it always "
        "does (a log line, and the game goes on)",
        flags=[("--small-web", "the web player built all for size (scripts/export-web --small)")])
    started = time.monotonic()
    # Every problem of the game's files is said before any export starts, and nothing is written then.
    with tempfile.TemporaryDirectory(prefix="export-") as staging:
        game_xml = args.xml
        if not game_xml:
            game_xml = os.path.join(staging, "game.xml")
            decrypt(os.path.join(game_dir, "gam.elv"), game_xml)
        checked_files(game_xml, game_dir, args.allow_missing, "no export can carry it", "each player logs it and "
                      "plays on", "each player then plays without them")
        name = slug(game_title(game_xml))
    out = os.path.abspath(args.out_dir)
    os.makedirs(out, exist_ok=True)
    game = ["--xml", os.path.abspath(args.xml)] if args.xml else [game_dir]
    options = ["--allow-missing"] if args.allow_missing else []
    steps = [("web", "export-web", ["--small"] if args.small_web else []), ("windows", "export-windows", ["--zip"]), ("linux", "export-linux", ["--tar"])]
    for number, (platform, script, archive) in enumerate(steps, 1):
        print("export: %d/%d: %s" % (number, len(steps), platform), flush=True)
        step = time.monotonic()
        folder = os.path.join(out, "%s-%s" % (name, platform))
        result = subprocess.run([os.path.join(ROOT, "scripts", script)] + game + [folder] + archive + options,
                                env=dict(os.environ, **{game_files.ONE_OF_ALL: "1"}))
        if result.returncode != 0:
            fail("the %s export failed (scripts/%s, exit status %d); the exports before it are in %s" %
                 (platform, script, result.returncode, out), result.returncode)
        if platform == "web":
            zip_contents(folder, folder + ".zip")
        print("export: %s done in %.1f s" % (platform, time.monotonic() - step), flush=True)

    # The same game and controls.txt are in every folder: the controls are said once, from the Linux one.
    game_files.say_controls(os.path.join(out, "%s-linux" % name, "gam.elv"), exported=True)
    uses = {"web": "the page (open index.html through a web server)",
            "web.zip": "upload as an HTML5 game (index.html at its root)",
            "windows": "the Windows folder", "windows.zip": "upload for Windows",
            "linux": "the Linux folder", "linux.tar.gz": "upload for Linux"}
    print("export: wrote in %s (%.1f s):" % (out, time.monotonic() - started))
    for suffix in ("web", "web.zip", "windows", "windows.zip", "linux", "linux.tar.gz"):
        path = os.path.join(out, "%s-%s" % (name, suffix))
        shown = os.path.basename(path) + ("/" if os.path.isdir(path) else "")
        print("  %-34s %7.1f MB  %s" % (shown, size_of(path) / 1e6, uses[suffix]))


if __name__ == "__main__":
    main()
