"""The web player against the desktop one, in headless Chromium: the page's state after a scripted run equals
`ludovant-tool run --no-render`'s, and its title screen looks like the native screenshot.

    web_player_test.py export SITE            export examples/demo to SITE (scripts/export-web)
    web_player_test.py export-missing WORK    export a game naming missing files: refused, each file reported
    web_player_test.py state SITE WORK        compare the page's state dump with the native run's
    web_player_test.py small SITE WORK        export-web --small to SITE: a smaller player, the same state
    web_player_test.py screenshot SITE WORK   compare the page's title screen with the native screenshot
    web_player_test.py live SITE WORK         play the page in real time: scaling, mouse, keyboard, quitting
    web_player_test.py phone SITE WORK        play the page on an emulated touch phone: loading bar, taps, on-screen
                                              controls held with several fingers, layouts when turned, no scroll
                                              or zoom, window.ludovant.state(), screenshots in WORK
    web_player_test.py taps SITE WORK         a key pressed and released within one frame of an input script counts
                                              once, in the page as in ludovant-tool run
    web_player_test.py export-write-fault WORK  export-web onto /dev/full and onto a full file system: one line,
                                              status 1
    web_player_test.py export-elsewhere WORK  export-web run from a game folder, with and without --allow-missing;
                                              the page logs the missing files as the native run does and plays on
    web_player_test.py offline WORK           the page installs (the browser's check), its service worker caches the
                                              export, a reload plays with the server gone, a new export replaces
                                              the cache
    web_player_test.py replay SITE WORK       recordings cross over: a native one replays in the page (?replay= with
                                              its URL and with its text), an edited one is reported at its first
                                              differing frame there; the live page's own (?record, real frame times)
                                              replays natively with ludovant-tool run --replay
    web_player_test.py unreadable SITE WORK   a site whose game.xml does not read: the live page says the reader's
                                              own reason on the page, where no log is to be seen
    web_player_test.py resume SITE WORK       snapshots cross over: a headless run cut in the page and resumed there,
                                              a native snapshot resumed in the page and the page's resumed natively
                                              all end in the uninterrupted native run's state; the live page keeps
                                              its game when hidden, offers to continue it when opened again and
                                              goes on from it
    web_player_test.py chosen-controls WORK   a game with a controls file: a phone shows the keys, labels and sides
                                              it gives; a gamepad given to the page presses the key it maps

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
    """The site on 127.0.0.1, on a free port (or the one given), in a thread; it stops by itself after
    SERVE_SECONDS."""

    def __init__(self, site, port=0):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site, **kwargs)

            def log_message(self, *args):
                pass

        Handler.extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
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

    def __init__(self, url, work, viewport=None, phone=None, bytes_per_second=None, prelude=None):
        """viewport: (width, height) of a desktop page; phone: (width, height) of a touch phone's screen, upright
        when it is taller than wide; bytes_per_second: the network's speed; prelude: a script run in the page
        before its own."""
        self.work = work
        self.fingers = {}
        self.deadline = time.monotonic() + SERVE_SECONDS - 20
        self.browser = Chromium(work)
        try:
            target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
            self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
            if viewport:
                self.send("Emulation.setDeviceMetricsOverride", {"width": viewport[0], "height": viewport[1],
                                                                 "deviceScaleFactor": 1, "mobile": False},
                          self.session)
            if phone:
                self.turn(phone)
                self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, self.session)
            if bytes_per_second:
                self.send("Network.enable", {}, self.session)
                self.send("Network.emulateNetworkConditions", {"offline": False, "latency": 20, "uploadThroughput": -1,
                                                               "downloadThroughput": bytes_per_second}, self.session)
            if prelude:
                self.send("Page.enable", {}, self.session)
                self.send("Page.addScriptToEvaluateOnNewDocument", {"source": prelude}, self.session)
            self.send("Page.navigate", {"url": url}, self.session)
        except BaseException:
            self.browser.close()
            raise

    def send(self, method, params=None, session=None):
        try:
            return self.browser.send(method, params, session=session, deadline=self.deadline)
        except TimeoutError:
            sys.exit("Chromium did not answer %s %s in time (log: %s)"
                     % (method, json.dumps(params)[:200], os.path.join(self.work, "chromium.log")))

    def evaluate(self, expression, wait=False, strict=True):
        """The value of a JavaScript expression; with `wait`, the value its promise resolves to. An expression that
        throws ends the test when `strict`, and is None otherwise."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": wait}, self.session)
        if "exceptionDetails" in result and strict:
            sys.exit("%s failed in the page: %s" % (expression, result["exceptionDetails"]))
        return result.get("result", {}).get("value")

    def turn(self, size):
        """The phone's screen, held upright or turned on its side as its size says (2 device pixels a CSS pixel)."""
        upright = size[1] >= size[0]
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": size[0], "height": size[1], "deviceScaleFactor": 2, "mobile": True,
            "screenWidth": size[0], "screenHeight": size[1],
            "screenOrientation": {"type": "portraitPrimary" if upright else "landscapePrimary",
                                  "angle": 0 if upright else 90}}, self.session)

    def touch(self, fingers):
        """Puts down, moves or lifts fingers: {id: (x, y)} of the fingers on the screen after it (a finger left
        out is lifted)."""
        # Chromium takes the fingers on the screen with a start or a move, and the fingers lifted with an end.
        lifted = {i: xy for i, xy in self.fingers.items() if i not in fingers}
        kind = "touchEnd" if lifted else "touchStart" if set(fingers) - set(self.fingers) else "touchMove"
        self.fingers = dict(fingers)
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"id": i, "x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1}
            for i, (x, y) in (lifted if lifted else fingers).items()]}, self.session)

    def wait_for(self, expression, what):
        """Polls a JavaScript expression until it (or the promise it gives) is true."""
        while not self.evaluate(expression, wait=True, strict=False):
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


def export_write_fault(work):
    """export-web onto outputs that fail says so in one line, with status 1."""
    sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
    import export_write_fault  # noqa: E402  (tests/support/export_write_fault.py)
    problems, skipped = export_write_fault.check([os.path.join(ROOT, "scripts", "export-web"), DEMO, "OUT"],
                                                 "export-web", "site", "OUT/index.html", work)
    for line in skipped:
        print(line)
    if problems:
        sys.exit("\n".join(problems))
    print("export-web onto outputs that fail: one line each, status 1")


