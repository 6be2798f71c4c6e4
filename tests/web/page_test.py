#!/usr/bin/env python3
"""The browser build against the desktop program and a player's hands: Debian's
chromium, headless, driven through its DevTools protocol (page_driver), with a
real dwell-backend serving the built site on 127.0.0.1.

Usage: page_test.py BACKEND DWELL SITE CASE
Cases:
  terms                   a first run: a tap on the title shows the terms, a tap on their button
                          goes on to the main menu; after a reload a tap goes there at once
  name-entry              the name dialog of the settings types through the page's text entry
                          (a phone's keyboard puts a word in, a desktop's keys type and take
                          back), the keyboard's Enter keeps the name; a later visit's entry
                          starts from the saved name
  desktop-en, desktop-zh  a seed's stage in the page gives the desktop program's report
  touch-drag              a finger drags a passenger to the next queue while a second one taps
  touch-stage             a new player on a phone held sideways plays the first stage with a finger
                          alone, from the title through the screens before it to its result:
                          the doors closed each time the train has loaded, misbehaving passengers
                          tapped; the stage is cleared with no assertion
  screens                 the menu and the game at a phone's two shapes and a desktop's, the
                          picture following resizes and the pixel ratio; the PNGs go to
                          $DWELL_SCREENS_DIR (default ./screens) to be looked at
  ranking                 a stage's score goes to the backend that served the page, whose
                          ranking the page then shows with the player in it
"""
import html
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time

from page_driver import Backend, Browser, ProtocolError, run_case

# What differs between two runs of one seed by nature: the clock and the
# process's memory; and the log's length, since the page is a window whose
# renderer logs a line that a headless desktop run has no cause to write.
UNREPEATABLE = ("wall_seconds", "peak_memory_kib", "log_lines")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def comparable(report):
    kept = {key: value for key, value in report.items() if key not in UNREPEATABLE}
    # The save keeps the player id the backend drew at the first upload, and
    # each run has a backend of its own: only whether one was given compares.
    if isinstance(kept.get("store"), dict) and "userID" in kept["store"]:
        kept["store"] = dict(kept["store"], userID=kept["store"]["userID"] not in ("", "0"))
    return kept


def page_run(browser, url):
    """The page of a run given its frames, and its report, once the page says the run is over."""
    page = browser.open(url)
    page.wait_for("document.body.dataset.exitCode !== undefined", timeout=300, what="the end of the run")
    return page, json.loads(page.evaluate("document.getElementById('report').textContent"))


def desktop_report(dwell, flags, backend):
    """The desktop program's report of a headless run playing against the backend."""
    home = "http://127.0.0.1:%d/" % backend.port
    environment = dict(os.environ, DWELL_BACKEND_URL=home, DWELL_PICTURE_URL=home + "%s/picture")
    with tempfile.TemporaryDirectory(prefix="dwell-desktop-") as data:
        report = data + "/report.json"
        subprocess.run([dwell, "--headless", "--data-dir", data, "--report", report, *flags],
                       check=True, capture_output=True, timeout=300, env=environment)
        with open(report) as written:
            return json.load(written)


def differences(page, desktop):
    return ["%s: page %s, desktop %s" % (key, json.dumps(page.get(key))[:200], json.dumps(desktop.get(key))[:200])
            for key in sorted(set(page) | set(desktop)) if page.get(key) != desktop.get(key)]


def same_seed_as_desktop(setup, lang):
    # The picture's size is part of the game (the layout follows it), so both get the desktop's default.
    flags = {"scene": "game:1", "autoplay": "", "seed": "3", "frames": "6000", "dt": "0.05", "lang": lang,
             "window": "1280x720"}
    query = "&".join(name + ("=" + value if value else "") for name, value in flags.items()) + "&report"
    # Each plays against a backend of its own, as new as the other's: the
    # score a run uploads is in the ranking the next run is shown.
    with setup.backend() as backend, Browser() as browser:
        page = comparable(page_run(browser, backend.url(query))[1])
    with setup.backend() as backend:
        desktop = comparable(desktop_report(setup.dwell, [part for name, value in flags.items()
                                                          for part in ["--" + name] + ([value] if value else [])],
                                            backend))
    check("ResultScene" in desktop["overlays"], "the desktop's stage did not end: %s" % desktop["overlays"])
    # Each backend draws the player's id at random when it takes the stage's
    # score: both runs must be given one, not the same one.
    ids = [run["store"].pop("userID", None) for run in (page, desktop)]
    check(all(ids) or not any(ids), "the page was given player id %s, the desktop %s" % tuple(ids))
    found = differences(page, desktop)
    check(not found, "the page's report is not the desktop's:\n  " + "\n  ".join(found))


