#!/usr/bin/env python3
"""How long the exported demo's page takes to show its first frame on a phone-like link, and what it downloads: headless
Chromium with DevTools' network throttling (1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip; no server
compression, as python's server sends none), its cache disabled. The time is from the start of the navigation to
the first animation frame after the game has started (the page hides its loading bar then); the bytes are the
sum of every response's transfer size (the page's resource timing). Then the second visit, the cache enabled and
the service worker installed by the first: its first frame, and the bytes it took from the network.

    bench/web_first_frame.py [SITE] [runs]     (defaults: examples/demo exported into a temporary folder, 3 runs)

The figures printed are medians over the runs, one fresh browser a run, with the load average at the start and the
end. Needs Chromium and the web build (scripts/install-web-deps; scripts/export-web builds the web player)."""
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


def main():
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