def small(site, work):
    """scripts/export-web --small: the web player built all for size is smaller than the default one and plays the
    scripted run to the native run's state."""
    result = subprocess.run([os.path.join(ROOT, "scripts", "export-web"), DEMO, site, "--small"])
    if result.returncode != 0:
        sys.exit("scripts/export-web --small failed")
    default = os.path.getsize(os.path.join(ROOT, "build", "web", "ludovant.wasm"))
    size = os.path.getsize(os.path.join(site, "ludovant.wasm"))
    if size >= default * 0.9:
        sys.exit("the small web player is %d bytes, against %d for the default one" % (size, default))
    print("small web player: %d bytes of WebAssembly, against %d" % (size, default))
    state(site, work)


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


def native_title(work):
    """The native run's picture of the title's TITLE_FRAMES-th frame (its PNG's path) and its state dump."""
    native_png = os.path.join(work, "native-title.png")
    native_dump = os.path.join(work, "native-title.json")
    native = subprocess.run([tool(), "run", DEMO, "--frames", str(TITLE_FRAMES), "--screenshot", native_png,
                             "--dump-state", native_dump],
                            stdout=subprocess.DEVNULL, env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if native.returncode != 0:
        sys.exit("the native run could not take its screenshot (is there a display? ctest runs under xvfb-run)")
    with open(native_dump) as f:
        return native_png, json.load(f)


def title_differs(native_png, state, other_png, who, skip=()):
    """Compares another build's picture of the title with the native one, block by block; texts are rasterised by
    other font engines (FreeType on the desktop, stb_truetype in the page), so the bands of the frame's texts are
    compared loosely. Says how much differs; true when too much does."""
    nw, nh, native_rows = read_png(native_png)
    ow, oh, other_rows = read_png(other_png)
    if (nw, nh) != (ow, oh):
        print("sizes differ: native %dx%d, %s %dx%d" % (nw, nh, who, ow, oh))
        return True
    share = differing_blocks(native_rows, other_rows, nw, nh, state["texts"], skip)
    print("title screen: %.2f %% of the blocks differ outside texts, %.2f %% in the texts' bands (native %s, %s %s)"
          % (100 * share[False], 100 * share[True], native_png, who, other_png))
    return share[False] > MAX_DIFFERING_BLOCKS or share[True] > MAX_DIFFERING_TEXT_BLOCKS


def screenshot(site, work):
    native_png, state = native_title(work)
    query = urllib.parse.urlencode({"frames": TITLE_FRAMES, "render": 1})
    with Server(site) as server:
        url, = run_page("http://127.0.0.1:%d/index.html?%s" % (server.port, query), work, ["ludovant-frame"])
    prefix = "data:image/png;base64,"
    if not url.startswith(prefix):
        sys.exit("the page gave no picture of its canvas")
    web_png = os.path.join(work, "web-title.png")
    with open(web_png, "wb") as f:
        f.write(base64.b64decode(url[len(prefix):]))
    if title_differs(native_png, state, web_png, "web"):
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
            if page.evaluate("document.querySelectorAll('[data-key], #ludovant-fullscreen:not([style*=none])').length"):
                sys.exit("a page without a touch screen shows on-screen controls or the full-screen button")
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


# The phone: a 390 x 844 touch screen (CSS pixels). The demo's game scene laid out on screens of several shapes,
# with where its controls must go: the band below the picture, the bands beside it, or over it (no room).
PHONE = (390, 844)
LAYOUTS = [((390, 844), "below"), ((844, 390), "beside"), ((667, 375), "over"), ((768, 1024), "below")]
# The page's layout: controls' mode, viewport, boxes [left, top, right, bottom] of the picture and of every control,
# and how far the page is scrolled and zoomed.
LAYOUT = """(function () {
  function box(el) { var r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; }
  return { mode: document.getElementById('ludovant-controls').className,
    size: [window.innerWidth, window.innerHeight],
    canvas: box(document.getElementById('canvas')),
    controls: Array.from(document.querySelectorAll('[data-key]')).map(function (el) {
      return [el.dataset.key].concat(box(el)); }),
    page: [window.scrollX, window.scrollY, window.visualViewport.scale, document.scrollingElement.scrollTop,
           window.getSelection().toString()] };
})()"""


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def centre(box):
    return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)


def layout_problems(layout, expected_mode, expected_keys):
    """What is wrong with a layout of the game scene: the picture's aspect or place, controls off the screen,
    over the picture when there is a band for them, or over the picture's middle."""
    problems = []
    w, h = layout["size"]
    c = layout["canvas"]
    cw, ch = c[2] - c[0], c[3] - c[1]
    if abs(cw * 480 - ch * 640) > 640 * 2:
        problems.append("the picture lost its aspect: %r" % (c,))
    if c[0] < -0.5 or c[1] < -0.5 or c[2] > w + 0.5 or c[3] > h + 0.5:
        problems.append("the picture leaves the screen: %r" % (c,))
    full = min(w / 640.0, h / 480.0)
    if cw < 0.75 * 640 * full - 1:
        problems.append("the picture is shrunk below three quarters of the screen's fit: %.0f px wide" % cw)
    if layout["mode"] != expected_mode:
        problems.append("controls %r, not %r" % (layout["mode"], expected_mode))
    keys = sorted(k[0] for k in layout["controls"])
    if keys != expected_keys:
        problems.append("controls for %r, not %r" % (keys, expected_keys))
    middle = [c[0] + cw / 3, c[1] + ch / 3, c[2] - cw / 3, c[3] - ch / 3]
    for key, *box in layout["controls"]:
        if box[0] < -0.5 or box[1] < -0.5 or box[2] > w + 0.5 or box[3] > h + 0.5:
            problems.append("%s leaves the screen: %r" % (key, box))
        if expected_mode != "over" and overlap(box, c):
            problems.append("%s covers the picture though there is room beside it: %r" % (key, box))
        if overlap(box, middle):
            problems.append("%s covers the middle of the picture: %r" % (key, box))
        if box[2] - box[0] < 24 or box[3] - box[1] < 24:
            problems.append("%s is too small to touch: %r" % (key, box))
    if layout["mode"] == "below" and any(box[1] < c[3] for _, *box in layout["controls"]):
        problems.append("a control is not below the picture")
    return problems