def describe_game(page):
    """What the game tells of itself (web/GameDescription.cpp); None before it runs."""
    text = page.evaluate("window.Module && Module._dwellDescribeGame"
                         " ? Module.UTF8ToString(Module._dwellDescribeGame()) : null")
    return json.loads(text) if text else None


class Picture:
    """Where the game's picture lies in the page: letterboxed into the canvas
    at the largest scale that fits, centred."""

    def __init__(self, page, size):
        box = page.evaluate("(function () { const r = document.getElementById('canvas').getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()")
        self.scale = min(box[2] / size[0], box[3] / size[1])
        self.left = box[0] + (box[2] - size[0] * self.scale) / 2
        self.top = box[1] + (box[3] - size[1] * self.scale) / 2

    def page_point(self, point):
        return self.left + point[0] * self.scale, self.top + point[1] * self.scale


def wait_for_seen(page, holds, what, timeout=120):
    """What the game tells of itself once holds(it) is true; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            seen = describe_game(page)
        except ProtocolError:
            seen = None  # between two documents
        if seen and holds(seen):
            return seen
        check(time.monotonic() < deadline, "waited %d s for %s; the game showed %s" % (timeout, what, seen and {
            key: value for key, value in seen.items() if key != "passengers"}))
        time.sleep(0.05)


def is_seen_within(page, holds, timeout):
    """Whether holds(what the game tells of itself) comes true within timeout seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        seen = describe_game(page)
        if seen and holds(seen):
            return True
        time.sleep(0.05)
    return False


def tap(page, point):
    page.touch("touchStart", [(1, *point)])
    page.touch("touchEnd", [])


def terms_to_menu(setup):
    # A phone held sideways, a finger, a new player.
    with setup.backend() as backend, Browser() as browser:
        url = backend.url("lang=en")
        page = browser.open(url, shape=(844, 390, 2, True))
        seen = wait_for_seen(page, lambda seen: seen["scene"] == "HelloWorld" and not seen["inTransition"], "the title")
        picture = Picture(page, seen["picture"])
        middle = picture.page_point((seen["picture"][0] / 2, seen["picture"][1] / 2))
        tap(page, middle)
        seen = wait_for_seen(page, lambda seen: len(seen["dialogButtons"]) == 1, "the terms with their button",
                             timeout=30)
        check(seen["scene"] == "HelloWorld", "the terms opened over %s" % seen["scene"])
        tap(page, picture.page_point(seen["dialogButtons"][0]))
        wait_for_seen(page, lambda seen: seen["scene"] == "MainMenuScene" and not seen["dialogButtons"],
                      "the main menu", timeout=30)
        # The accepted terms are kept: the next visit's first tap goes straight on.
        page.wait_for("Module.isPersisted()", timeout=30, what="the save in IndexedDB")
        page.close()
        page = browser.open(url, shape=(844, 390, 2, True))
        wait_for_seen(page, lambda seen: seen["scene"] == "HelloWorld" and not seen["inTransition"], "the title again")
        tap(page, middle)
        seen = wait_for_seen(page, lambda seen: seen["scene"] != "HelloWorld" or seen["dialogButtons"],
                             "the title to answer the tap", timeout=30)
        check(seen["scene"] == "MainMenuScene" and not seen["dialogButtons"],
              "after a reload the tap showed %s with dialog buttons %s" % (seen["scene"], seen["dialogButtons"]))


def find_press(page, picture):
    """Where a press on the picture lands in the window (y down), or None."""
    return json.loads(page.evaluate("Module.UTF8ToString(Module.ccall('dwellFindPress', 'number', ['string'], [%s]))"
                                    % json.dumps(picture)))


def saved_value(page, key):
    """The save's text of `key` as the page's data directory holds it, or None."""
    save = page.evaluate("FS.analyzePath('/data/UserDefault.xml').exists"
                         " ? FS.readFile('/data/UserDefault.xml', {encoding: 'utf8'}) : ''")
    found = re.search(r'<entry key="%s">([^<]*)</entry>' % re.escape(key), save)
    return html.unescape(found.group(1)) if found else None


