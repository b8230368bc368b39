"""scripts/export, every store's export at once: the demo's three folders and their archives named for upload (the
web one with index.html at its root), said with their sizes; a game naming missing files refused before any export
writes anything.

    export_test.py all OUT           export examples/demo to OUT and look at what was written
    export_test.py missing WORK      export a game naming missing files: refused, each reported, nothing written

The native tool is $LUDOVANT_TOOL."""
import os
import shutil
import stat
import subprocess
import sys
import tarfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "web"))
from web_player_test import DEMO, ROOT, export_missing  # noqa: E402

# The demo's name ("Démo Ludovant") as the archives' names.
NAME = "demo-ludovant"
# In each archive, files that show it is the right one, where a store looks for them.
ARCHIVES = {
    NAME + "-web.zip": ["index.html", "ludovant.js", "ludovant.wasm", "game/game.xml", "game/images/bouton.png"],
    NAME + "-windows.zip": [NAME + "-windows/Démo Ludovant.exe", NAME + "-windows/gam.elv"],
    NAME + "-linux.tar.gz": [NAME + "-linux/Démo Ludovant", NAME + "-linux/lib/libsfml-graphics.so.2.5"],
}


def members(archive):
    if archive.endswith(".zip"):
        with zipfile.ZipFile(archive) as z:
            return {i.filename: i.external_attr >> 16 for i in z.infolist()}
    with tarfile.open(archive) as t:
        return {m.name: m.mode for m in t.getmembers()}


def every_store(out):
    shutil.rmtree(out, ignore_errors=True)
    result = subprocess.run([os.path.join(ROOT, "scripts", "export"), DEMO, out], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    print(result.stdout[-3000:])
    if result.returncode != 0:
        sys.exit("scripts/export failed (exit status %d)" % result.returncode)
    problems = []
    summary = result.stdout[result.stdout.rfind("export: wrote in"):]
    for written in [NAME + "-web/", NAME + "-windows/", NAME + "-linux/"] + list(ARCHIVES):
        path = os.path.join(out, written)
        if not os.path.exists(path):
            problems.append("%s was not written" % written)
        if not any(line.split()[:1] == [written] and " MB" in line for line in summary.splitlines()):
            problems.append("%s is not said with its size in the summary" % written)
    for archive, expected in ARCHIVES.items():
        if not os.path.isfile(os.path.join(out, archive)):
            continue
        found = members(os.path.join(out, archive))
        problems += ["%s lacks %s" % (archive, name) for name in expected if name not in found]
        executable = [n for n in expected if "." not in os.path.basename(n)]
        problems += ["%s's %s cannot be run (no execute permission)" % (archive, n) for n in executable
                     if n in found and not found[n] & stat.S_IXUSR]
    progress = [line for line in result.stdout.splitlines() if line.startswith("export: ") and "/3: " in line]
    if len(progress) != 3:
        problems.append("the three steps were not said as they started: %r" % progress)
    controls = result.stdout.count("the controls of each scene")
    if controls != 1:
        problems.append("the controls were said %d times, not once for the three exports" % controls)
    if problems:
        sys.exit("scripts/export:\n  " + "\n  ".join(problems))


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("all", "missing"):
        sys.exit(__doc__)
    where = os.path.abspath(sys.argv[2])
    if sys.argv[1] == "all":
        every_store(where)
    else:
        os.makedirs(where, exist_ok=True)
        export_missing(where, "export")


if __name__ == "__main__":
    main()