def phone(site, work):
    """The live page on a touch phone: the loading bar counts the bytes, a 50 ms tap on the play button starts the
    game, the on-screen controls are the keys each scene reads and hold them (several at once), the page neither
    scrolls nor zooms, and it lays the picture and controls out anew when the phone is turned."""
    with open(os.path.join(site, "ludovant-files.json")) as f:
        total = json.load(f)["bytes"]
    with Server(site) as server:
        # A network slow enough for the bar to be seen filling (about three seconds).
        page = Page("http://127.0.0.1:%d/index.html" % server.port, work, phone=PHONE,
                    bytes_per_second=max(total // 3, 1))
        try:
            bar = "[document.getElementById('ludovant-progress').value, document.getElementById('ludovant-progress').max]"
            samples = []
            page.wait_for("!!document.getElementById('ludovant-loading')", "open")
            while page.evaluate("getComputedStyle(document.getElementById('ludovant-loading')).display") != "none":
                if time.monotonic() > page.deadline:
                    sys.exit("the page did not finish loading in time")
                samples.append(page.evaluate(bar))
                time.sleep(0.1)
            final = page.evaluate(bar)
            if final != [total, total] or not any(0 < value < total for value, _ in samples):
                sys.exit("the loading bar did not count the %d bytes as they came: %r, then %r" % (total, samples, final))

            def state():
                return page.evaluate("window.ludovant.state()", wait=True)

            def wait_state(test, what, seconds=10):
                end = time.monotonic() + seconds
                while True:
                    s = state()
                    if test(s):
                        return s
                    if time.monotonic() > end:
                        sys.exit("the game did not %s (scene %r, frame %r)" % (what, s["scene"], s["frame"]))
                    time.sleep(0.1)

            def hero(s):
                found = [o for o in s["objects"] if o["nom"] == "Heros"]
                if s["scene"] != 1 or not found:
                    sys.exit("the game left its game scene (scene %d, variables %r)" % (s["scene"], s["variables"]))
                return found[0]

            def control(key):
                return centre(next(box for k, *box in page.evaluate(LAYOUT)["controls"] if k == key))

            page.wait_for("document.querySelectorAll('[data-key]').length > 0", "show its on-screen controls")
            layout = page.evaluate(LAYOUT)
            if [k[0] for k in layout["controls"]] != ["Escape"] or state()["scene"] != 0:
                sys.exit("the title scene, which reads Escape only, shows controls for %r" % layout["controls"])
            c = layout["canvas"]

            def at(game_x, game_y):
                return (c[0] + game_x * (c[2] - c[0]) / 640, c[1] + game_y * (c[3] - c[1]) / 480)

            # Swipes and pinches, on the picture and on the empty band below it, move nothing; a long press
            # selects nothing and opens no menu.
            page.evaluate("window.menus = 0; document.addEventListener('contextmenu', function (e) {"
                          " if (!e.defaultPrevented) window.menus++; }); 0")
            for x, y in (at(100, 100), (layout["size"][0] / 2, layout["size"][1] - 40)):
                page.send("Input.synthesizeScrollGesture", {"x": x, "y": y, "xDistance": 0, "yDistance": -300,
                                                            "gestureSourceType": "touch", "speed": 3000}, page.session)
                page.send("Input.synthesizePinchGesture", {"x": x, "y": y, "scaleFactor": 2.5,
                                                           "gestureSourceType": "touch"}, page.session)
                page.send("Input.synthesizeTapGesture", {"x": x, "y": y, "duration": 900, "tapCount": 1,
                                                         "gestureSourceType": "touch"}, page.session)
            moved = page.evaluate(LAYOUT)["page"]
            if moved != [0, 0, 1, 0, ""] or page.evaluate("window.menus"):
                sys.exit("touches scrolled, zoomed, selected or opened a menu: scroll %r, %r, zoom %r, scroll top %r, "
                         "selection %r, menus %r" % tuple(moved + [page.evaluate("window.menus")]))

            # A 50 ms tap on the play button (game pixels 220..420 x 260..320).
            page.touch({1: at(320, 290)})
            time.sleep(0.05)
            page.touch({})
            before = wait_state(lambda s: s["scene"] == 1, "start after a 50 ms tap on the play button")
            # The arrows, not Escape: a stray touch must not leave the game.
            page.wait_for("document.querySelectorAll('[data-key]').length == 4", "show the game scene's controls")
            # The game plays in real time: the hero leaves the enemies' row first, the screenshot comes after.
            before = state()

            # Up, out of the enemies' row, then Right: each moves the hero its way while held, and no more once let go.
            for key, axis, sign in (("Up", "y", -1), ("Right", "x", 1)):
                page.touch({1: control(key)})
                time.sleep(0.6)
                held = state()
                page.touch({})
                time.sleep(0.2)
                released = state()
                time.sleep(0.3)
                later = state()
                other = "x" if axis == "y" else "y"
                if sign * (hero(held)[axis] - hero(before)[axis]) < 40 or abs(hero(held)[other] - hero(before)[other]) > 1:
                    sys.exit("holding %s did not move the hero that way: %r to %r" % (key, hero(before), hero(held)))
                if hero(later)[axis] != hero(released)[axis]:
                    sys.exit("the hero went on after %s was let go" % key)
                before = later
            if page.evaluate("window.menus") or page.evaluate("window.getSelection().toString()"):
                sys.exit("holding a control opened a menu or selected its text")
            page.screenshot(os.path.join(work, "phone-demo-portrait.png"))

            # Turned on its side: the picture is fitted anew, with the controls beside it. Right held by one finger
            # while a second holds Up, lets go, then Escape typed on a keyboard.
            page.turn((844, 390))
            page.wait_for("window.innerWidth == 844", "turn")
            time.sleep(0.3)
            problems = layout_problems(page.evaluate(LAYOUT), "beside", PAD_GAME_KEYS)
            if problems:
                sys.exit("turned on its side:\n  " + "\n  ".join(problems))
            right, up = control("Right"), control("Up")
            page.touch({1: right})
            time.sleep(0.4)
            alone = state()
            page.touch({1: right, 2: up})
            time.sleep(0.4)
            both = state()
            page.touch({1: right})
            time.sleep(0.2)
            up_let_go = state()
            time.sleep(0.4)
            again = state()
            if not (hero(both)["x"] > hero(alone)["x"] + 25 and hero(both)["y"] < hero(alone)["y"] - 25):
                sys.exit("Right and Up held together did not move the hero up and right: %r, %r" % (hero(alone), hero(both)))
            if not (hero(again)["x"] > hero(up_let_go)["x"] + 25 and hero(again)["y"] == hero(up_let_go)["y"]):
                sys.exit("once the other finger let Up go, the hero did not go on right only: %r, %r"
                         % (hero(up_let_go), hero(again)))
            # The page draws no frame while its picture is taken: the long frame after it may take the hero far.
            page.touch({1: right, 2: up})
            time.sleep(0.2)
            page.screenshot(os.path.join(work, "phone-demo-landscape-two-fingers.png"))
            page.touch({1: right})
            for kind in ("rawKeyDown", "keyUp"):
                page.send("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                     "windowsVirtualKeyCode": 27}, page.session)
                time.sleep(0.05)
            page.wait_for("document.getElementById('ludovant-message').textContent == 'game over'",
                          "end on Escape typed while Right was held")
            page.touch({})
            if not state()["quit"]:
                sys.exit("the state after the game's end does not say it quit")
        finally:
            page.close()
    layouts(work)
    print("phone page: loading bar over %d bytes, a 50 ms tap started the demo, on-screen Up and Right moved the "
          "hero, Right and Up held together, Escape typed while Right was held ended it; laid out on %s; "
          "screenshots in %s" % (total, ", ".join("%dx%d %s" % (w, h, m) for (w, h), m in LAYOUTS), work))


# A game whose first scene reads the arrows, Space and Return and nothing else happens; Space leads to a scene that
# reads no key.
CONTROLS_GAME = """<?xml version="1.0" encoding="ISO-8859-1" ?>
<Game><Info><Nom value="Touches"/><WindowW value="640"/><WindowH value="480"/></Info><Images/>
<Scenes><Scene nom="Touches" r="40" v="90" b="140" titre="Touches"><Objets/><Positions/><Events>
""" + "".join("""<Event><Type value="AND"/><Conditions><Condition><Type value="KeyPressed" loc="false" Contraire="false"/>
<Parametre value="%s"/></Condition></Conditions><Actions>%s</Actions></Event>
""" % (key, '<Action><Type value="Scene" loc="false"/><Parametre value="Aucune"/></Action>' if key == "Space" else "")
              for key in ("Left", "Right", "Up", "Down", "Return", "Space")) + """</Events></Scene>
<Scene nom="Aucune" r="90" v="40" b="40" titre="Aucune"><Objets/><Positions/><Events/></Scene></Scenes></Game>
"""
PAD_GAME_KEYS = ["Down", "Left", "Right", "Up"]


def layouts(work):
    """The controls game on screens of several shapes: the picture fitted, its controls in the free bands or over
    its corners; Space held leads to a scene that reads no key, and the controls go."""
    game = os.path.join(work, "controls-game")
    os.makedirs(game, exist_ok=True)
    shutil.copyfile(os.path.join(DEMO, "Vide.png"), os.path.join(game, "Vide.png"))
    with open(os.path.join(game, "game.xml"), "w", encoding="iso-8859-1") as f:
        f.write(CONTROLS_GAME)
    site = os.path.join(work, "controls-site")
    result = subprocess.run([os.path.join(ROOT, "scripts", "export-web"), "--xml", os.path.join(game, "game.xml"),
                             site], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit("export of the controls game failed:\n" + result.stdout)
    keys = ["Down", "Left", "Return", "Right", "Space", "Up"]
    with Server(site) as server:
        page = Page("http://127.0.0.1:%d/index.html" % server.port, work, phone=PHONE)
        try:
            page.wait_for("document.querySelectorAll('[data-key]').length == 6", "show the scene's controls")
            labels = page.evaluate("Array.from(document.querySelectorAll('.buttons [data-key]')).map("
                                   "function (e) { return e.dataset.key + '=' + e.textContent; })")
            if labels != ["Return=Enter", "Space=Space"]:
                sys.exit("the buttons are not labelled with names players know: %r" % labels)
            for size, mode in LAYOUTS:
                page.turn(size)
                page.wait_for("window.innerWidth == %d && window.innerHeight == %d" % size, "take its new size")
                time.sleep(0.3)
                problems = layout_problems(page.evaluate(LAYOUT), mode, keys)
                # A control held shows it is.
                page.touch({1: centre(next(b for k, *b in page.evaluate(LAYOUT)["controls"] if k == "Right"))})
                time.sleep(0.2)
                page.screenshot(os.path.join(work, "phone-%dx%d.png" % size))
                page.touch({})
                if problems:
                    sys.exit("laid out on %dx%d:\n  " % size + "\n  ".join(problems))
            space = centre(next(b for k, *b in page.evaluate(LAYOUT)["controls"] if k == "Space"))
            page.touch({1: space})
            time.sleep(0.1)
            page.touch({})
            page.wait_for("window.ludovant.state().then(function (s) { return s.scene == 1; })", "change scene")
            time.sleep(0.3)
            after = page.evaluate(LAYOUT)
            if after["controls"] or after["mode"] != "none":
                sys.exit("a scene that reads no key shows controls: %r" % after["controls"])
        finally:
            page.close()


# A gamepad given to the page: the browser's standard layout, the button numbers in window.padHeld held down.
FAKE_GAMEPAD = """
window.padHeld = [];
navigator.getGamepads = function () {
  var buttons = [];
  for (var i = 0; i < 17; ++i) {
    var down = window.padHeld.indexOf(i) >= 0;
    buttons.push({ pressed: down, touched: down, value: down ? 1 : 0 });
  }
  return [{ id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
            axes: [0, 0, 0, 0], buttons: buttons }];
};
"""


def chosen_controls(work):
    """The maker's controls file: a phone shows only the keys it lists, with its labels and on its sides; a
    gamepad given to the page presses the key the file gives its Y button, and the game changes scene."""
    game = os.path.join(work, "chosen-game")
    os.makedirs(game, exist_ok=True)
    shutil.copyfile(os.path.join(DEMO, "Vide.png"), os.path.join(game, "Vide.png"))
    with open(os.path.join(game, "game.xml"), "w", encoding="iso-8859-1") as f:
        f.write(CONTROLS_GAME)
    with open(os.path.join(game, "controls.txt"), "w", encoding="utf-8") as f:
        f.write('touch Space "Saut \u00e9lev\u00e9" left\ntouch Left\ntouch Right\npad Y Space\n')
    site = os.path.join(work, "chosen-site")
    result = subprocess.run([os.path.join(ROOT, "scripts", "export-web"), "--xml", os.path.join(game, "game.xml"),
                             site], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit("export of the controls game failed:\n" + result.stdout)
    said = 'touch:   Space "Saut \u00e9lev\u00e9" (left)  Left (right)  Right (right)'
    if said not in result.stdout:
        sys.exit("the export does not say the scene's controls (%r):\n%s" % (said, result.stdout))
    with Server(site) as server:
        page = Page("http://127.0.0.1:%d/index.html" % server.port, work, phone=PHONE, prelude=FAKE_GAMEPAD)
        try:
            page.wait_for("document.querySelectorAll('[data-key]').length == 3", "show the file's three controls")
            layout = page.evaluate(LAYOUT)
            boxes = {k: b for k, *b in layout["controls"]}
            if sorted(boxes) != ["Left", "Right", "Space"]:
                sys.exit("the controls shown are %r, not the file's" % sorted(boxes))
            label = page.evaluate("document.querySelector('[data-key=Space]').textContent")
            if label != "Saut \u00e9lev\u00e9":
                sys.exit("the Space button reads %r, not the file's label" % label)
            if not boxes["Space"][2] <= boxes["Left"][0]:
                sys.exit("the button is not at the left of the pad, as the file asks: %r" % boxes)
            page.screenshot(os.path.join(work, "phone-chosen.png"))
            page.evaluate("window.padHeld = [3]; true")  # Y
            page.wait_for("window.ludovant.state().then(function (s) { return s.scene == 1; })",
                          "change scene on the gamepad's Y button")
        finally:
            page.close()

        # A session played with a pad replays both ways: a native run's recording in the page, the page's own
        # recording natively.
        native = os.path.join(site, "pad-recording.txt")
        script = os.path.join(work, "pad-input.txt")
        with open(script, "w") as f:
            f.write("20 pad 0 button Y down\n24 pad 0 button Y up\n")
        made = subprocess.run([tool(), "run", game, "--xml", os.path.join(game, "game.xml"), "--no-render",
                               "--frames", "60", "--input", script, "--record", native],
                              capture_output=True, text=True, env=dict(os.environ, ALSOFT_DRIVERS="null"))
        if made.returncode != 0 or " key down Space\n" not in open(native).read():
            sys.exit("the native run's pad did not press Space:\n" + made.stdout[-2000:] + made.stderr[-2000:])
        log = replay_in_page(server, work, "pad-recording.txt")
        if "replay matches all 60 frames" not in log:
            sys.exit("the native pad recording does not replay in the page:\n" + log[-2000:])
        page = Page("http://127.0.0.1:%d/index.html?record" % server.port, work, viewport=(640, 480),
                    prelude=FAKE_GAMEPAD)
        try:
            page.wait_for("document.getElementById('canvas').width == 640", "make its canvas the game's size")
            time.sleep(0.5)
            page.evaluate("window.padHeld = [3]; true")
            page.wait_for("window.ludovant.state().then(function (s) { return s.scene == 1; })",
                          "change scene on the gamepad's Y button, recording")
            page.evaluate("window.padHeld = []; true")
            time.sleep(0.5)
            recorded = page.evaluate("window.ludovant.recording()", wait=True)
        finally:
            page.close()
    web_recording = os.path.join(work, "pad-web-recording.txt")
    with open(web_recording, "w") as f:
        f.write(recorded)
    frames = recorded.count(" state ")
    back = subprocess.run([tool(), "run", game, "--xml", os.path.join(game, "game.xml"), "--no-render", "--replay",
                           web_recording], capture_output=True, text=True, env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if back.returncode != 0 or "replay matches all %d frames" % frames not in back.stdout:
        sys.exit("the page's pad recording does not replay natively:\n" + back.stdout[-3000:] + back.stderr[-2000:])
    print("the file's controls shown on a phone, a gamepad's Y pressed the key the file gives it; pad sessions "
          "replay both ways (%d frames from the page)" % frames)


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
    # The game's folder with a gam.elv older than the XML file beside it: said, as the missing files are.
    subprocess.run([tool(), "pack", os.path.join(game, "game.xml"), "-o",
                    os.path.join(game, "gam.elv")], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    packed = os.path.getmtime(os.path.join(game, "gam.elv"))
    os.utime(os.path.join(game, "game.xml"), (packed + 10, packed + 10))
    folder = subprocess.run([os.path.join(ROOT, "scripts", script), game, out] + list(options),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if folder.returncode != 1 or "game.xml is newer than gam.elv" not in folder.stderr:
        problems.append("a gam.elv older than its game.xml was not said (exit status %d):\n%s" %
                        (folder.returncode, folder.stderr))
    if problems:
        sys.exit("export of a game with missing files:\n  " + "\n  ".join(problems) + "\n" + result.stderr)
    print("missing files reported at export:\n" + result.stderr + folder.stderr)


# The game of the player's input tests: it counts the presses of Space and the clicks of the left button (a
# press counts when the key or button is down and was not in the frame before).
TAPS_GAME = os.path.join(ROOT, "tests", "fixtures", "taps", "game.xml")
# Space tapped within one frame twice, held over frames, and tapped right after its release; two clicks within one
# frame each.
TAPS_SCRIPT = """5 key down Space
5 key up Space
7 mouse move 10 60
7 mouse down Left
7 mouse up Left
9 key down Space
9 key up Space
12 key down Space
14 mouse down Left
14 mouse up Left
20 key up Space
21 key down Space
21 key up Space
"""
TAPS = {"touches": 4, "clics": 2}


def taps(site, work):
    """Presses and releases within one frame of an input script are seen once each, by the page as by
    ludovant-tool run: the counting game counts every press and every click."""
    out = os.path.join(work, "site")
    result = subprocess.run([os.path.join(ROOT, "scripts", "export-web"), "--xml", TAPS_GAME, out],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit("export of the counting game failed:\n" + result.stdout)
    script = os.path.join(work, "taps.txt")
    with open(script, "w") as f:
        f.write(TAPS_SCRIPT)
    native = subprocess.run([tool(), "run", "--xml", TAPS_GAME, os.path.dirname(TAPS_GAME), "--no-render",
                             "--frames", "30", "--input", script, "--dump-state", "-"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if native.returncode != 0:
        sys.exit("the native run of the counting game failed:\n" + native.stderr)
    native_state = json.loads(native.stdout[native.stdout.index("{\n"):])
    query = urllib.parse.urlencode({"frames": 30, "input": TAPS_SCRIPT})
    with Server(out) as server:
        text, = run_page("http://127.0.0.1:%d/index.html?%s" % (server.port, query), work, ["ludovant-state"])
    counts = {}
    for name, s in (("native", native_state), ("page", json.loads(text))):
        variables = dict(s["variables"])
        counts[name] = {key: variables.get(key) for key in TAPS}
    if counts != {"native": TAPS, "page": TAPS}:
        sys.exit("counted: %r, not %r each" % (counts, TAPS))
    print("%r counted by the native run and by the page, most of them pressed and released in one frame" % TAPS)


def replay_in_page(server, work, value):
    """The page's log after replaying a recording given by URL or text."""
    query = urllib.parse.urlencode({"replay": value})
    log, = run_page("http://127.0.0.1:%d/index.html?%s" % (server.port, query), work, ["ludovant-log"])
    return log


def replay(site, work):
    script_path = os.path.join(work, "input.txt")
    with open(script_path, "w") as f:
        f.write(SCRIPT)
    recording = os.path.join(site, "native-recording.txt")
    native = subprocess.run([tool(), "run", DEMO, "--no-render", "--frames", str(FRAMES), "--seed", str(SEED),
                             "--input", script_path, "--record", recording],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if native.returncode != 0:
        sys.exit("the native recording failed:\n" + native.stderr)
    with open(recording) as f:
        text = f.read()
    edited = text.replace("\n62 key down Down\n", "\n70 key down Down\n")
    if edited == text:
        sys.exit("the recording holds no '62 key down Down' line to edit: the script no longer fits")
    with Server(site) as server:
        for how, value in (("its URL", "native-recording.txt"), ("its text", text)):
            log = replay_in_page(server, work, value)
            if "replay matches all %d frames" % FRAMES not in log:
                sys.exit("the native recording given by %s does not replay in the page:\n%s" % (how, log[-2000:]))
        log = replay_in_page(server, work, edited)
        if "replay differs from the recording at frame 62:" not in log or "Heros.y: recorded" not in log:
            sys.exit("the edited recording is not reported at frame 62 with the hero's place:\n%s" % log[-2000:])

        # The live page records what is played on it, with the browser's own frame times.
        page = Page("http://127.0.0.1:%d/index.html?record" % server.port, work, viewport=(640, 480))
        try:
            canvas = "document.getElementById('canvas')"
            page.wait_for(canvas + ".width == 640", "make its canvas the game's size")
            time.sleep(1.0)
            box = page.evaluate("(function (r) { return [r.left, r.top, r.width, r.height]; })(%s"
                                ".getBoundingClientRect())" % canvas)
            x, y = box[0] + 320 * box[2] / 640, box[1] + 290 * box[3] / 480
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                page.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                       "clickCount": 1}, page.session)
                time.sleep(0.2)
            for key, code, held in (("ArrowRight", 39, 0.8), ("ArrowDown", 40, 0.5)):
                page.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": key, "code": key,
                                                     "windowsVirtualKeyCode": code}, page.session)
                time.sleep(held)
                page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": key,
                                                     "windowsVirtualKeyCode": code}, page.session)
            # A loaded machine gives the page few frames a second: wait for enough of them, not for a fixed time.
            deadline = time.time() + 60
            while True:
                time.sleep(0.5)
                recorded = page.evaluate("window.ludovant.recording()", wait=True)
                if recorded.count(" state ") >= 60 or time.time() > deadline:
                    break
        finally:
            page.close()
    web_recording = os.path.join(work, "web-recording.txt")
    with open(web_recording, "w") as f:
        f.write(recorded)
    frames = recorded.count(" state ")
    if frames < 60 or " key down Right\n" not in recorded or " mouse down Left\n" not in recorded:
        sys.exit("the page's recording misses what was played (%d frames):\n%s" % (frames, recorded[:3000]))
    back = subprocess.run([tool(), "run", DEMO, "--no-render", "--replay", web_recording],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                          env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if back.returncode != 0 or "replay matches all %d frames" % frames not in back.stdout:
        sys.exit("the page's recording does not replay natively:\n" + back.stdout[-3000:] + back.stderr[-2000:])
    print("a native recording of %d frames replays in the page (by URL and by text), an edited one parts at frame "
          "62; the page's own recording of %d frames replays natively" % (FRAMES, frames))


def resume(site, work):
    script_path = os.path.join(work, "input.txt")
    with open(script_path, "w") as f:
        f.write(SCRIPT)
    env = dict(os.environ, ALSOFT_DRIVERS="null")
    common = ["--dt", "0.0166666667", "--seed", str(SEED), "--input", script_path]
    native = subprocess.run([tool(), "run", DEMO, "--no-render", "--frames", str(FRAMES), "--dump-state", "-"] + common,
                            stdout=subprocess.PIPE, text=True, env=env)
    if native.returncode != 0:
        sys.exit("the native run failed")
    whole = json.loads(native.stdout[native.stdout.index("{\n"):])
    base = {"dt": "0.0166666667", "seed": SEED, "input": SCRIPT}
    with Server(site) as server:
        def page(**query):
            url = "http://127.0.0.1:%d/index.html?%s" % (server.port, urllib.parse.urlencode(dict(base, **query)))
            return run_page(url, work, ["ludovant-state", "ludovant-kept", "ludovant-log"])

        # Cut on the title, on the scene change, in the game scene with enemies on their way, and later on.
        for cut in (13, 14, 70, 150):
            native_snapshot = os.path.join(work, "native-%d.snapshot" % cut)
            if subprocess.run([tool(), "run", DEMO, "--no-render", "--frames", str(cut), "--snapshot-at", str(cut),
                               native_snapshot] + common, stdout=subprocess.DEVNULL, env=env).returncode != 0:
                sys.exit("the native snapshot at %d failed" % cut)
            _, web_snapshot, _ = page(frames=cut, keep=1)
            if not web_snapshot:
                sys.exit("the page's headless run kept no snapshot")
            with open(native_snapshot, "rb") as f:
                from_native = base64.b64encode(f.read()).decode()
            for who, snapshot in (("the page's", web_snapshot), ("the native", from_native)):
                state, _, log = page(frames=FRAMES - cut, resume=snapshot)
                problems = compare_states(whole, json.loads(state))
                if problems or "refused" in log:
                    sys.exit("%s snapshot at %d resumed in the page does not end as the uninterrupted run:\n  %s\n%s"
                             % (who, cut, "\n  ".join(problems), log[-2000:]))
            page_snapshot = os.path.join(work, "web-%d.snapshot" % cut)
            with open(page_snapshot, "wb") as f:
                f.write(base64.b64decode(web_snapshot))
            back = subprocess.run([tool(), "run", DEMO, "--no-render", "--resume", page_snapshot, "--frames",
                                   str(FRAMES - cut), "--dump-state", "-"] + common,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
            if back.returncode != 0 or "refused" in back.stderr:
                sys.exit("the page's snapshot at %d does not resume natively:\n%s" % (cut, back.stderr[-2000:]))
            problems = compare_states(whole, json.loads(back.stdout[back.stdout.index("{\n"):]))
            if problems:
                sys.exit("the page's snapshot at %d resumed natively does not end as the uninterrupted run:\n  %s"
                         % (cut, "\n  ".join(problems)))

        # The live page: into the game, hidden (its game kept), opened again: the offer, then the kept game.
        live = Page("http://127.0.0.1:%d/index.html" % server.port, work, viewport=(640, 480))
        try:
            canvas = "document.getElementById('canvas')"
            live.wait_for(canvas + ".width == 640", "make its canvas the game's size")
            time.sleep(1.0)
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                live.send("Input.dispatchMouseEvent", {"type": kind, "x": 320, "y": 290, "button": "left",
                                                       "clickCount": 1}, live.session)
                time.sleep(0.2)
            live.wait_for("window.ludovant.state().then(function (s) { return s.scene == 1 && s.frame > 60; })",
                          "start the game")
            live.evaluate("window.dispatchEvent(new Event('pagehide'))")
            kept = live.evaluate("window.localStorage.getItem('ludovant-kept:/index.html')")
            if not kept:
                sys.exit("the live page kept nothing in the browser's storage when hidden")
            kept_frame = int(base64.b64decode(kept).split(b"\nrun ")[1].split(b" ")[1])
            live.send("Page.reload", {}, live.session)
            live.wait_for("document.getElementById('ludovant-continue').style.display == 'flex'",
                          "offer to continue the kept game")
            live.screenshot(os.path.join(work, "continue-offer.png"))
            box = live.evaluate("(function (r) { return [r.left + r.width / 2, r.top + r.height / 2]; })("
                                "document.getElementById('ludovant-continue-yes').getBoundingClientRect())")
            for kind in ("mousePressed", "mouseReleased"):
                live.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1], "button": "left",
                                                       "clickCount": 1}, live.session)
            live.wait_for("window.ludovant.state().then(function (s) { return s.frame > %d; })" % kept_frame,
                          "go on from the kept game")
            state = live.evaluate("window.ludovant.state()", wait=True)
            if state["scene"] != 1:
                sys.exit("the continued game is not in the kept game's scene: %r" % state["scene"])
            live.screenshot(os.path.join(work, "continued.png"))
        finally:
            live.close()
    print("runs cut after frames 13, 14, 70 and 150 end in the uninterrupted run's state: resumed in the page from "
          "the page's and from a native snapshot, and natively from the page's; the live page kept its game at frame "
          "%d when hidden, offered to continue it and went on from it" % kept_frame)


def export_elsewhere(work):
    """export-web started from a game folder: the repository is found from the script's place. A game naming
    missing files is refused, and the message says what to do; with --allow-missing it is exported as it is, and
    the page logs each missing file with the native run's lines and plays on."""
    game = os.path.join(work, "game")
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(DEMO, game, ignore=shutil.ignore_patterns("gam.elv", "make-demo.py"))
    missing = ["images/etoile.png", "sons/clic.wav"]
    for name in missing:
        os.remove(os.path.join(game, name))
    packed = subprocess.run([tool(), "pack", "game.xml", "-o", "gam.elv"], cwd=game, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    if packed.returncode != 0:
        sys.exit("packing the game failed:\n" + packed.stdout)
    os.remove(os.path.join(game, "game.xml"))
    site = os.path.join(work, "site")
    shutil.rmtree(site, ignore_errors=True)
    command = [os.path.join(ROOT, "scripts", "export-web"), ".", "../site"]
    refused = subprocess.run(command, cwd=game, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    problems = []
    if refused.returncode != 1 or os.path.exists(site):
        problems.append("without --allow-missing: exit status %d, site written: %s"
                        % (refused.returncode, os.path.exists(site)))
    for expected in ["'%s', which is missing" % name for name in missing] + ["--allow-missing"]:
        if expected not in refused.stderr:
            problems.append("without --allow-missing, not said: " + expected)
    allowed = subprocess.run(command + ["--allow-missing"], cwd=game, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    if allowed.returncode != 0 or not os.path.isfile(os.path.join(site, "index.html")):
        problems.append("with --allow-missing: exit status %d, no page" % allowed.returncode)
    for name in missing:
        if "warning: " not in allowed.stderr or name not in allowed.stderr:
            problems.append("with --allow-missing, no warning for " + name)
    if problems:
        sys.exit("export-web from the game folder:\n  " + "\n  ".join(problems) + "\n" + refused.stderr +
                 allowed.stdout + allowed.stderr)

    # The title's button clicked (its sound is missing), then the game scene (the star's image is missing).
    script = os.path.join(work, "input.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    native = subprocess.run([tool(), "run", game, "--no-render", "--frames", "60", "--input", script,
                             "--dump-state", "-"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, ALSOFT_DRIVERS="null"))
    if native.returncode != 0:
        sys.exit("the native run of the game with missing files failed")
    native_state = json.loads(native.stdout[native.stdout.index("{\n"):])
    query = urllib.parse.urlencode({"frames": 60, "input": SCRIPT})
    with Server(site) as server:
        page = Page("http://127.0.0.1:%d/index.html?%s" % (server.port, query), work)
        try:
            page.wait_for("document.title == 'ludovant-done' || document.title == 'ludovant-failed'", "finish its run")
            web_state = json.loads(page.evaluate("document.getElementById('ludovant-state').textContent") or "null")
            web_log = page.evaluate("document.getElementById('ludovant-log').textContent").split("\n")
        finally:
            page.close()
    with open(os.path.join(work, "chromium.log"), errors="replace") as f:
        console = f.read()

    def naming(lines):
        return [line for line in lines if any(name in line for name in missing)]

    # With the state dump on standard output, the native run writes its log on the error stream, beside the
    # decoders' complaints; the page writes its log in #ludovant-log and the complaints in the console.
    native_lines, web_lines = naming(native.stderr.splitlines()), naming(web_log)
    unsaid = [line for line in native_lines if line not in web_lines and line not in console]
    unknown = [line for line in web_lines if line not in native_lines]
    if len(native_lines) < 3 or unsaid or unknown:
        sys.exit("the lines naming the missing files differ:\n native %r\n not in the page %r\n only in the page %r"
                 % (native_lines, unsaid, unknown))
    if not web_state or web_state["scene"] != native_state["scene"] or web_state["scene"] != 1:
        sys.exit("the page did not play on into the game scene as the native run did")
    print("export-web from the game folder: refused without --allow-missing, exported with it; the page said\n  " +
          "\n  ".join(native_lines) + "\nas the native run did, and played on into the game scene")


def unreadable(site, work):
    """The demo's site with a game.xml cut short: the live page has no log to read, so its message says the
    reader's own reason."""
    broken = os.path.join(work, "site")
    shutil.rmtree(broken, ignore_errors=True)
    shutil.copytree(site, broken)
    with open(os.path.join(broken, "game", "game.xml"), "w") as f:
        f.write("<Game>")
    with Server(broken) as server:
        page = Page("http://127.0.0.1:%d/index.html" % server.port, work)
        try:
            page.wait_for("document.title == 'ludovant-failed'", "say it cannot start")
            message = page.evaluate("document.getElementById('ludovant-message').textContent")
        finally:
            page.close()
    if "cannot start" not in message or "Error reading Element value" not in message:
        sys.exit("the page's message does not say why the game cannot start: %r" % message)
    print("a site whose game.xml does not read: the page says " + message)


def cached_files(page):
    """The service worker's caches of the page's origin: {name: [URL paths]}."""
    return page.evaluate("caches.keys().then(function (names) { return Promise.all(names.map(function (name) {"
                         " return caches.open(name).then(function (c) { return c.keys(); }).then(function (r) {"
                         " return [name, r.map(function (q) { return new URL(q.url).pathname; })]; }); })); })"
                         ".then(function (pairs) { var o = {}; pairs.forEach(function (p) { o[p[0]] = p[1]; });"
                         " return o; })", wait=True)


def worker_cache(site):
    """The cache name's end and the files the site's service worker keeps, as written by the export."""
    text = open(os.path.join(site, "sw.js"), encoding="utf-8").read()
    files = json.loads(text[text.index("var FILES = ") + 12:text.index(";", text.index("var FILES = "))])
    return text.split("var CACHE = PREFIX + '")[1].split("'")[0], files


def offline(work):
    """The page installs and plays offline: the browser's installability check finds nothing missing, the service
    worker keeps every file of the export in a cache named after its hash, with the server gone a reload plays the
    game from there, and a new export of the game replaces that cache by its own."""
    game = os.path.join(work, "game")
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(DEMO, game, ignore=shutil.ignore_patterns("gam.elv"))
    site = os.path.join(work, "site")
    shutil.rmtree(site, ignore_errors=True)

    def export_game():
        if subprocess.run([os.path.join(ROOT, "scripts", "export-web"), "--xml", os.path.join(game, "game.xml"),
                           site], stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit("scripts/export-web failed")
        return worker_cache(site)

    first_hash, files = export_game()
    playing = "ludovant.state().then(function (s) { return s.frame > 10 && s.scene == 0; })"
    server = Server(site).__enter__()
    port = server.port
    page = Page("http://127.0.0.1:%d/index.html" % port, work)
    problems = []
    try:
        page.wait_for(playing, "play the title")
        page.wait_for("navigator.serviceWorker.controller !== null", "come under its service worker")
        deadline = time.monotonic() + 30
        while True:
            errors = page.send("Page.getInstallabilityErrors", {}, page.session).get("installabilityErrors")
            if not errors or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        if errors:
            problems.append("the browser would not install the page: %s" % json.dumps(errors))
        page.wait_for("caches.keys().then(function (k) { return k.length == 1; })", "fill its cache")
        caches = cached_files(page)
        name, kept = next(iter(caches.items()))
        missing = [f for f in files if "/" + f.replace("./", "", 1) not in kept]
        if not name.endswith(" " + first_hash) or missing:
            problems.append("the cache %r lacks %s (it holds %s)" % (name, missing, kept))
        server.__exit__()
        server = None
        page.send("Page.reload", {"ignoreCache": True}, page.session)
        time.sleep(0.5)
        # The page kept the game it was playing: reopened, it offers to continue; a tap on "Start anew" plays the
        # title (the game's state is awaited only once it has started).
        page.wait_for("(function () { var b = document.getElementById('ludovant-continue-no');"
                      " if (b && b.offsetParent !== null) { b.click(); return false; } return %s; })()" % playing,
                      "play the title again with the server gone")
        # The title's background at 20, 200 in game pixels, wherever the canvas is.
        x, y = page.evaluate("(function (r) { return [Math.round(r.left + 20 * r.width / 640),"
                             " Math.round(r.top + 200 * r.height / 480)]; })"
                             "(document.getElementById('canvas').getBoundingClientRect())")
        _, _, rows = page.screenshot(os.path.join(work, "offline-title.png"))
        colour = tuple(rows[y][4 * x:4 * x + 3])
        if max(abs(a - b) for a, b in zip(colour, TITLE_BACKGROUND)) > 12:
            problems.append("the title is not drawn offline (colour %r)" % (colour,))
        # A new export of the changed game, served at the same address: the next visit brings its cache in and
        # drops the old one.
        with open(os.path.join(game, "game.xml"), "ab") as f:
            f.write(b"\n<!-- changed -->\n")
        second_hash, _ = export_game()
        server = Server(site, port).__enter__()
        page.send("Page.reload", {}, page.session)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            names = list((cached_files(page) or {}).keys())
            if len(names) == 1 and names[0].endswith(" " + second_hash):
                break
            time.sleep(0.5)
        else:
            problems.append("after a new export the caches are %r, not the new export's alone (%s)" %
                            (names, second_hash))
    finally:
        page.close()
        if server:
            server.__exit__()
    if problems:
        sys.exit("the installable page:\n  " + "\n  ".join(problems))
    print("installable page: no installability error, %d files cached under %s, played offline, replaced by a new "
          "export's cache" % (len(files), first_hash))


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("export", "export-missing", "export-elsewhere", "export-write-fault",
                                                 "state", "screenshot", "live", "phone", "taps", "replay", "unreadable",
                                                 "chosen-controls", "offline", "small", "resume"):
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[2])
    if sys.argv[1] == "export":
        export(site)
        return
    if sys.argv[1] in ("export-missing", "export-elsewhere", "export-write-fault", "chosen-controls", "offline"):
        os.makedirs(site, exist_ok=True)
        {"export-missing": export_missing, "export-elsewhere": export_elsewhere,
         "export-write-fault": export_write_fault, "chosen-controls": chosen_controls,
         "offline": offline}[sys.argv[1]](site)
        return
    work = os.path.abspath(sys.argv[3])
    os.makedirs(work, exist_ok=True)
    {"small": small, "state": state, "screenshot": screenshot, "live": live, "phone": phone, "taps": taps,
     "replay": replay, "unreadable": unreadable, "resume": resume}[sys.argv[1]](site, work)


if __name__ == "__main__":
    main()