def press_key(page, key, code, number, text=""):
    """A key pressed and let go on the focused element, as a keyboard does."""
    for kind in ("keyDown", "keyUp"):
        page.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": number,
                                             **({"text": text} if kind == "keyDown" and text else {})})


def open_name_dialog(browser, url):
    """A phone's page of the settings with the name dialog opened by a tap."""
    page = browser.open(url, shape=(844, 390, 2, True))
    seen = wait_for_seen(page, lambda seen: seen["scene"] == "MainMenuScene" and not seen["inTransition"],
                         "the settings over the main menu")
    # The settings card has slid in when its name button stays put.
    places = [None]
    deadline = time.monotonic() + 30
    while not (places[-1] and places[-1] == places[-2]):
        check(time.monotonic() < deadline, "the name button never settled: %s" % places[-3:])
        time.sleep(0.1)
        places.append(find_press(page, "txt_insertname_en_w.png"))
    tap(page, Picture(page, seen["picture"]).page_point(places[-1]))
    wait_for_seen(page, lambda seen: len(seen["dialogButtons"]) == 2, "the name dialog", timeout=30)
    return page


def name_entry(setup):
    with setup.backend() as backend, Browser() as browser:
        page = open_name_dialog(browser, backend.url("scene=settings&lang=en"))
        entry = page.wait_for("(function () { const entry = document.getElementById('text-entry');"
                              " return getComputedStyle(entry).display != 'none' && document.activeElement === entry"
                              " ? entry.placeholder : ''; })()", timeout=10, what="the page's text entry, focused")
        check(entry == "Tap here to type", "the text entry offers %r" % entry)
        # A phone's keyboard puts a word in at once; a desktop's keys type two
        # characters and take the last one back.
        page.call("Input.insertText", {"text": "Ann 安"})
        press_key(page, "x", "KeyX", 88, "x")
        press_key(page, "y", "KeyY", 89, "y")
        press_key(page, "Backspace", "Backspace", 8)
        # The entry shows what was typed: the game's own keys would take it away from the entry.
        shown = page.evaluate("document.getElementById('text-entry').value")
        check(shown == "Ann 安x", "the text entry shows %r" % shown)
        # The keyboard's Enter is the dialog's first button.
        press_key(page, "Enter", "Enter", 13, "\r")
        wait_for_seen(page, lambda seen: not seen["dialogButtons"], "the dialog to close", timeout=10)
        hidden = page.evaluate("getComputedStyle(document.getElementById('text-entry')).display")
        check(hidden == "none", "the text entry stays on show (%s) with no dialog" % hidden)
        page.wait_for("Module.isPersisted()", timeout=30, what="the save in IndexedDB")
        check(saved_value(page, "UserName") == "Ann 安x", "the saved name is %r" % saved_value(page, "UserName"))
        # On a later visit the entry holds the name the dialog starts from, and a phone can take it back.
        page.close()
        page = open_name_dialog(browser, backend.url("scene=settings&lang=en"))
        shown = page.evaluate("document.getElementById('text-entry').value")
        check(shown == "Ann 安x", "the text entry starts from %r" % shown)
        press_key(page, "Backspace", "Backspace", 8)
        press_key(page, "Enter", "Enter", 13, "\r")
        wait_for_seen(page, lambda seen: not seen["dialogButtons"], "the dialog to close again", timeout=10)
        page.wait_for("Module.isPersisted()", timeout=30, what="the save in IndexedDB")
        check(saved_value(page, "UserName") == "Ann 安", "the name saved again is %r" % saved_value(page, "UserName"))


def draggable(passenger, width):
    # Standing still in a queue that has one to its left, on screen, not
    # misbehaving: the kind a player drags (the left queue of a car cannot go further left).
    return (passenger["settled"] and passenger["mode"] == 0 and passenger["state"] == 0 and not passenger["bad"]
            and not passenger["held"] and passenger["onPlatform"] and passenger["queue"] % 4 != 0
            and 0 < passenger["grab"][0] < width)


def rider(seen, passenger_id):
    """The passenger of that id; one that has left the model counts as let go."""
    return next((p for p in seen["passengers"] if p["id"] == passenger_id), {"id": passenger_id, "held": False,
                                                                             "queue": None})


