#!/usr/bin/env python3
"""The browser build against the desktop program and a player's hands: Debian's
chromium, headless, driven through its DevTools protocol (page_driver), with a
real dwell-backend serving the built site on 127.0.0.1.

Usage: page_test.py BACKEND DWELL SITE CASE
Cases:
  desktop-en, desktop-zh  a seed's stage in the page gives the desktop program's report
"""
import json
import subprocess
import sys
import tempfile

from page_driver import Backend, Browser

# What differs between two runs of one seed by nature: the clock and the
# process's memory; and the log's length, since the page is a window whose
# renderer logs a line that a headless desktop run has no cause to write.
UNREPEATABLE = ("wall_seconds", "peak_memory_kib", "log_lines")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def comparable(report):
    return {key: value for key, value in report.items() if key not in UNREPEATABLE}


def page_run_report(browser, url):
    """The report of a run given its frames, once the page says the run is over."""
    page = browser.open(url)
    page.wait_for("document.body.dataset.exitCode !== undefined", timeout=300, what="the end of the run")
    return json.loads(page.evaluate("document.getElementById('report').textContent"))


def desktop_report(dwell, flags):
    with tempfile.TemporaryDirectory(prefix="dwell-desktop-") as data:
        report = data + "/report.json"
        subprocess.run([dwell, "--headless", "--data-dir", data, "--report", report, *flags],
                       check=True, capture_output=True, timeout=300)
        with open(report) as written:
            return json.load(written)


def differences(page, desktop):
    return ["%s: page %s, desktop %s" % (key, json.dumps(page.get(key))[:200], json.dumps(desktop.get(key))[:200])
            for key in sorted(set(page) | set(desktop)) if page.get(key) != desktop.get(key)]


def same_seed_as_desktop(backend, dwell, lang):
    # The picture's size is part of the game (the layout follows it), so both get the desktop's default.
    flags = {"scene": "game:1", "autoplay": "", "seed": "3", "frames": "6000", "dt": "0.05", "lang": lang,
             "window": "1280x720"}
    query = "&".join(name + ("=" + value if value else "") for name, value in flags.items()) + "&report"
    with Browser() as browser:
        page = comparable(page_run_report(browser, backend.url(query)))
    desktop = comparable(desktop_report(dwell, [part for name, value in flags.items()
                                                for part in ["--" + name] + ([value] if value else [])]))
    check("ResultScene" in desktop["overlays"], "the desktop's stage did not end: %s" % desktop["overlays"])
    found = differences(page, desktop)
    check(not found, "the page's report is not the desktop's:\n  " + "\n  ".join(found))


CASES = {
    "desktop-en": lambda backend, dwell: same_seed_as_desktop(backend, dwell, "en"),
    "desktop-zh": lambda backend, dwell: same_seed_as_desktop(backend, dwell, "zh"),
}


def main():
    executable, dwell, site, case = sys.argv[1:5]
    if case not in CASES:
        raise SystemExit("unknown case %s (known: %s)" % (case, ", ".join(CASES)))
    backend = Backend(executable, site)
    try:
        CASES[case](backend, dwell)
    except AssertionError as failure:
        print("FAIL %s: %s" % (case, failure))
        return 1
    finally:
        backend.stop()
    print("ok " + case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
