"""What the browser tests drive: a real dwell-backend serving the built site
on 127.0.0.1 (Backend), and Debian's chromium, headless, through its DevTools
protocol over a pipe (--remote-debugging-pipe: one JSON message per NUL-ended
record on the browser's fds 3 and 4), so the tests need nothing beyond Python's
standard library. A Browser owns its chromium process and profile directory;
each Page it opens is a tab attached through one protocol session.
"""
import base64
import json
import os
import queue
import shutil
import socket
import subprocess
import tempfile
import threading
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Backend:
    """dwell-backend --web SITE on a free port, for the length of a case;
    with access_log, the file it writes a line per request into."""

    def __init__(self, executable, site, access_log=None):
        self.port = free_port()
        logging = ["--access-log", access_log] if access_log else []
        self.process = subprocess.Popen(
            [executable, "--web", site, "--port", str(self.port), "--database", ":memory:", "--threads", "2",
             *logging], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        # Up once it says where it serves.
        line = self.process.stdout.readline()
        if "serving" not in line:
            raise RuntimeError("dwell-backend did not start: " + line)

    def url(self, query):
        return "http://127.0.0.1:%d/dwell.html?%s" % (self.port, query)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()


class ProtocolError(RuntimeError):
    pass


class Browser:
    def __init__(self, width=1280, height=720, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="dwell-chromium-")
        command = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
                   "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                   "--no-first-run", "--mute-audio", *extra_flags, "about:blank"]
        # The protocol's fds are fixed: chromium reads fd 3 and writes fd 4.
        # The shell moves the two pipes there from standard input and output.
        self.process = subprocess.Popen(["sh", "-c", 'exec "$0" "$@" 3<&0 4>&1 0</dev/null 1>/dev/null', *command],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._to_browser = self.process.stdin.fileno()
        self._from_browser = self.process.stdout.fileno()
        self._next_id = 0
        self._lock = threading.Lock()
        self._replies = {}
        self._reply_arrived = threading.Condition(self._lock)
        self._events = {}  # session id -> queue of (method, params)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            pending += chunk
            while b"\0" in pending:
                record, pending = pending.split(b"\0", 1)
                message = json.loads(record)
                with self._lock:
                    if "id" in message:
                        self._replies[message["id"]] = message
                        self._reply_arrived.notify_all()
                    else:
                        self._events.setdefault(message.get("sessionId"), queue.Queue()).put(
                            (message["method"], message.get("params", {})))
        with self._lock:
            self._replies[None] = {"error": {"message": "chromium closed its protocol pipe"}}
            self._reply_arrived.notify_all()

    def call(self, method, params=None, session=None, timeout=60):
        with self._lock:
            self._next_id += 1
            number = self._next_id
            self._events.setdefault(session, queue.Queue())
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        except BrokenPipeError:
            raise ProtocolError("chromium is gone; %s not sent" % method)
        deadline = time.monotonic() + timeout
        with self._lock:
            while number not in self._replies and None not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ProtocolError("no answer to %s within %d s" % (method, timeout))
                self._reply_arrived.wait(left)
            reply = self._replies.pop(number, None) or self._replies[None]
        if "error" in reply:
            raise ProtocolError("%s: %s" % (method, reply["error"].get("message")))
        return reply["result"]

    def events(self, session):
        with self._lock:
            return self._events.setdefault(session, queue.Queue())

    def open(self, url, shape=None):
        """A new tab showing url, attached; the page's console lines are kept.
        shape: (width, height, pixel ratio, is a phone) of an emulated screen (set_shape)."""
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session, target)
        page.call("Runtime.enable")
        page.call("Page.enable")
        if shape:
            page.set_shape(*shape)
        page.call("Page.navigate", {"url": url})
        page.wait_for("location.href === %s && document.readyState === 'complete'" % json.dumps(url),
                      what="the page at " + url)
        return page

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdin.close()
        self.process.stdout.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()


class Page:
    def __init__(self, browser, session, target):
        self.browser = browser
        self.session = session
        self.target = target
        self.console = []

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    def _drain_events(self):
        events = self.browser.events(self.session)
        while not events.empty():
            method, params = events.get_nowait()
            if method == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(arg.get("value", "")) for arg in params.get("args", [])))
            else:
                self._on_event(method, params)

    def _on_event(self, method, params):
        """Any other event of the tab; a page that keeps more overrides it."""

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (promises awaited)."""
        reply = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        self._drain_events()
        if "exceptionDetails" in reply:
            details = reply["exceptionDetails"]
            raise ProtocolError("%s: %s" % (expression, details.get("exception", {}).get("description", details)))
        return reply["result"].get("value")

    def wait_for(self, expression, timeout=120, what=None):
        """Polls until the expression is truthy and returns its value; fails after timeout seconds.
        A page between two documents cannot answer: that counts as not yet."""
        deadline = time.monotonic() + timeout
        last_error = ""
        while True:
            try:
                value = self.evaluate(expression)
                if value:
                    return value
            except ProtocolError as error:
                last_error = str(error)
            if time.monotonic() > deadline:
                raise AssertionError("waited %d s for %s; %sthe page said: %s"
                                     % (timeout, what or expression, last_error and last_error + "; ",
                                        " | ".join(self.console[-5:])))
            time.sleep(0.05)

    def set_shape(self, width, height, pixel_ratio=1, mobile=False):
        """Emulates a screen of width x height CSS pixels at a device pixel ratio;
        a mobile one takes touches."""
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": pixel_ratio, "mobile": mobile,
                   "screenOrientation": {"type": "portraitPrimary" if height > width else "landscapePrimary",
                                         "angle": 0 if height > width else 90}})
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, kind, points):
        """One touch event: kind is touchStart, touchMove or touchEnd; points are (id, x, y) in CSS pixels,
        every finger still down (for touchEnd, those left down)."""
        self.call("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"id": i, "x": x, "y": y} for i, x, y in points]})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as picture:
            picture.write(base64.b64decode(data))


def run_case(cases, case, *arguments):
    """Runs the named case of a browser test program: "ok CASE" and 0, or "FAIL CASE: why" and 1."""
    if case not in cases:
        raise SystemExit("unknown case %s (known: %s)" % (case, ", ".join(cases)))
    try:
        cases[case](*arguments)
    except AssertionError as failure:
        print("FAIL %s: %s" % (case, failure))
        return 1
    print("ok " + case)
    return 0
