#!/usr/bin/env python3
"""How long the exported demo's page takes to show its first frame on a phone-like link, and what it downloads: headless
Chromium with DevTools' network throttling (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip; no server
compression, as python's server sends none), its cache disabled. The time is from the start of the navigation to
the first animation frame after the game has started (the page hides its loading bar then); the bytes are the
sum of every response's transfer size (the page's resource timing). Then the second visit, the cache enabled and
the service worker installed by the first: its first frame, and the bytes it took from the network.

    bench/web_first_frame.py [SITE] [runs]     (defaults: examples/demo exported into a temporary folder, 3 runs)

The figures printed are medians over the runs, one fresh browser a run, with the load average at the start and the
end. Needs Chromium and the web build (scripts/install-web-deps; scripts/export-web builds the web player).

    bench/web_first_frame.py crowd [runs] SITE [SITE...]

The start of a big game with no network in the way: each SITE an export of the still crowd game (bench_crowd game
DIR view first-frame, exported with scripts/export-web --xml DIR/game.xml SITE; several sites to compare web
players), against the plain WebGL page drawing the same crowd once (bench/web/plain-crowd.html?case=view&first=1),
served from this machine without throttling, cache disabled. The sides run in turn, one fresh browser a run, the
side going first changing from run to run; for each, the median time from the start of the navigation to the first
frame, with its parts for the game's page: the files fetched (the page's own start included), the WebAssembly
compiled and started, the game started (its files written, the game read, its first scene loaded), and the first
frame drawn; then each site's ratio to the plain page."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import web_player_test as web  # noqa: E402  (its server and headless Chromium)

# 1.6 Mbit/s down, 750 kbit/s up, in bytes a second; 150 ms round trip.
LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}
# Records the first animation frame after the game has started: the page hides its loading bar right before it
# starts the game.
HOOK = """
new MutationObserver(function (changes, observer) {
  var loading = document.getElementById('ludovant-loading');
  if (loading && loading.style.display === 'none') {
    observer.disconnect();
    requestAnimationFrame(function () { window.__firstFrame = performance.now(); });
  }
}).observe(document, {attributes: true, subtree: true, attributeFilter: ['style']});
"""
BYTES = ("performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
         ".reduce(function (sum, e) { return sum + (e.transferSize || 0); }, 0)")


# The moments the game's page goes through, from the start of the navigation: the player's module handed over
# (every file fetched), the WebAssembly started (onRuntimeInitialized called), the game started (callMain returned).
PHASES_HOOK = """
(function () {
  var phases = window.__phases = {};
  var module;
  Object.defineProperty(window, 'Module', {configurable: true,
    get: function () { return module; },
    set: function (m) {
      phases.fetched = performance.now();
      var initialized = m.onRuntimeInitialized;
      m.onRuntimeInitialized = function () {
        phases.instantiated = performance.now();
        var r = initialized.apply(this, arguments);
        phases.started = performance.now();
        return r;
      };
      module = m;
    }});
})();
"""


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def visit(page, url, cache):
    page.send("Network.enable", {}, page.session)
    page.send("Network.setCacheDisabled", {"cacheDisabled": not cache}, page.session)
    page.send("Network.emulateNetworkConditions", LINK, page.session)
    page.send("Page.enable", {}, page.session)
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": HOOK}, page.session)
    page.send("Page.navigate", {"url": url}, page.session)
    page.wait_for("window.__firstFrame > 0", "show its first frame")
    return page.evaluate("window.__firstFrame") / 1000, page.evaluate(BYTES)


def crowd_visit(url, work, plain):
    page = web.Page("about:blank", work)
    try:
        page.send("Network.enable", {}, page.session)
        page.send("Network.setCacheDisabled", {"cacheDisabled": True}, page.session)
        page.send("Page.enable", {}, page.session)
        if not plain:
            page.send("Page.addScriptToEvaluateOnNewDocument", {"source": HOOK + PHASES_HOOK}, page.session)
        page.send("Page.navigate", {"url": url}, page.session)
        page.wait_for("window.__firstFrame > 0", "show its first frame")
        first = page.evaluate("window.__firstFrame")
        if plain:
            return first, None
        phases = page.evaluate("window.__phases")
        return first, (phases["fetched"], phases["instantiated"] - phases["fetched"],
                       phases["started"] - phases["instantiated"], first - phases["started"])
    finally:
        page.close()


def crowd(args):
    runs = int(args[0]) if args and args[0].isdigit() else 5
    sites = args[1:] if args and args[0].isdigit() else args
    if not sites:
        raise SystemExit("usage: web_first_frame.py crowd [runs] SITE [SITE...]")
    work = tempfile.mkdtemp(prefix="web-first-frame-")
    try:
        plain_dir = os.path.join(work, "plain")
        os.mkdir(plain_dir)
        shutil.copyfile(os.path.join(ROOT, "bench", "web", "plain-crowd.html"), os.path.join(plain_dir, "index.html"))
        sides = [("plain WebGL", plain_dir, "index.html?case=view&first=1", True)]
        sides += [(site, site, "index.html", False) for site in sites]
        print("load average at start: %.2f" % load_average())
        times = {name: [] for name, _, _, _ in sides}
        servers = [web.Server(folder) for _, folder, _, _ in sides]
        try:
            ports = [s.__enter__().port for s in servers]
            for run in range(runs):
                order = list(range(len(sides)))
                order = order[run % len(order):] + order[:run % len(order)]
                for i in order:
                    name, _, path, plain = sides[i]
                    times[name].append(crowd_visit("http://127.0.0.1:%d/%s" % (ports[i], path), work, plain))
        finally:
            for s in servers:
                s.__exit__(None, None, None)
        print("load average at end: %.2f" % load_average())
        plain_first = statistics.median(v[0] for v in times["plain WebGL"])
        for name, _, _, plain in sides:
            first = statistics.median(v[0] for v in times[name])
            line = "%s: first frame after %.0f ms (median of %s)" % (
                name, first, ", ".join("%.0f" % v[0] for v in times[name]))
            if not plain:
                parts = [statistics.median(v[1][k] for v in times[name]) for k in range(4)]
                line += "; fetched %.0f, WebAssembly started %.0f, game started %.0f, first frame drawn %.0f ms" % \
                    tuple(parts)
                line += "; %.2fx plain WebGL's first frame" % (first / plain_first)
            print(line)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "crowd":
        crowd(sys.argv[2:])
        return
    work = tempfile.mkdtemp(prefix="web-first-frame-")
    try:
        site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(work, "site")
        runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
        if len(sys.argv) <= 1:
            subprocess.run([os.path.join(ROOT, "scripts", "export-web"), os.path.join(ROOT, "examples", "demo"), site],
                           check=True, stdout=subprocess.DEVNULL)
        size = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(site) for n in names)
        print("load average at start: %.2f; the site: %d bytes in all" % (load_average(), size))
        first, second = [], []
        with web.Server(site) as server:
            url = "http://127.0.0.1:%d/index.html" % server.port
            for _ in range(runs):
                page = web.Page("about:blank", work)
                try:
                    first.append(visit(page, url, cache=False))
                    if not os.path.isfile(os.path.join(site, "sw.js")):
                        continue  # an export without a service worker: every visit is a first one
                    page.wait_for("navigator.serviceWorker.controller !== null && caches.keys().then(function (k) {"
                                  " return k.length > 0; })", "install its service worker")
                    time.sleep(1.0)
                    second.append(visit(page, url, cache=True))
                finally:
                    page.close()
        for what, values in (("first visit (cache disabled)", first), ("second visit (service worker)", second)):
            if not values:
                continue
            print("%s: first frame after %.2f s (median of %s), %d bytes downloaded" % (
                what, statistics.median(v[0] for v in values), ", ".join("%.2f" % v[0] for v in values),
                statistics.median(v[1] for v in values)))
        print("load average at end: %.2f" % load_average())
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