def drag_to_next_queue(page):
    """Drags a passenger standing in a queue one queue to the left while a
    second finger taps the platform. The passenger as it was chosen, as it was
    just before the finger lifted, and as it is once let go."""
    # A passenger who starts to walk between the look and the touch is not
    # picked up: the finger lifts and goes down on another.
    for _ in range(5):
        game = wait_for_seen(page, lambda seen: seen.get("playing") and any(
            draggable(p, seen["picture"][0]) for p in seen["passengers"]), "a passenger standing in a queue")
        size = game["picture"]
        chosen = next(p for p in game["passengers"] if draggable(p, size[0]))
        picture = Picture(page, size)
        start = picture.page_point(chosen["grab"])
        page.touch("touchStart", [(1, *start)])
        if is_seen_within(page, lambda seen: rider(seen, chosen["id"])["held"], 5):
            break
        page.touch("touchEnd", [])
    else:
        raise AssertionError("five fingers on standing passengers picked none up; the game showed %s"
                             % describe_game(page))
    end = picture.page_point((chosen["grab"][0] - game["layoutWidth"] / 10, chosen["grab"][1]))
    # The second finger taps the platform where no passenger stands.
    spots = [(size[0] * x / 10, size[1] * y / 10) for x in range(3, 10) for y in range(5, 9)]
    spot = max(spots, key=lambda at: min(math.dist(at, p["grab"]) for p in game["passengers"]))
    tap = picture.page_point(spot)

    steps = 6
    for i in range(1, steps + 1):
        at = (start[0] + (end[0] - start[0]) * i / steps, start[1])
        page.touch("touchMove", [(1, *at)])
        if i == steps // 2:
            page.touch("touchStart", [(1, *at), (2, *tap)])
            page.touch("touchMove", [(1, *at)])  # the second finger lifts
    held = rider(describe_game(page), chosen["id"])
    check(held["held"], "the tap let the dragged passenger go: %s" % held)
    page.touch("touchEnd", [])
    seen = wait_for_seen(page, lambda seen: not rider(seen, chosen["id"])["held"], "the passenger let go",
                         timeout=10)
    return chosen, held, rider(seen, chosen["id"])


def touch_drag(setup):
    # A phone held sideways, touch only.
    with setup.backend() as backend, Browser(844, 390) as browser:
        page = browser.open(backend.url("scene=game:1&lang=en"), shape=(844, 390, 2, True))
        # The game goes on during the drag: a passenger that began to misbehave
        # or to board meanwhile is rightly not moved, and another is tried.
        for _ in range(3):
            chosen, held, moved = drag_to_next_queue(page)
            if held["bad"] or held["mode"] != 0 or held["state"] != 0:
                print("the passenger changed under the finger, another is tried: %s" % held)
                continue
            check(moved["queue"] == chosen["queue"] - 1,
                  "dragged from queue %d, the passenger is in queue %s: %s" % (chosen["queue"], moved["queue"], moved))
            return
        raise AssertionError("three passengers in a row changed what they did under the finger; the last: %s" % held)


# The first stage's route on the route map, and the ways on of the screens
# before the stage (the main menu's start, the route's, the upgrade screen's),
# by the pictures a finger presses, most wanted first.
FIRST_ROUTE = "txt_route_harbour.png"
WAYS_ON = ("button_comestart_zh.png", "button_start_zh.png", "button_confirm_zh.png", "main_start.png",
           "play_button.png")
# From the close-door press the train takes this long to leave: the
# announcements, the closing delay and the doors' slide. A player presses
# that long before the train is due out, or once nobody is left to board.
DEPARTURE_LEAD = 30
TRAIN_DOORS_OPEN = 2
# The fast clock steps 0.1 ms a frame (a stage takes seconds) and draws, and so
# shows in the window, only every FRAME_EVERY-th frame: every 30 s of play.
FRAME_EVERY = 300000


def settled_press(page, names):
    """The first of the pictures a press finds on the screen on top, once it has stopped moving
    (a card slides in): (name, window point), or None when none shows."""
    places = []
    for _ in range(40):
        found = next(((name, at) for name in names for at in [find_press(page, name)] if at), None)
        if found and places and places[-1] == found:
            return found
        if not found and places and places[-1] is None:
            return None
        places.append(found)
        time.sleep(0.05)
    raise AssertionError("the screen's buttons never settled: %s" % places[-3:])


