"""Writes a game as a folder that plays on Linux: the player named after the game, with in lib/ every library it
needs that a desktop may not have (found through its rpath, $ORIGIN/lib), the game's gam.elv and every file it
names, the default font, an icon made from the game's images and a .desktop file; with --tar, also that folder as a
.tar.gz."""
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import game_files  # noqa: E402  (scripts/game_files.py)
from game_files import (ROOT, build_player_saying, checked_files, copy_game_files, export_arguments, fail,  # noqa: E402
                        write_font, game_title, native_tool, run, write_icon)

game_files.PROG = "export-linux"
LINUX_BUILD = os.path.join(ROOT, "build", "linux")
# Libraries every Linux desktop has, left to the system: the C library and its parts, what Mesa's OpenGL drivers
# load themselves (the C++ runtime, zlib, expat: a newer system's drivers would not load beside an older copy, and
# expat would raise the C library needed to 2.36), OpenGL, the X11 client libraries and ALSA's.
SYSTEM_LIBRARIES = re.compile(r"^(ld-linux.*|linux-vdso.*|lib(c|m|dl|pthread|rt|util|resolv|anl)\.so\..*|"
                              r"libstdc\+\+\.so\..*|libgcc_s\.so\..*|libz\.so\..*|libexpat\.so\..*|"
                              r"lib(GL|GLX|GLdispatch|EGL|OpenGL|GLU)\.so\..*|libX[A-Za-z0-9]*\.so\..*|"
                              r"libxcb[a-z0-9-]*\.so\..*|libasound\.so\..*)$")
# Characters left out of the player's file name: the folder separator and control characters.
FORBIDDEN = re.compile(r"[/\x00-\x1f\x7f]")


def build_player():
    """Builds (or brings up to date) the player of the linux preset; returns its path."""
    if not os.path.isfile(os.path.join(LINUX_BUILD, "CMakeCache.txt")):
        run(["cmake", "--preset", "linux"], "configuring the Linux player", quiet=True)
    player = os.path.join(LINUX_BUILD, "ludovant")
    build_player_saying("Linux player", ["cmake", "--build", "--preset", "linux", "-j%d" % (os.cpu_count() or 1)],
                        [player])
    return player


