#!/usr/bin/env python3
"""The browser build's figures, in Debian's chromium, headless, served by dwell-backend --web on
127.0.0.1, on the CPUs this process may use (run it under `taskset -c 0,1` for two):

  load   a cold load (a new browser profile, nothing cached) to the title's first frame: the time
         from the navigation to the report of a one-frame run (`frames=1&realtime&report`), and the
         bytes the page downloaded as they came over the wire (compressed);
  frame  a frame of the game screen with the platform full at 1280x720 (FrameBench.cpp, on the
         browser's animation frames with no frame-rate limit): the update and draw on the main
         thread, and the time from one animation frame to the next;
  stage  a whole stage, `scene=game:1&autoplay&seed=3&frames=6000&dt=0.05&report`, in times real
         time (the report's simulated over its wall seconds);
  heap   the page's memory through the end-to-end tour (`autoplay-tour`, 70000 frames at 0.05 s):
         the program's WebAssembly memory, which only grows, at its end, and the JavaScript heap's
         peak, sampled twice a second.

Each with SDL's renderer on WebGL (the page's default; chromium's software GL, SwiftShader: the
machines have no GPU) and with the software compositor (`renderer=software`). Prints one line per run and the medians.

Usage: bench/web/page_bench.py [--build DIR] [--web DIR] [--runs N] [--only load,frame,stage,heap]
(defaults: build, build-web, 5 runs, everything; the frame program is built into DIR/bench-site).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))
from page_driver import Backend, Browser, Page  # noqa: E402

# WebGL in a headless chromium without a GPU is SwiftShader's, which chromium
# offers only when asked to.
WEBGL_FLAGS = ("--use-angle=swiftshader", "--enable-unsafe-swiftshader")
# Animation frames as fast as the page makes them, not at the display's rate.
UNLIMITED_FRAMES = ("--disable-frame-rate-limit", "--disable-gpu-vsync")
RENDERERS = (("webgl", ""), ("software", "&renderer=software"))
LOAD_GOAL_SECONDS = 3
DOWNLOAD_GOAL_BYTES = 15 * 1000 * 1000
FRAME_GOAL_MS = 16
STAGE_GOAL_TIMES = 200
HEAP_GOAL_BYTES = 256 * 1024 * 1024


class MeteredPage(Page):
    """A tab that also counts the bytes of every response it received."""

    def __init__(self, browser, session, target):
        super().__init__(browser, session, target)
        self.received = {}  # request id -> (url, bytes over the wire)
        self._urls = {}

    def _on_event(self, method, params):
        if method == "Network.responseReceived":
            self._urls[params["requestId"]] = params["response"]["url"]
        elif method == "Network.loadingFinished":
            url = self._urls.get(params["requestId"], "?")
            self.received[params["requestId"]] = (url, params["encodedDataLength"])


def open_page(browser, url, before=None):
    """A new tab attached and showing url; before(page) runs ahead of the navigation."""
    target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    page = MeteredPage(browser, session, target)
    page.call("Runtime.enable")
    page.call("Page.enable")
    if before:
        before(page)
    page.call("Page.navigate", {"url": url})
    return page


def wait_report(page, timeout):
    text = page.wait_for("document.getElementById('report') && document.getElementById('report').textContent",
                         timeout=timeout, what="the report")
    report = json.loads(text)
    if "error" in report or report.get("assertions"):
        raise SystemExit("the run went wrong: %s\n%s" % (text[:2000], "\n".join(page.console[-20:])))
    return report


def bench_load(backend, query):
    with Browser(1280, 720, WEBGL_FLAGS) as browser:
        def before(page):
            page.call("Network.enable")
            # The moment the report of the one-frame run shows, on the page's own clock
            # (milliseconds from the navigation's start).
            page.call("Page.addScriptToEvaluateOnNewDocument", {"source": """
                new MutationObserver(function (changes, observer) {
                  const report = document.getElementById('report');
                  if (report && report.textContent) {
                    window.dwellReportShownAt = performance.now();
                    observer.disconnect();
                  }
                }).observe(document, {subtree: true, childList: true, characterData: true});"""})
        page = open_page(browser, backend.url("frames=1&realtime&report" + query), before)
        wait_report(page, 120)
        seconds = page.wait_for("window.dwellReportShownAt", what="the report's time") / 1000
        # The last responses' events may come after the report.
        time.sleep(0.5)
        page.evaluate("1")
        downloaded = sum(size for _, size in page.received.values())
        files = sorted(((size, url.rsplit("/", 1)[-1].split("?")[0]) for url, size in page.received.values()),
                       reverse=True)
        return seconds, downloaded, files


def bench_frame(backend, query):
    with Browser(1280, 720, WEBGL_FLAGS + UNLIMITED_FRAMES) as browser:
        page = open_page(browser, "http://127.0.0.1:%d/frame-bench.html?%s" % (backend.port, query.lstrip("&")))
        text = page.wait_for("document.getElementById('result').textContent", timeout=300,
                             what="the frame benchmark's result")
        return json.loads(text)


def bench_stage(backend, query):
    with Browser(1280, 720, WEBGL_FLAGS) as browser:
        page = open_page(browser, backend.url("scene=game:1&autoplay&seed=3&frames=6000&dt=0.05&lang=en&report"
                                              + query))
        report = wait_report(page, 600)
        if "ResultScene" not in report["overlays"]:
            raise SystemExit("the stage ended without its result: %s" % report["overlays"])
        return report["simulated_seconds"] / report["wall_seconds"], report["wall_seconds"]


def bench_heap(backend, query):
    with Browser(1280, 720, WEBGL_FLAGS) as browser:
        started = time.monotonic()
        page = open_page(browser, backend.url("autoplay-tour&dt=0.05&frames=70000&seed=3&lang=en&report" + query))
        page.call("Performance.enable")
        wasm_peak = js_peak = 0
        deadline = time.monotonic() + 1800
        while True:
            metrics = {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}
            js_peak = max(js_peak, metrics.get("JSHeapTotalSize", 0))
            state = page.evaluate("[window.Module && Module.HEAP8 ? Module.HEAP8.length : 0,"
                                  " document.getElementById('report').textContent]")
            wasm_peak = max(wasm_peak, state[0])
            if state[1]:
                break
            if time.monotonic() > deadline:
                raise SystemExit("the tour did not end within 30 minutes")
            time.sleep(0.5)
        wall = time.monotonic() - started
        report = wait_report(page, 10)
        return wasm_peak, js_peak, report["frames"], wall, report["scenes"]


def mib(size):
    return size / (1024 * 1024)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the desktop tree (its dwell-backend serves the pages)")
    parser.add_argument("--web", default="build-web", help="the browser tree (scripts/web builds it)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", default="load,frame,stage,heap")
    options = parser.parse_args()
    wanted = options.only.split(",")
    executable = os.path.join(options.build, "tools", "backend", "dwell-backend")
    site = os.path.join(options.web, "site")
    for needed in (executable, os.path.join(site, "dwell.wasm")):
        if not os.path.exists(needed):
            raise SystemExit("no %s: build the desktop tree and scripts/web first" % needed)
    print("web bench: %s, %d CPUs, load %.1f, %s" % (
        time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), len(os.sched_getaffinity(0)), os.getloadavg()[0],
        subprocess.run(["chromium", "--version"], capture_output=True, text=True).stdout.strip()))
    sys.stdout.flush()

    if "frame" in wanted:
        # emcc's JavaScript optimizer loads Debian's acorn module through NODE_PATH.
        acorn = subprocess.run(["dpkg", "-L", "node-acorn"], capture_output=True, text=True).stdout.split()
        acorn = next(path for path in acorn if path.endswith("/acorn/package.json"))
        env = dict(os.environ, NODE_PATH=os.path.dirname(os.path.dirname(acorn)))
        subprocess.run(["cmake", "--build", options.web, "--target", "dwell-frame-bench"], check=True, env=env,
                       stdout=subprocess.DEVNULL)

    backend = Backend(executable, site)
    frame_backend = Backend(executable, os.path.join(options.web, "bench-site")) if "frame" in wanted else None
    try:
        for name, query in RENDERERS:
            if "load" in wanted:
                runs = [bench_load(backend, query) for _ in range(options.runs)]
                for seconds, downloaded, files in runs:
                    print("load %s: %.2f s to the title's first frame, %.2f MB downloaded (%s)" % (
                        name, seconds, downloaded / 1e6,
                        ", ".join("%s %.2f MB" % (f, s / 1e6) for s, f in files[:4])))
                seconds = statistics.median(run[0] for run in runs)
                downloaded = statistics.median(run[1] for run in runs)
                print("load %s: median %.2f s (goal <= %d s), %.2f MB downloaded (goal <= %d MB)" % (
                    name, seconds, LOAD_GOAL_SECONDS, downloaded / 1e6, DOWNLOAD_GOAL_BYTES / 1e6))
            if "frame" in wanted:
                runs = [bench_frame(frame_backend, query) for _ in range(options.runs)]
                for run in runs:
                    print("frame %s: %s" % (name, json.dumps(run)))
                print("frame %s: median %.2f ms of update and draw, %.2f ms from frame to frame (goal <= %d ms), "
                      "%d passengers at %dx%d, SDL's %s renderer" % (
                          name, statistics.median(r["work_median_ms"] for r in runs),
                          statistics.median(r["interval_median_ms"] for r in runs), FRAME_GOAL_MS,
                          runs[0]["passengers"], runs[0]["width"], runs[0]["height"], runs[0]["renderer"]))
            if "stage" in wanted:
                runs = [bench_stage(backend, query) for _ in range(options.runs)]
                for times, wall in runs:
                    print("stage %s: %.0f x real time (300 s of game in %.2f s)" % (name, times, wall))
                print("stage %s: median %.0f x real time (goal >= %d x)" % (
                    name, statistics.median(run[0] for run in runs), STAGE_GOAL_TIMES))
            if "heap" in wanted:
                wasm, js, frames, wall, scenes = bench_heap(backend, query)
                print("heap %s: %.0f MiB of WebAssembly memory, %.0f MiB of JavaScript heap at the peak "
                      "(goal <= %d MiB in all) through the tour: %d frames, %d screens, %.0f s from the navigation" % (
                          name, mib(wasm), mib(js), mib(HEAP_GOAL_BYTES), frames, len(scenes), wall))
            sys.stdout.flush()
    finally:
        backend.stop()
        if frame_backend:
            frame_backend.stop()


if __name__ == "__main__":
    main()