def press(page, point):
    """A tap held for a moment, as a finger's is: the game sees it go down and
    come up on frames of their own."""
    page.touch("touchStart", [(1, *point)])
    time.sleep(0.05)
    page.touch("touchEnd", [])


def screen_of(seen):
    return seen["scene"], seen["top"], len(seen["dialogButtons"]), seen["inTransition"]


def play_game(page, seen, picture, played):
    """One look at the game screen and the touch it calls for, if any."""
    if not seen.get("playing"):
        return
    played["score"] = seen["score"]
    size = seen["picture"]
    # A misbehaving passenger on the platform gets a member of staff sent by a tap, while one is free.
    for passenger in seen["passengers"]:
        if passenger["bad"] and passenger["onPlatform"] and not (passenger["held"] or passenger["leaving"]
                                                                 or passenger["withStaff"]) \
                and seen["staffFree"] and 0 < passenger["grab"][0] < size[0]:
            press(page, picture.page_point(passenger["grab"]))
            now = wait_for_seen(page, lambda now: not now.get("playing") or not rider(now, passenger["id"]).get("bad")
                                or rider(now, passenger["id"]).get("withStaff") or not now.get("staffFree"),
                                "the tap on a misbehaving passenger to be taken", timeout=10)
            if rider(now, passenger["id"]).get("withStaff"):
                played["called"].add(passenger["id"])
            return
    loaded = seen["queued"] == 0 or seen["dueOut"] < DEPARTURE_LEAD
    if seen["trainState"] == TRAIN_DOORS_OPEN and seen["doorsShownOpen"] and seen["closeDoorLit"] and \
            seen["alighting"] == 0 and seen["closeDoor"] and loaded:
        press(page, picture.page_point(seen["closeDoor"]))
        # Until the press is taken: the departure announced, or the game gone on without it.
        now = wait_for_seen(page, lambda now: now.get("trainState") != TRAIN_DOORS_OPEN or now["top"] != "GameLayer"
                            or not now.get("closeDoorLit"), "the doors to close", timeout=10)
        if now.get("trainState") != TRAIN_DOORS_OPEN:
            played["closed"].add(seen["train"][0])