def bundled_libraries(player):
    """The shared libraries the player loads that a desktop may not have: (name, path) pairs, from ldd. A library
    ldd cannot find fails the export."""
    result = subprocess.run(["ldd", player], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        fail("ldd %s failed: %s" % (player, result.stdout.strip()))
    found = []
    for line in result.stdout.splitlines():
        parts = line.split()
        if not parts or SYSTEM_LIBRARIES.match(os.path.basename(parts[0])):
            continue
        if "not found" in line:
            fail("the Linux player needs %s, which this machine does not have" % parts[0])
        if len(parts) >= 3 and parts[1] == "=>":
            found.append((parts[0], parts[2]))
    return found


def oldest_glibc(paths):
    """The newest GLIBC_x.y symbol version that any of the files asks for: the oldest C library they run on."""
    newest = (2, 0)
    for path in paths:
        dump = subprocess.run(["objdump", "-T", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True).stdout
        for major, minor in re.findall(r"\bGLIBC_(\d+)\.(\d+)", dump):
            newest = max(newest, (int(major), int(minor)))
    return "%d.%d" % newest


def program_name(title):
    """The player's file name: the game's name without what a file name cannot hold, else Ludovant."""
    name = FORBIDDEN.sub("", title).strip()
    return name if name and name not in (".", "..") else "Ludovant"


def desktop_entry(title, program, icon):
    """A .desktop file that starts the player beside it, wherever the folder is (%k is the entry's own path), with
    the file it is given to open (%f: a game dropped on it or opened with it), if any. The program's name (from
    the game's, outside input) is an argument of a fixed shell script, never part of it."""
    def argument(text):
        # A quoted argument of Exec ('"', '`', '$' and '\\' escaped, '%' doubled), then a desktop-entry string.
        quoted = '"' + re.sub(r'(["`$\\])', r"\\\1", text).replace("%", "%%") + '"'
        return quoted.replace("\\", "\\\\")

    script = 'd=\\$(dirname \\"\\$1\\"); p=\\$2; shift 2; exec \\"\\$d/\\$p\\" \\"\\$@\\"'
    lines = ["[Desktop Entry]", "Type=Application", "Name=" + title.replace("\n", " "),
             'Exec=sh -c "%s" sh %%k %s %%f' % (script.replace("\\", "\\\\"), argument(program)),
             "Terminal=false", "Categories=Game;"]
    if icon:
        lines.append("Icon=" + icon)
    return "\n".join(lines) + "\n"


def write_tar(out):
    archive = out.rstrip(os.sep) + ".tar.gz"
    with tarfile.open(archive, "w:gz") as tar:
        tar.add(out, arcname=os.path.basename(out.rstrip(os.sep)))
    return archive


def main():
    args, game_dir = export_arguments(
        "Exports a game to a folder that plays on Linux (start the program named after the game).",
        "GAME_DIR holds gam.elv (read with the pass phrase setting, LUDOVANT_PASSPHRASE) and the files the game "
        "names; with --xml, the game is read from FILE and its files are looked for beside it.",
        "where to write the folder (created; files of an earlier export replaced)",
        "export even when files the game names are missing: the player then does without them what it always does "
        "(a log line, and the game goes on)",
        tar_help="also write OUT_DIR.tar.gz, the folder ready to publish")
    started = time.monotonic()

    out = os.path.abspath(args.out_dir)
    staging = tempfile.mkdtemp(prefix="export-linux-")
    try:
        game_xml = game_files.read_game(args, game_dir, staging)
        copied = checked_files(game_xml, game_dir, args.allow_missing,
                               "the player cannot read it once the folder is moved", "the player logs it and plays on",
                               "the player then plays without them")
        packed = game_files.packed_for_player(args, game_dir, game_xml, staging)
        if packed == os.path.join(game_dir, "gam.elv"):
            native_tool()  # the desktop's packages, which the Linux player is built with
        player = build_player()
        libraries = bundled_libraries(player)
        title = game_title(game_xml)
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.makedirs(os.path.join(out, "lib"))
        shutil.copyfile(packed, os.path.join(out, "gam.elv"))
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    names = list(copied)
    copied = copy_game_files(game_dir, copied, out)
    program = program_name(title)
    shutil.copy2(player, os.path.join(out, program))
    for name, path in libraries:
        shutil.copyfile(path, os.path.join(out, "lib", name))
    write_font(os.path.join(out, "DejaVuSans.ttf"))
    icon = program + ".png"
    if not write_icon(game_dir, names, os.path.join(out, icon)):
        print("export-linux: warning: no image of the game opens; the folder has no icon", file=sys.stderr)
        icon = None
    with open(os.path.join(out, program + ".desktop"), "w", encoding="utf-8") as f:
        f.write(desktop_entry(title or program, program, icon and os.path.splitext(icon)[0]))
    os.chmod(os.path.join(out, program + ".desktop"), 0o755)

    glibc = oldest_glibc([os.path.join(out, program)] + [os.path.join(out, "lib", n) for n, _ in libraries])
    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, files in os.walk(out) for n in files)
    print("export-linux: wrote %s (%s, %d libraries in lib/, %d game files, %.1f MB) in %.1f s; it needs glibc %s or "
          "later" % (out, program, len(libraries), len(copied) + 1, size / 1e6, time.monotonic() - started, glibc))
    if args.tar:
        archive = write_tar(out)
        print("export-linux: wrote %s (%.1f MB)" % (archive, os.path.getsize(archive) / 1e6))
    game_files.say_controls(os.path.join(out, "gam.elv"), exported=True)
    print("export-linux: start it with: \"%s\"" % os.path.join(out, program))


if __name__ == "__main__":
    main()
