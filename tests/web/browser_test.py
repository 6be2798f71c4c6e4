#!/usr/bin/env python3
"""The browser build in a real browser: Debian's chromium, headless, against a
real dwell-backend serving the built site on 127.0.0.1 (its --web DIR).

Usage: browser_test.py BACKEND SITE CASE
Cases: title, title-screenshot, autoplay-en, autoplay-zh, repeat, reload.

Each run is one chromium on the page's virtual clock (--virtual-time-budget); the page holds
that clock while it loads, so one try must do. A failure prints what the page wrote to its
console and the end of the page chromium dumped.
"""
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from page_driver import Backend


class PageFailure(AssertionError):
    """A page that did not do what a case expects, with what chromium showed of it."""

    def __init__(self, message, run):
        console = "\n".join("  " + line for line in run.console) or "  (nothing)"
        tail = run.dom[-1500:] if run.dom else "(nothing)"
        super().__init__("%s\nchromium exited with %s\nthe page's console:\n%s\nthe end of the dumped page:\n%s"
                         % (message, run.exit_code, console, tail))


class ChromiumRun:
    """One headless chromium on a page: the page it dumped (or the screenshot it took) and the
    lines of the page's console, which chromium logs on its standard error."""

    def __init__(self, url, profile, *arguments):
        command = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
                   "--enable-logging=stderr", "--v=0", "--virtual-time-budget=600000", *arguments, url]
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=300)
            self.exit_code, self.dom, errors = done.returncode, done.stdout, done.stderr
        except subprocess.TimeoutExpired as timeout:
            self.exit_code = "nothing: killed after %d s" % timeout.timeout
            self.dom = (timeout.stdout or b"").decode(errors="replace")
            errors = (timeout.stderr or b"").decode(errors="replace")
        self.console = [line.split("] ", 1)[-1] for line in errors.splitlines() if ":CONSOLE" in line]
        self.url = url

    def report(self):
        found = re.search(r'<pre id="report"[^>]*>(.*?)</pre>', self.dom, re.S)
        if not found or not found.group(1).strip():
            raise PageFailure("no report in the page at " + self.url, self)
        try:
            return json.loads(html.unescape(found.group(1)))
        except ValueError as error:
            raise PageFailure("the report at %s is not JSON: %s" % (self.url, error), self)


def page_report(url, profile):
    """The report the page put into <pre id="report">, from chromium's dumped page."""
    return ChromiumRun(url, profile, "--dump-dom").report()


def screenshot_colours(url, profile, size):
    """How many colours the page's screenshot at SIZE (W, H) holds in the middle half."""
    from PIL import Image

    picture_path = os.path.join(profile, "screenshot.png")
    run = ChromiumRun(url, profile, "--screenshot=" + picture_path, "--window-size=%d,%d" % size)
    if not os.path.exists(picture_path):
        raise PageFailure("chromium took no screenshot of " + url, run)
    with Image.open(picture_path) as picture:
        if picture.size != size:
            raise PageFailure("the screenshot is %dx%d" % picture.size, run)
        width, height = size
        middle = picture.convert("RGB").crop((width // 4, height // 4, width * 3 // 4, height * 3 // 4))
        return len(middle.getcolors(maxcolors=1 << 24)), run


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def repeatable(report):
    return {key: value for key, value in report.items() if key not in ("wall_seconds", "peak_memory_kib")}


def run_case(case, backend, profile):
    stage = "scene=game:1&autoplay&seed=3&frames=6000&dt=0.05&report"
    if case == "title":
        report = page_report(backend.url("frames=120&seed=1&report"), profile)
        check(report["frames"] == 120, "the title ran %s frames" % report["frames"])
        check(report["scenes"][:1] == ["HelloWorld"], "first screen: %s" % report["scenes"])
        check(report["assertions"] == [], "assertions: %s" % report["assertions"])
    elif case == "title-screenshot":
        # The title's last frame on show: a page still loading, or a canvas whose
        # picture is gone, is one or two flat colours and a line of text.
        colours, run = screenshot_colours(backend.url("frames=120&seed=1&screenshot"), profile, (1280, 720))
        if colours < 500:
            raise PageFailure("the screenshot shows no title (%d colours)" % colours, run)
    elif case in ("autoplay-en", "autoplay-zh"):
        lang = case[-2:]
        report = page_report(backend.url(stage + "&lang=" + lang), profile)
        check("ResultScene" in report["overlays"], "no result: %s" % report["overlays"])
        check(report["assertions"] == [], "assertions: %s" % report["assertions"])
        check(report["store"].get("setting_lang") == ("0" if lang == "en" else "1"), "language not set")
        check(report["store"].get("lineClear_1") == "1", "the stage was not cleared")
    elif case == "repeat":
        query = "scene=game:1&autoplay&seed=7&frames=1500&dt=0.05&lang=en&report"
        first = page_report(backend.url(query), profile)
        second = page_report(backend.url(query), tempfile.mkdtemp(dir=profile))
        check(repeatable(first) == repeatable(second), "the same seed gave two reports")
    elif case == "reload":
        played = page_report(backend.url(stage + "&lang=en"), profile)
        money = played["store"].get("player_money")
        check(played["store"].get("lineClear_1") == "1", "the stage was not cleared")
        check(money not in (None, "0"), "the stage earned no money")
        # A new page of the same browser profile: the save comes back from IndexedDB.
        again = page_report(backend.url("frames=30&report"), profile)
        check(again["store"].get("lineClear_1") == "1", "the cleared stage was lost: %s" % again["store"])
        check(again["store"].get("player_money") == money,
              "money %s became %s" % (money, again["store"].get("player_money")))
    else:
        raise SystemExit("unknown case " + case)


def main():
    executable, site, case = sys.argv[1:4]
    if shutil.which("chromium") is None:
        raise SystemExit("chromium is not installed (scripts/setup installs it)")
    profile = tempfile.mkdtemp(prefix="dwell-browser-")
    backend = Backend(executable, site)
    try:
        run_case(case, backend, profile)
    except AssertionError as failure:
        print("FAIL %s: %s" % (case, failure))
        return 1
    finally:
        backend.stop()
        shutil.rmtree(profile, ignore_errors=True)
    print("ok " + case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