def touch_stage(setup):
    # A phone held sideways at its own pixel ratio; a new player; the game on
    # a fast clock (frames stepped back to back) that only touches can move on.
    with setup.backend() as backend, Browser(844, 390) as browser:
        query = "lang=en&seed=5&frames=100000000&dt=0.0001&screenshot-every=%d" % FRAME_EVERY
        page = browser.open(backend.url(query), shape=(844, 390, 3, True))
        played = {"closed": set(), "called": set(), "screens": [], "shot": None, "drawn": None, "score": None}
        deadline = time.monotonic() + 600
        while True:
            check(time.monotonic() < deadline, "no result after 600 s; the screens were %s" % played["screens"])
            try:
                seen = describe_game(page)
            except ProtocolError:
                seen = None
            if not seen or seen["inTransition"] or not seen["top"]:
                time.sleep(0.02)
                continue
            if not played["screens"] or played["screens"][-1] != seen["top"]:
                played["screens"].append(seen["top"])
            if seen["top"] == "ResultScene":
                break
            picture = Picture(page, seen["picture"])
            size = seen["picture"]
            before = screen_of(seen)
            if seen["dialogButtons"]:
                press(page, picture.page_point(seen["dialogButtons"][0]))  # the terms: accept
            elif seen["top"] in ("HelloWorld", "NoticeScene"):
                press(page, picture.page_point((size[0] / 2, size[1] / 2)))  # a tap anywhere goes on
            elif seen["top"] == "GameLayer":
                # The clock draws only every FRAME_EVERY-th frame: the window shows
                # the train in once such a frame comes after the doors open.
                if played["shot"] is None:
                    drawn = page.evaluate("FS.analyzePath('/frames').exists ? FS.readdir('/frames').length : 0")
                    if played["drawn"] is None and seen.get("trainState") == TRAIN_DOORS_OPEN:
                        played["drawn"] = drawn
                    elif played["drawn"] is not None and drawn > played["drawn"]:
                        folder = os.path.abspath(os.environ.get("DWELL_SCREENS_DIR", "screens"))
                        os.makedirs(folder, exist_ok=True)
                        played["shot"] = os.path.join(folder, "touch-stage-844x390.png")
                        page.screenshot(played["shot"])
                play_game(page, seen, picture, played)
                continue
            else:
                # The route map goes on once the route is chosen (its bubble shows).
                is_unchosen = seen["top"] == "StationSelectScene" and not find_press(page, "icon_bubble.png")
                chosen = settled_press(page, [FIRST_ROUTE]) if is_unchosen else None
                found = chosen or settled_press(page, WAYS_ON)
                check(found, "nothing to press on %s" % seen["top"])
                press(page, picture.page_point(found[1]))
                if chosen:
                    page.wait_for("Module.UTF8ToString(Module.ccall('dwellFindPress', 'number', ['string'],"
                                  " ['icon_bubble.png'])) !== 'null'", timeout=30, what="the route's bubble")
                    continue
            wait_for_seen(page, lambda now: screen_of(now) != before, "the screen to answer the tap on %s" % (before,),
                          timeout=30)
        seen = wait_for_seen(page, lambda now: now["top"] == "ResultScene" and not now["inTransition"], "the result")
        trains = seen["train"][1]
        check(played["shot"], "no frame was drawn while the stage was played")
        check(played["closed"] == set(range(trains)),
              "the doors were closed by touch for trains %s of %d" % (sorted(played["closed"]), trains))
        check(seen["assertions"] == 0, "%d assertions failed; the page said: %s" % (seen["assertions"],
                                                                                   " | ".join(page.console[-5:])))
        page.wait_for("Module.isPersisted()", timeout=30, what="the save in IndexedDB")
        # The stage the route's first station offers a new player is the one cleared.
        save = page.evaluate("FS.readFile('/data/UserDefault.xml', {encoding: 'utf8'})")
        cleared = re.findall(r'<entry key="lineClear_(\d+)">1</entry>', save)
        check(len(cleared) == 1, "stages cleared: %s; carried %d%%, satisfaction %s, %s s late"
              % (cleared, *seen["score"]))
        print("touch-stage: screens %s; stage %s cleared (carried %d%%, satisfaction %s, %s s late); doors closed"
              " for %d trains, staff sent to %d misbehaving passengers; picture %s"
              % (" > ".join(played["screens"]), cleared[0], *seen["score"], trains, len(played["called"]),
                 played["shot"]))


# (name, CSS width, height, device pixel ratio, is a phone): a phone upright,
# the same phone sideways at a low pixel ratio and then at its own (the same
# window, only the ratio changes), a desktop window.
SHAPES = [("390x844", 390, 844, 3, True), ("844x390-1x", 844, 390, 1, True), ("844x390", 844, 390, 3, True),
          ("1280x720", 1280, 720, 1, False)]


def laid_out_size(width, height, ratio):
    """The picture the page lays the game out at in a window of this shape: an
    upright window letterboxes the desktop's; otherwise the window's shape at
    its pixels, at most 720 rows."""
    if height > width:
        return [1280, 720]
    rows = min(720, int(height * ratio + 0.5))
    return [int(rows * width / height + 0.5), rows]


def shoot(page, scene, shape, lang, folder, name):
    """Waits for the screen at the shape's picture size, checks how the page
    holds it, and saves what the window shows."""
    _, width, height, ratio, _ = shape
    wanted = laid_out_size(width, height, ratio)
    wait_for_seen(page, lambda seen: seen["scene"] == scene and not seen["inTransition"] and seen["picture"] == wanted,
                  "%s at %dx%d" % (scene, *wanted))
    # Two animation frames: one drawn at the new size, one shown.
    page.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
    held = page.evaluate("(function () { const c = document.getElementById('canvas');"
                         " return {buffer: [c.width, c.height], window: [innerWidth, innerHeight],"
                         " ratio: devicePixelRatio, hint: getComputedStyle(document.getElementById('turn')).display,"
                         " hintLang: document.querySelector('#turn span').lang}; })()")
    check(held["window"] == [width, height] and held["ratio"] == ratio, "the window is %s" % held)
    # The canvas draws at the window's own pixels, whatever the picture's size.
    check(held["buffer"] == [int(width * ratio + 0.5), int(height * ratio + 0.5)],
          "a %dx%d window at ratio %s has a canvas of %s" % (width, height, ratio, held["buffer"]))
    check((held["hint"] != "none") == (height > width), "the turn hint is %s at %dx%d" % (held["hint"], width, height))
    check(held["hintLang"].startswith(lang), "a game in %s has its turn hint in %s" % (lang, held["hintLang"]))
    page.screenshot(os.path.join(folder, name + ".png"))


