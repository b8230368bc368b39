"""The web player against the desktop one, in headless Chromium: the page's state after a scripted run equals
`ludovant-tool run --no-render`'s, and its title screen looks like the native screenshot.

    web_player_test.py export SITE            export examples/demo to SITE (scripts/export-web)
    web_player_test.py export-missing WORK    export a game naming missing files: refused, each file reported
    web_player_test.py state SITE WORK        compare the page's state dump with the native run's
    web_player_test.py screenshot SITE WORK   compare the page's title screen with the native screenshot
    web_player_test.py live SITE WORK         play the page in real time: scaling, mouse, keyboard, quitting

The tool is $LUDOVANT_TOOL. The site is served from 127.0.0.1 by a server that stops after a bounded time."""
import base64
import http.server
import json
import select
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO = os.path.join(ROOT, "examples", "demo")
# Served for at most this long; Chromium is given a little less.
SERVE_SECONDS = 240
# 200 frames at 1/60 s: a click on the title's button starts the game, the hero walks four ways while enemies
# appear at random places, with random speeds.
FRAMES = 200
SEED = 7
SCRIPT = """# title: onto the button, click
5 mouse move 300 290
8 mouse down Left
10 mouse up Left
# game: right, down, left, up
20 key down Right
60 key up Right
62 key down Down
100 key up Down
105 key down Left
140 key up Left
145 key down Up
175 key up Up
"""
POSITION_TOLERANCE = 0.001
TITLE_FRAMES = 30
# The live page's viewport (three quarters of the demo's size), and colours of its title and game scenes.
LIVE_VIEWPORT = (480, 360)
TITLE_BACKGROUND = (30, 30, 60)
GROUND = (70, 120, 60)
# Mean colour difference (0-255) that makes an 8 x 8 block differ, and the shares of such blocks allowed outside
# the texts and in their bands.
BLOCK_TOLERANCE = 24
MAX_DIFFERING_BLOCKS = 0.002
MAX_DIFFERING_TEXT_BLOCKS = 0.15


def tool():
    path = os.environ.get("LUDOVANT_TOOL")
    if not path or not os.access(path, os.X_OK):
        sys.exit("LUDOVANT_TOOL must name the ludovant-tool binary")
    return path


class Server:
    """The site on 127.0.0.1, on a free port, in a thread; it stops by itself after SERVE_SECONDS."""

    def __init__(self, site):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site, **kwargs)

            def log_message(self, *args):
                pass

        Handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.timer = threading.Timer(SERVE_SECONDS, self.httpd.shutdown)

    def __enter__(self):
        self.thread.start()
        self.timer.start()
        return self

    def __exit__(self, *exc):
        self.timer.cancel()
        self.httpd.shutdown()
        self.httpd.server_close()


