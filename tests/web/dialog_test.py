#!/usr/bin/env python3
"""The name dialog on a phone: the page's text entry lies over the field the
game draws (web/dwell-dialogs.js) on both shapes of a phone, whatever the
letterbox, in the game's look; what is typed there (DevTools' Input.insertText
into the focused entry, as a phone's keyboard types) shows in the game's
field; Cancel keeps the saved name and OK saves the typed one, and the entry
goes with the dialog. Debian's chromium, headless, with a real dwell-backend
serving the built site on 127.0.0.1.

Usage: dialog_test.py BACKEND SITE CASE
Cases:
  name-field   in English on a phone held sideways and in Chinese on one held
               upright; with $DWELL_SCREENS_DIR set, each open dialog is saved
               there as a PNG to be looked at.
"""
import json
import os
import sys
import time

from page_driver import Backend, Browser, run_case
from page_test import Picture, check, describe_game, find_press, saved_value, tap, wait_for_seen

# (language, CSS width, height, device pixel ratio)
SHAPES = [("en", 844, 390, 2), ("zh", 390, 844, 3)]
# (how the dialog is answered: the index of its button, what is typed, whether it is saved)
ANSWERS = [("cancel", 1, {"en": "Zed", "zh": "大明"}, False), ("ok", 0, {"en": "Mika Tan", "zh": "小明"}, True)]
NAME_BUTTON = "txt_insertname_en_w.png"


def field_of_game(page):
    text = page.evaluate("Module.UTF8ToString(Module._dwellTextField())")
    return json.loads(text) if text else None


def settled_press(page, picture):
    """Where a press on the picture lands once the card it is on has slid in (it stays put)."""
    places = [None]
    deadline = time.monotonic() + 30
    while not (places[-1] and places[-1] == places[-2]):
        check(time.monotonic() < deadline, "%s never settled: %s" % (picture, places[-3:]))
        time.sleep(0.1)
        places.append(find_press(page, picture))
    return places[-1]


def answer_once(page, picture, lang, how, button, typed, is_saved, screens):
    before = saved_value(page, "UserName") or ""
    tap(page, picture.page_point(settled_press(page, NAME_BUTTON)))
    page.wait_for("document.activeElement === document.getElementById('text-entry')", timeout=30,
                  what="the text entry, focused")
    field = field_of_game(page)
    check(field is not None, "the entry is shown but the game has no field open")
    # The entry lies on the field the game draws, in the game's look: the
    # canvas's text shows through it.
    held = page.evaluate("(function () { const entry = document.getElementById('text-entry');"
                         " const r = entry.getBoundingClientRect(); const style = getComputedStyle(entry);"
                         " return {box: [r.left, r.top, r.width, r.height], color: style.color,"
                         " background: style.backgroundColor, value: entry.value}; })()")
    left, top = picture.page_point(field["field"][:2])
    wanted = [left, top, field["field"][2] * picture.scale, field["field"][3] * picture.scale]
    check(all(abs(a - b) <= 1 for a, b in zip(held["box"], wanted)),
          "the entry is at %s, the field at %s" % (held["box"], wanted))
    check(held["color"] == held["background"] == "rgba(0, 0, 0, 0)", "the entry hides the field: %s" % held)
    check(held["value"] == before, "the entry opened with %r, the saved name is %r" % (held["value"], before))

    page.evaluate("document.getElementById('text-entry').select()")
    page.call("Input.insertText", {"text": typed})
    page.wait_for("document.getElementById('text-entry').value === %s" % json.dumps(typed), timeout=10,
                  what="%r in the entry" % typed)
    seen = describe_game(page)
    if screens:
        page.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
        page.screenshot(os.path.join(screens, "dialog-%s-%s.png" % (lang, how)))
    check(len(seen["dialogButtons"]) == 2, "the name dialog has buttons %s" % seen["dialogButtons"])
    tap(page, picture.page_point(seen["dialogButtons"][button]))
    wait_for_seen(page, lambda seen: not seen["dialogButtons"], "the dialog to close on %s" % how, timeout=10)
    page.wait_for("getComputedStyle(document.getElementById('text-entry')).display === 'none'", timeout=10,
                  what="the entry to go with the dialog")
    page.wait_for("Module.isPersisted()", timeout=30, what="the save in IndexedDB")
    wanted = typed if is_saved else before
    check((saved_value(page, "UserName") or "") == wanted,
          "after %s the save holds %r, not %r" % (how, saved_value(page, "UserName"), wanted))


def name_field(backend_executable, site):
    screens = os.environ.get("DWELL_SCREENS_DIR")
    if screens:
        os.makedirs(screens, exist_ok=True)
    with Backend(backend_executable, site) as backend, Browser() as browser:
        for lang, width, height, ratio in SHAPES:
            page = browser.open(backend.url("scene=settings&lang=" + lang), shape=(width, height, ratio, True))
            seen = wait_for_seen(page, lambda seen: seen["scene"] == "MainMenuScene" and not seen["inTransition"],
                                 "the settings over the main menu")
            picture = Picture(page, seen["picture"])
            for how, button, typed, is_saved in ANSWERS:
                answer_once(page, picture, lang, how, button, typed[lang], is_saved, screens)
            page.close()


CASES = {"name-field": name_field}


def main():
    backend_executable, site, case = sys.argv[1:4]
    return run_case(CASES, case, backend_executable, site)


if __name__ == "__main__":
    sys.exit(main())