def screens(setup):
    folder = os.path.abspath(os.environ.get("DWELL_SCREENS_DIR", "screens"))
    os.makedirs(folder, exist_ok=True)
    with setup.backend() as backend, Browser() as browser:
        for lang in ("en", "zh"):
            # One menu page turned through every shape: it follows each new shape and pixel ratio.
            page = browser.open(backend.url("scene=menu&lang=" + lang), shape=SHAPES[0][1:])
            for shape in SHAPES:
                page.set_shape(*shape[1:])
                shoot(page, "MainMenuScene", shape, lang, folder, "menu-%s-%s" % (shape[0], lang))
            page.close()
            # The game keeps its layout while it runs: a page of its own per shape.
            for shape in SHAPES:
                page = browser.open(backend.url("scene=game:1&lang=" + lang), shape=shape[1:])
                shoot(page, "GameLayer", shape, lang, folder, "game-%s-%s" % (shape[0], lang))
                page.close()
    print("screens: " + folder)


def ranking_from_own_origin(setup):
    with tempfile.TemporaryDirectory(prefix="dwell-access-") as logs:
        access_log = logs + "/access.log"
        with setup.backend(access_log) as backend, Browser() as browser:
            stage = "scene=game:1&autoplay&seed=3&frames=6000&dt=0.05&lang=en&report"
            _, played = page_run(browser, backend.url(stage))
            check("ResultScene" in played["overlays"], "the stage did not end: %s" % played["overlays"])
            # The same profile opens the ranking: it sends the player's scores and shows the reply.
            page, shown = page_run(browser, backend.url("scene=ranking&frames=240&lang=en&report"))
            check(shown["scenes"][-1:] == ["RankingScene"], "the ranking was not shown: %s" % shown["scenes"])
            check(shown["assertions"] == [], "assertions: %s" % shown["assertions"])
            kept = page.evaluate("FS.analyzePath('/data/ranking.txt').exists"
                                 " ? FS.readFile('/data/ranking.txt', {encoding: 'utf8'}) : ''")
        with open(access_log) as lines:
            requests = [line.split()[2:5] for line in lines]
    check(kept, "the ranking kept no reply; the backend saw %s" % requests)
    reply = json.loads(kept)
    store = shown["store"]
    check(reply.get("userID") not in (None, "", "0") and store.get("userID") == reply["userID"],
          "the ranking answered player %s; the save keeps %s" % (reply.get("userID"), store.get("userID")))
    rows = [row for row in reply.get("alleRank", []) if row.get("userID") == reply["userID"]]
    check(rows, "the player is not in the ranking: %s" % reply.get("alleRank"))
    check((rows[0]["emblem"], rows[0]["coin"]) == (played["store"]["lineEmblem_1"], played["store"]["player_money"]),
          "the ranking shows %s emblems and %s coins; the stage earned %s and %s"
          % (rows[0]["emblem"], rows[0]["coin"], played["store"]["lineEmblem_1"], played["store"]["player_money"]))
    # Both requests (the stage's upload, then the ranking's) came to the backend that served the page.
    uploads = [request for request in requests if request[1] == "/qor_api/ranking.php"]
    check(uploads == [["GET", "/qor_api/ranking.php", "200"]] * 2,
          "the backend saw these ranking requests: %s" % uploads)


CASES = {
    "name-entry": name_entry,
    "terms": terms_to_menu,
    "screens": screens,
    "ranking": ranking_from_own_origin,
    "touch-drag": touch_drag,
    "touch-stage": touch_stage,
    "desktop-en": lambda setup: same_seed_as_desktop(setup, "en"),
    "desktop-zh": lambda setup: same_seed_as_desktop(setup, "zh"),
}


class Setup:
    """What a case is given: the programs of the desktop tree and the built site."""

    def __init__(self, backend_executable, dwell, site):
        self.backend_executable = backend_executable
        self.dwell = dwell
        self.site = site

    def backend(self, access_log=None):
        return Backend(self.backend_executable, self.site, access_log)


def main():
    backend_executable, dwell, site, case = sys.argv[1:5]
    return run_case(CASES, case, Setup(backend_executable, dwell, site))


if __name__ == "__main__":
    sys.exit(main())
