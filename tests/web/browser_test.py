#!/usr/bin/env python3
"""The browser build in a real browser: Debian's chromium, headless, against a
real dwell-backend serving the built site on 127.0.0.1 (its --web DIR).

Usage: browser_test.py BACKEND SITE CASE
Cases: title, autoplay-en, autoplay-zh, repeat, reload.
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


def page_report(url, profile):
    """The report the page put into <pre id="report">, from chromium's dumped page."""
    command = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
               "--virtual-time-budget=600000", "--dump-dom", url]
    # The budget is virtual time; loading the wasm is not, so a slow machine gets more tries.
    for attempt in range(3):
        dom = subprocess.run(command, capture_output=True, text=True, timeout=300).stdout
        found = re.search(r'<pre id="report"[^>]*>(.*?)</pre>', dom, re.S)
        if found and found.group(1).strip():
            return json.loads(html.unescape(found.group(1)))
    raise AssertionError("no report in the page at " + url)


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