class Chromium:
    """Headless Chromium driven through its DevTools pipe (file descriptors 3 and 4, NUL-ended JSON messages)."""

    def __init__(self, work):
        self.profile = tempfile.mkdtemp(prefix="chromium-", dir=work)
        to_child_r, self.to_child = os.pipe()
        self.from_child, from_child_w = os.pipe()
        command = ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-default-apps",
                   "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--user-data-dir=" + self.profile,
                   "--window-size=800,600", "--enable-logging=stderr", "--remote-debugging-pipe", "about:blank"]

        def plumb():
            # In the child: the pipe's ends onto 3 and 4, through numbers out of their way.
            os.dup2(to_child_r, 200)
            os.dup2(from_child_w, 201)
            os.dup2(200, 3)
            os.dup2(201, 4)
            os.close(200)
            os.close(201)

        self.log = open(os.path.join(work, "chromium.log"), "w")
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                        preexec_fn=plumb, close_fds=False)
        os.close(to_child_r)
        os.close(from_child_w)
        self.buffer = b""
        self.next_id = 0

    def send(self, method, params=None, session=None, deadline=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_child, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                if time.monotonic() > deadline:
                    raise TimeoutError(method)
                ready, _, _ = select.select([self.from_child], [], [], 1.0)
                if ready:
                    chunk = os.read(self.from_child, 1 << 20)
                    if not chunk:
                        raise RuntimeError("Chromium closed its DevTools pipe")
                    self.buffer += chunk
            raw, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(raw)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def close(self):
        self.process.kill()
        self.process.wait()
        os.close(self.to_child)
        os.close(self.from_child)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One page of a fresh headless Chromium, optionally with a viewport of the given size."""

    def __init__(self, url, work, viewport=None):
        self.work = work
        self.deadline = time.monotonic() + SERVE_SECONDS - 20
        self.browser = Chromium(work)
        try:
            target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
            self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
            if viewport:
                self.send("Emulation.setDeviceMetricsOverride", {"width": viewport[0], "height": viewport[1],
                                                                 "deviceScaleFactor": 1, "mobile": False},
                          self.session)
            self.send("Page.navigate", {"url": url}, self.session)
        except BaseException:
            self.browser.close()
            raise

    def send(self, method, params=None, session=None):
        try:
            return self.browser.send(method, params, session=session, deadline=self.deadline)
        except TimeoutError:
            sys.exit("Chromium did not answer %s in time (log: %s)" % (method, os.path.join(self.work, "chromium.log")))

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, self.session)
        return result.get("result", {}).get("value")

    def wait_for(self, expression, what):
        """Polls a JavaScript expression until it is true."""
        while not self.evaluate(expression):
            if time.monotonic() > self.deadline:
                sys.exit("the page did not %s in time (Chromium's log: %s)"
                         % (what, os.path.join(self.work, "chromium.log")))
            time.sleep(0.25)

    def screenshot(self, path):
        data = base64.b64decode(self.send("Page.captureScreenshot", {"format": "png"}, self.session)["data"])
        with open(path, "wb") as f:
            f.write(data)
        return read_png(data)

    def close(self):
        self.browser.close()


def run_page(url, work, elements):
    """Opens the page, waits for its title to say it has finished, and returns the text of `elements`."""
    page = Page(url, work)
    try:
        page.wait_for("document.title == 'ludovant-done' || document.title == 'ludovant-failed'", "finish its run")
        if page.evaluate("document.title") == "ludovant-failed":
            sys.exit("the page failed: " + str(page.evaluate("document.getElementById('ludovant-message').textContent")))
        return [page.evaluate("document.getElementById(%s).textContent" % json.dumps(e)) for e in elements]
    finally:
        page.close()


def export(site):
    env = dict(os.environ)
    started = time.monotonic()
    result = subprocess.run([os.path.join(ROOT, "scripts", "export-web"), DEMO, site], env=env)
    if result.returncode != 0:
        sys.exit("scripts/export-web failed")
    print("exported examples/demo in %.1f s" % (time.monotonic() - started))


def compare_states(native, web):
    """Differences between two state dumps: positions within POSITION_TOLERANCE, everything else equal."""
    problems = []

    def close(a, b):
        return isinstance(a, (int, float)) and isinstance(b, (int, float)) and abs(a - b) <= POSITION_TOLERANCE

    for key in ("frame", "scene", "quit", "variables", "timers"):
        if native[key] != web[key]:
            problems.append("%s: native %r, web %r" % (key, native[key], web[key]))
    if len(native["objects"]) != len(web["objects"]):
        problems.append("objects: native has %d, web %d" % (len(native["objects"]), len(web["objects"])))
    for i, (n, w) in enumerate(zip(native["objects"], web["objects"])):
        for key in n:
            if key in ("x", "y"):
                if not close(n[key], w[key]) and n[key] != w[key]:
                    problems.append("object %d (%s) %s: native %r, web %r" % (i, n["nom"], key, n[key], w[key]))
            elif n[key] != w.get(key):
                problems.append("object %d (%s) %s: native %r, web %r" % (i, n["nom"], key, n[key], w.get(key)))
    for key in ("x", "y"):
        if not close(native["view"][key], web["view"][key]):
            problems.append("view %s: native %r, web %r" % (key, native["view"][key], web["view"][key]))
    if [t["text"] for t in native["texts"]] != [t["text"] for t in web["texts"]]:
        problems.append("texts: native %r, web %r" % (native["texts"], web["texts"]))
    return problems


def state(site, work):
    script_path = os.path.join(work, "input.txt")
    with open(script_path, "w") as f:
        f.write(SCRIPT)
    native = subprocess.run([tool(), "run", DEMO, "--no-render", "--frames", str(FRAMES), "--dt", "0.0166666667",
                             "--seed", str(SEED), "--input", script_path, "--dump-state", "-"],
                            stdout=subprocess.PIPE, text=True, env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if native.returncode != 0:
        sys.exit("the native run failed")
    native_state = json.loads(native.stdout[native.stdout.index("{\n"):])
    query = urllib.parse.urlencode({"frames": FRAMES, "dt": "0.0166666667", "seed": SEED, "input": SCRIPT})
    with Server(site) as server:
        text, = run_page("http://127.0.0.1:%d/index.html?%s" % (server.port, query), work, ["ludovant-state"])
    web_state = json.loads(text)
    with open(os.path.join(work, "native-state.json"), "w") as f:
        json.dump(native_state, f, indent=1)
    with open(os.path.join(work, "web-state.json"), "w") as f:
        json.dump(web_state, f, indent=1)
    created = [o for o in native_state["objects"] if o["nom"] == "Ennemi" and o["y"] != 468]
    if native_state["scene"] != 1 or not created:
        sys.exit("the scripted run did not reach the game scene with enemies created at random places: the script no "
                 "longer fits the demo")
    problems = compare_states(native_state, web_state)
    if problems:
        sys.exit("the web page's state differs from the native run's:\n  " + "\n  ".join(problems))
    print("same state after %d frames: scene %d, %d objects" % (FRAMES, web_state["scene"], len(web_state["objects"])))


def read_png(path_or_bytes):
    """Width, height and RGBA rows of an 8-bit RGB or RGBA, non-interlaced PNG."""
    data = path_or_bytes if isinstance(path_or_bytes, bytes) else open(path_or_bytes, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG layout"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 4 else bytes(
            v for px in range(width) for v in (*line[px * 3:px * 3 + 3], 255)))
        previous = line
    return width, height, rows


def differing_blocks(native_rows, other_rows, width, height, texts, skip=()):
    """The shares of 8 x 8 blocks whose mean colour differs by more than BLOCK_TOLERANCE, outside the bands of
    `texts` (key False) and in them (key True); blocks meeting a rectangle (x0, y0, x1, y1) of `skip` are not
    compared. A missing, misplaced or wrongly turned sprite, a wrong colour or background changes whole blocks;
    two text rasterisers only edge pixels."""
    bands = [(t["y"], t["y"] + 1.4 * t["size"]) for t in texts]
    block = 8
    counts = {True: [0, 0], False: [0, 0]}  # in a text band: [blocks, differing blocks]
    for by in range(0, height, block):
        in_text = any(top - block < by < bottom for top, bottom in bands)
        for bx in range(0, width, block):
            if any(x0 - block < bx < x1 and y0 - block < by < y1 for x0, y0, x1, y1 in skip):
                continue
            sums = [0] * 6
            count = 0
            for y in range(by, min(by + block, height)):
                n, w = native_rows[y], other_rows[y]
                for x in range(bx, min(bx + block, width)):
                    for k in range(3):
                        sums[k] += n[4 * x + k]
                        sums[3 + k] += w[4 * x + k]
                    count += 1
            counts[in_text][0] += 1
            if max(abs(sums[k] - sums[3 + k]) / count for k in range(3)) > BLOCK_TOLERANCE:
                counts[in_text][1] += 1
    return {key: float(d) / max(b, 1) for key, (b, d) in counts.items()}


def screenshot(site, work):
    native_png = os.path.join(work, "native-title.png")
    native_dump = os.path.join(work, "native-title.json")
    native = subprocess.run([tool(), "run", DEMO, "--frames", str(TITLE_FRAMES), "--screenshot", native_png,
                             "--dump-state", native_dump],
                            stdout=subprocess.DEVNULL, env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if native.returncode != 0:
        sys.exit("the native run could not take its screenshot (is there a display? ctest runs under xvfb-run)")
    query = urllib.parse.urlencode({"frames": TITLE_FRAMES, "render": 1})
    with Server(site) as server:
        url, = run_page("http://127.0.0.1:%d/index.html?%s" % (server.port, query), work, ["ludovant-frame"])
    prefix = "data:image/png;base64,"
    if not url.startswith(prefix):
        sys.exit("the page gave no picture of its canvas")
    web_bytes = base64.b64decode(url[len(prefix):])
    web_png = os.path.join(work, "web-title.png")
    with open(web_png, "wb") as f:
        f.write(web_bytes)
    nw, nh, native_rows = read_png(native_png)
    ww, wh, web_rows = read_png(web_bytes)
    if (nw, nh) != (ww, wh):
        sys.exit("sizes differ: native %dx%d, web %dx%d" % (nw, nh, ww, wh))
    # Texts are rasterised by two font engines (FreeType on the desktop, stb_truetype in the page): their glyphs
    # may sit a pixel or two apart, so the bands of the frame's texts are compared loosely.
    with open(native_dump) as f:
        texts = json.load(f)["texts"]
    share = differing_blocks(native_rows, web_rows, nw, nh, texts)
    print("title screen: %.2f %% of the blocks differ outside texts, %.2f %% in the texts' bands (native %s, web %s)"
          % (100 * share[False], 100 * share[True], native_png, web_png))
    if share[False] > MAX_DIFFERING_BLOCKS or share[True] > MAX_DIFFERING_TEXT_BLOCKS:
        sys.exit("the page's title screen differs from the native screenshot")


def live(site, work):
    """The page without parameters, in a viewport smaller than the game: the canvas is scaled down with its
    aspect kept, a click on the title's button (through that scaling) starts the game, Escape quits it and the
    page says "game over"."""
    with Server(site) as server:
        page = Page("http://127.0.0.1:%d/index.html" % server.port, work, viewport=LIVE_VIEWPORT)
        try:
            canvas = "document.getElementById('canvas')"
            page.wait_for(canvas + ".width == 640 && " + canvas + ".height == 480", "make its canvas the game's size")
            page.wait_for(canvas + ".getBoundingClientRect().width <= %d" % LIVE_VIEWPORT[0],
                          "scale its canvas down to the page")
            time.sleep(1.0)
            box = page.evaluate("(function (r) { return [r.left, r.top, r.width, r.height]; })(%s"
                                ".getBoundingClientRect())" % canvas)
            if abs(box[2] - LIVE_VIEWPORT[0]) > 1 or abs(box[3] * 640 - box[2] * 480) > 640:
                sys.exit("the canvas is not scaled to the %dx%d page with its aspect kept: %r" % (LIVE_VIEWPORT + (box,)))
            width, _, rows = page.screenshot(os.path.join(work, "live-title.png"))

            def colour_at(rows, game_x, game_y):
                x = int(box[0] + game_x * box[2] / 640)
                y = int(box[1] + game_y * box[3] / 480)
                return tuple(rows[y][4 * x:4 * x + 3])

            def near(c, expected):
                return max(abs(a - b) for a, b in zip(c, expected)) <= 12

            if not near(colour_at(rows, 20, 200), TITLE_BACKGROUND):
                sys.exit("the title screen is not drawn (colour %r)" % (colour_at(rows, 20, 200),))
            # The button spans 220..420 x 260..320 in game pixels.
            x, y = box[0] + 320 * box[2] / 640, box[1] + 290 * box[3] / 480
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                page.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                       "clickCount": 1}, page.session)
                time.sleep(0.2)
            time.sleep(1.0)
            _, _, rows = page.screenshot(os.path.join(work, "live-game.png"))
            if not near(colour_at(rows, 100, 100), GROUND):
                sys.exit("the click on the button did not start the game (colour %r)" % (colour_at(rows, 100, 100),))
            for kind in ("rawKeyDown", "keyUp"):
                page.send("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                     "windowsVirtualKeyCode": 27}, page.session)
                time.sleep(0.2)
            page.wait_for("document.getElementById('ludovant-message').textContent == 'game over'",
                          "show \"game over\" after Escape")
        finally:
            page.close()
    # The title's music and the click's sound were decoded and played without complaint.
    with open(os.path.join(work, "chromium.log"), errors="replace") as f:
        complaints = [line for line in f if "Failed to" in line and "CONSOLE" in line]
    if complaints:
        sys.exit("the page complained while playing:\n" + "".join(complaints))
    print("live page: scaled to %dx%d, clicked into the game, quit with Escape" % LIVE_VIEWPORT)


def export_missing(work, script="export-web", options=()):
    """A game naming files that are missing, or outside its folder, is refused at export (by `script`, given
    `options`), each file reported, and nothing is written: no folder, no zip."""
    game = os.path.join(work, "game")
    os.makedirs(os.path.join(game, "images"), exist_ok=True)
    open(os.path.join(game, "images", "present.png"), "wb").write(open(os.path.join(DEMO, "Vide.png"), "rb").read())
    with open(os.path.join(game, "game.xml"), "w", encoding="iso-8859-1") as f:
        f.write('''<?xml version="1.0" encoding="ISO-8859-1" ?>
<Game><Info><Nom value="Manque"/><WindowW value="320"/><WindowH value="240"/></Info>
<Images><Image nom="ici" fichier="images/present.png"/><Image nom="absente" fichier="images/absente.png"/></Images>
<Scenes><Scene nom="S" r="0" v="0" b="0" titre="S"><Objets/><Positions/><Events>
<Event><Type value="AND"/><Conditions/><Actions>
<Action><Type value="PlaySound" loc="false"/><Parametre value="sons/absent.wav"/></Action>
<Action><Type value="PlayMusicCanal" loc="false"/><Parametre value="../dehors.ogg"/><Parametre value="0"/></Action>
</Actions></Event></Events></Scene></Scenes></Game>
''')
    out = os.path.join(work, "site")
    shutil.rmtree(out, ignore_errors=True)
    result = subprocess.run([os.path.join(ROOT, "scripts", script), "--xml", os.path.join(game, "game.xml"), out] +
                            list(options), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    problems = []
    if result.returncode != 1:
        problems.append("exit status %d, not 1" % result.returncode)
    for expected in ("image absente names 'images/absente.png', which is missing",
                     "action PlaySound names 'sons/absent.wav', which is missing",
                     "action PlayMusicCanal names '../dehors.ogg', outside the game folder"):
        if expected not in result.stderr:
            problems.append("not reported: " + expected)
    if "present.png" in result.stderr:
        problems.append("a present file was reported")
    if os.path.exists(out) or os.path.exists(out + ".zip"):
        problems.append("the output folder was written")
    if problems:
        sys.exit("export of a game with missing files:\n  " + "\n  ".join(problems) + "\n" + result.stderr)
    print("missing files reported at export:\n" + result.stderr)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("export", "export-missing", "state", "screenshot", "live"):
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[2])
    if sys.argv[1] == "export":
        export(site)
        return
    if sys.argv[1] == "export-missing":
        os.makedirs(site, exist_ok=True)
        export_missing(site)
        return
    work = os.path.abspath(sys.argv[3])
    os.makedirs(work, exist_ok=True)
    {"state": state, "screenshot": screenshot, "live": live}[sys.argv[1]](site, work)


if __name__ == "__main__":
    main()
