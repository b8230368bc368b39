"""Writes the static web site of a game: the page, the web player (.js/.wasm), the game's description (gam.elv
decrypted at export, so the browser needs no cipher) and every file it names, and the default font."""
import hashlib
import json
import os
import shutil
import sys
import tempfile
import time
import urllib.parse
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import game_files  # noqa: E402  (scripts/game_files.py)
from game_files import (ROOT, build_player_saying, checked_files, copy_game_files, export_arguments, fail,  # noqa: E402
                        write_font, run, write_icon)

game_files.PROG = "export-web"
WEB_BUILD = os.path.join(ROOT, "build", "web")
# The page's icons, for the home screen and the browser's installation (which asks for these two sizes).
ICON_SIZES = (192, 512)


def build_player(small=False):
    """Builds (or brings up to date) the web player, or with `small` the one built all for size (in
    build/web-small); returns the folder holding ludovant.js and .wasm."""
    build = WEB_BUILD + "-small" if small else WEB_BUILD
    env = dict(os.environ)
    env.setdefault("NODE_PATH", "/usr/share/nodejs")
    tinyxml = [d for d in sorted(os.listdir(os.path.join(ROOT, "build", "web-deps")))
               if os.path.isfile(os.path.join(ROOT, "build", "web-deps", d, "tinyxml.cpp"))]
    if not tinyxml:
        fail("the TinyXML sources are missing from build/web-deps (scripts/install-web-deps fetches them)")
    if not os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        run(["emcmake", "cmake", "-S", os.path.join(ROOT, "web"), "-B", build,
             "-DTINYXML_DIR=" + os.path.join(ROOT, "build", "web-deps", tinyxml[-1]),
             "-DLUDOVANT_WEB_SMALL=" + ("ON" if small else "OFF")],
            "configuring the web player", env, quiet=True)
    # The linked player's files change only when the build did something.
    build_player_saying("web player", ["cmake", "--build", build, "-j%d" % (os.cpu_count() or 1)],
                        [os.path.join(build, "ludovant" + ext) for ext in (".js", ".wasm")], env)
    return build


def write_installable(out, game_dir, named, title, game, fetched):
    """What makes the page an app that installs and plays offline: its icons (made from the game's images), its web
    app manifest (the game's name, full screen, the orientation of its window), and its service worker, which
    caches every file of the export under the hash of them all."""
    icons = []
    for size in ICON_SIZES:
        name = "icon-%d.png" % size
        if write_icon(game_dir, named, os.path.join(out, name), size):
            icons.append({"src": name, "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": "any"})
    if not icons:
        print("export-web: warning: no image of the game opens; the page has no icon and browsers will not offer "
              "to install it", file=sys.stderr)

    def number(path):
        node = game.find(path)
        try:
            return int(node.get("value")) if node is not None else 0
        except (TypeError, ValueError):
            return 0

    manifest = {"name": title, "short_name": title, "start_url": "./index.html", "scope": "./", "display": "fullscreen",
                "orientation": "portrait" if number("Info/WindowH") > number("Info/WindowW") else "landscape",
                "background_color": "#000000", "theme_color": "#000000", "icons": icons}
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)

    # Every file the page loads, by the URLs it asks for (encodeURI's, for the game's files).
    files = ["index.html", "ludovant.js", "ludovant-files.json", "manifest.webmanifest"] + fetched + \
        [icon["src"] for icon in icons]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode("utf-8") + b"\0")
        with open(os.path.join(out, name), "rb") as f:
            digest.update(f.read())
    urls = ["./"] + [urllib.parse.quote(name, safe="/;,?:@&=+$-_.!~*'()#") for name in files]
    with open(os.path.join(ROOT, "web", "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("__LUDOVANT_HASH__", digest.hexdigest()[:16])
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker.replace("__LUDOVANT_FILES__", json.dumps(urls)))


def main():
    args, game_dir = export_arguments(
        "Exports a game to a static web site playable in a browser.",
        "GAME_DIR holds gam.elv (decrypted with the pass phrase setting, LUDOVANT_PASSPHRASE) and the files the "
        "game names; with --xml, the game is read from FILE and its files are looked for beside it.",
        "where to write the site (created; files of an earlier export replaced)",
        "export even when files the game names are missing: the page then does what the player does without them "
        "(a log line, and the game goes on)",
        flags=[("--small", "the web player built all for size (about 170 KB less to download, but frames of many "
                           "sprites take half as long again; built once in build/web-small)")])
    started = time.monotonic()

    run([os.path.join(ROOT, "scripts", "install-web-deps")], "installing the web build's packages")
    staging = tempfile.mkdtemp(prefix="export-web-")
    try:
        game_xml = game_files.read_game(args, game_dir, staging)

        copied = checked_files(game_xml, game_dir, args.allow_missing, "the page cannot serve it",
                               "the page logs it and plays on, as the player does",
                               "the page then plays without them, as the player does")
        build = build_player(args.small)
        out = os.path.abspath(args.out_dir)
        site_game = os.path.join(out, "game")
        if os.path.isdir(site_game):
            shutil.rmtree(site_game)
        os.makedirs(site_game)
        shutil.copyfile(game_xml, os.path.join(site_game, "game.xml"))
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    game_xml = os.path.join(site_game, "game.xml")
    named = list(copied)
    copied = copy_game_files(game_dir, copied, site_game)

    for name in ("ludovant.js", "ludovant.wasm"):
        shutil.copyfile(os.path.join(build, name), os.path.join(out, name))
    write_font(os.path.join(out, "DejaVuSans.ttf"))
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

    write_installable(out, game_dir, named, title, ET.parse(game_xml).getroot(), fetched)

    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(out) for n in names)
    print("export-web: wrote %s (%d game files, %.1f MB) in %.1f s" %
          (out, len(copied) + 1, size / 1e6, time.monotonic() - started))
    game_files.say_controls(game_xml)
    print("export-web: try it with: python3 -m http.server --directory %s 8000, then open http://127.0.0.1:8000/" % out)


if __name__ == "__main__":
    game_files.run_export(main)
