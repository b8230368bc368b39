"""Writes a game as a folder that plays on Windows: the player named after the game (one .exe, no DLL beside
it), the game's gam.elv and every file it names, and the default font; with --zip, also that folder zipped."""
import os
import re
import shutil
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import game_files  # noqa: E402  (scripts/game_files.py)
from game_files import (ROOT, build_player_saying, checked_files, copy_game_files, export_arguments, run,  # noqa: E402
                        write_font)

game_files.PROG = "export-windows"
WINDOWS_BUILD = os.path.join(ROOT, "build", "windows")
# Characters Windows refuses in a file name, and names it reserves for devices.
FORBIDDEN = re.compile(r'[<>:"/\\|?*\x00-\x1f]')
RESERVED = {"CON", "PRN", "AUX", "NUL"} | {"COM%d" % i for i in range(1, 10)} | {"LPT%d" % i for i in range(1, 10)}


def build_player():
    """Builds (or brings up to date) ludovant.exe; returns its path."""
    if not os.path.isfile(os.path.join(WINDOWS_BUILD, "CMakeCache.txt")):
        run(["cmake", "--preset", "windows"], "configuring the Windows player", quiet=True)
    player = os.path.join(WINDOWS_BUILD, "ludovant.exe")
    jobs = "-j%d" % min(os.cpu_count() or 1, 2)
    build_player_saying("Windows player", ["cmake", "--build", WINDOWS_BUILD, "--target", "ludovant", jobs], [player])
    return player


def program_name(title):
    """The player's file name: the game's name as Windows accepts it, else Ludovant."""
    name = FORBIDDEN.sub("", title or "").strip().rstrip(". ")
    if not name or name.upper() in RESERVED:
        name = "Ludovant"
    return name + ".exe"


def main():
    args, game_dir = export_arguments(
        "Exports a game to a folder that plays on Windows (double-click the .exe named after the game).",
        "GAME_DIR holds gam.elv (read with the pass phrase setting, LUDOVANT_PASSPHRASE) and the files the game "
        "names; with --xml, the game is read from FILE and its files are looked for beside it.",
        "where to write the folder (created; files of an earlier export replaced)",
        "export even when files the game names are missing: the player then does without them what it always does "
        "(a log line, and the game goes on)",
        "also write OUT_DIR.zip, the folder ready to publish")
    started = time.monotonic()

    run([os.path.join(ROOT, "scripts", "install-windows-deps")], "installing the Windows build's packages")
    out = os.path.abspath(args.out_dir)
    staging = tempfile.mkdtemp(prefix="export-windows-")
    try:
        game_xml = game_files.read_game(args, game_dir, staging)
        copied = checked_files(game_xml, game_dir, args.allow_missing,
                               "the player cannot read it once the folder is moved", "the player logs it and plays on",
                               "the player then plays without them")
        packed = game_files.packed_for_player(args, game_dir, game_xml, staging)
        player = build_player()
        title = ET.parse(game_xml).getroot().find("Info/Nom")
        title = title.get("value") if title is not None else ""
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.makedirs(out)
        shutil.copyfile(packed, os.path.join(out, "gam.elv"))
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    copied = copy_game_files(game_dir, copied, out)
    exe = program_name(title)
    shutil.copyfile(player, os.path.join(out, exe))
    write_font(os.path.join(out, "DejaVuSans.ttf"))

    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(out) for n in names)
    print("export-windows: wrote %s (%s, %d game files, %.1f MB) in %.1f s" %
          (out, exe, len(copied) + 1, size / 1e6, time.monotonic() - started))
    if args.zip:
        archive = out.rstrip(os.sep) + ".zip"
        top = os.path.basename(out.rstrip(os.sep))
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            for d, _, names in sorted(os.walk(out)):
                for n in sorted(names):
                    path = os.path.join(d, n)
                    z.write(path, os.path.join(top, os.path.relpath(path, out)))
        print("export-windows: wrote %s (%.1f MB)" % (archive, os.path.getsize(archive) / 1e6))
    game_files.say_controls(os.path.join(out, "gam.elv"), exported=True)
    print("export-windows: on Windows, double-click %s in the folder; here: wine %s" % (exe, os.path.join(out, exe)))


if __name__ == "__main__":
    game_files.run_export(main)
