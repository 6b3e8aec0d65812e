"""A headless Chromium driven through the DevTools protocol: start it, talk to one page, emulate a
phone, touch the screen, read the console."""

import argparse
import base64
import collections
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.parse
import urllib.request

import websocket

# A phone of 1080 x 2340 pixels at a pixel ratio of 3.
PHONE = {"width": 360, "height": 780, "deviceScaleFactor": 3, "mobile": True}
PHONE_USER_AGENT = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 "
                    "(KHTML, like Gecko) Chrome/120.0.0.0 Mobile Safari/537.36")


class DevToolsError(RuntimeError):
    pass


class Failure(Exception):
    """A browser test's check that did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def test_arguments(description, screenshots=False):
    """The arguments every browser test takes: --site, the built page (build-web by default),
    and with `screenshots`, --out, where they go."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--site", default=os.path.join(root, "build-web"))
    if screenshots:
        parser.add_argument("--out", default=None, help="where screenshots go")
    return parser


def site_missing(site, name="index.html"):
    """True, said as a failure, when the built page has no `name` (make web builds it)."""
    path = os.path.join(site, name)
    if os.path.isfile(path):
        return False
    print(f"FAILED: {path} is missing: build the browser version first (make web)")
    return True


def run_steps(steps, also=()):
    """Runs the (name, step) pairs in order, each on its own: a Failure, a DevToolsError or one
    of the errors in `also` fails that step, and the next one runs. Prints each outcome and its
    time; returns how many passed and how many failed."""
    passed = failed = 0
    for name, step in steps:
        began = time.monotonic()
        try:
            step()
        except (Failure, DevToolsError, *also) as error:
            print(f"FAILED: {name}: {error}")
            failed += 1
            continue
        print(f"ok: {name} ({time.monotonic() - began:.1f} s)")
        passed += 1
    return passed, failed


def find_chromium():
    """The browser to drive: $CHROMIUM, else the first Chromium on PATH."""
    configured = os.environ.get("CHROMIUM")
    if configured:
        return configured
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise DevToolsError("no Chromium found on PATH (scripts/install-deps installs Debian's); "
                        "or set CHROMIUM to its path")


class Browser:
    """One headless Chromium with an empty profile of its own, ended on exit."""

    def __init__(self, chromium=None, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="spotdiff-chromium-")
        args = [chromium or find_chromium(), "--headless", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                # WebGL without a GPU: the software rasteriser, which headless needs asked for.
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0", *extra_args]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            # Chromium refuses to start as root with its sandbox on.
            args.append("--no-sandbox")
        args.append("about:blank")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        self.endpoint = self._read_endpoint()

    def _read_endpoint(self):
        deadline = time.monotonic() + 30
        lines = []
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            lines.append(line)
            match = re.search(r"DevTools listening on ws://([^/]+)/", line)
            if match:
                # Chromium keeps writing to stderr; a thread-free drain is not needed as long as
                # it writes little, so send it nowhere from now on.
                self._drain()
                return match.group(1)
        self.close()
        raise DevToolsError("Chromium did not start:\n" + "".join(lines[-20:]))

    def _drain(self):
        import threading

        def drain(stream):
            for _ in stream:
                pass
        threading.Thread(target=drain, args=(self.process.stderr,), daemon=True).start()

    def page(self):
        """The browser's first tab."""
        with urllib.request.urlopen(f"http://{self.endpoint}/json/list", timeout=10) as reply:
            targets = json.load(reply)
        for target in targets:
            if target.get("type") == "page":
                return Page(target["webSocketDebuggerUrl"])
        raise DevToolsError("Chromium has no page open")

    def new_page(self, url="about:blank"):
        """A new tab on the same profile, at `url`; its target id is page.target_id."""
        request = urllib.request.Request(
            f"http://{self.endpoint}/json/new?{urllib.parse.quote(url, safe='')}", method="PUT")
        with urllib.request.urlopen(request, timeout=10) as reply:
            target = json.load(reply)
        page = Page(target["webSocketDebuggerUrl"])
        page.target_id = target["id"]
        return page

    def close_page(self, page):
        """Closes the tab as a player closing it would (DevTools' Target.close)."""
        try:
            page.ws.close()
        except Exception:  # noqa: BLE001 - a crashed tab's socket may be gone already
            pass
        self.close_target(page.target_id)

    def close_target(self, target_id, timeout=10):
        """Closes a tab by its target id, and waits until it is gone (what it still did as it
        closed, it has done by then)."""
        with urllib.request.urlopen(f"http://{self.endpoint}/json/close/{target_id}",
                                    timeout=10) as reply:
            reply.read()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with urllib.request.urlopen(f"http://{self.endpoint}/json/list", timeout=10) as reply:
                if all(target.get("id") != target_id for target in json.load(reply)):
                    return
            time.sleep(0.05)
        raise DevToolsError(f"the tab {target_id} did not close in {timeout} s")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


ConsoleLine = collections.namedtuple("ConsoleLine", "level text timestamp")


class Page:
    """One tab: commands, and the events that arrive meanwhile (console lines, network)."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.exceptions = []
        self.handlers = collections.defaultdict(list)
        self.on("Runtime.consoleAPICalled", self._on_console)
        self.on("Runtime.exceptionThrown", self._on_exception)

    # --- the protocol

    def on(self, method, handler):
        self.handlers[method].append(handler)

    def _dispatch(self, message):
        for handler in self.handlers.get(message.get("method"), ()):
            handler(message.get("params", {}))

    def _receive(self, timeout):
        self.ws.settimeout(max(timeout, 0.001))
        try:
            return json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise DevToolsError(f"{method}: no answer in {timeout} s")
            message = self._receive(left)
            if message is None:
                continue
            if message.get("id") == my_id:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._dispatch(message)

    def send(self, method, **params):
        """Sends a command without waiting for its answer (one that ends the page, say)."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))

    def drain(self, seconds):
        """Handles the events that arrive until the page's socket closes (its tab is gone), for
        at most `seconds`."""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            try:
                message = self._receive(left)
            except (websocket.WebSocketException, OSError):
                return
            if message is not None:
                self._dispatch(message)

    def pump(self, seconds):
        """Handles the events that arrive in the next `seconds`."""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            message = self._receive(left)
            if message is not None:
                self._dispatch(message)

    def wait_until(self, condition, timeout, what):
        """Handles events until condition() holds; its value is returned."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if self.exceptions:
                raise DevToolsError(f"the page threw while waiting for {what}: "
                                    f"{self.exceptions[0]}")
            left = deadline - time.monotonic()
            if left <= 0:
                tail = "\n".join(f"  [{c.level}] {c.text}" for c in self.console[-25:])
                raise DevToolsError(f"timed out after {timeout} s waiting for {what}; "
                                    f"the console's last lines:\n{tail}")
            message = self._receive(min(left, 0.2))
            if message is not None:
                self._dispatch(message)

    # --- the console

    def _on_console(self, params):
        text = " ".join(_remote_text(arg) for arg in params.get("args", []))
        self.console.append(ConsoleLine(params.get("type", "log"), text,
                                        params.get("timestamp", 0.0)))

    def _on_exception(self, params):
        details = params.get("exceptionDetails", {})
        exception = details.get("exception", {})
        self.exceptions.append(exception.get("description") or details.get("text", "?"))

    def find_console(self, pattern, start=0):
        """The first console entry from index `start` on matching `pattern`, or None. An entry
        is a line with the lines indented by four spaces that follow it (the game writes an
        entry of several lines that way), searched as one text joined by newlines."""
        regex = re.compile(pattern, re.S)
        lines = self.console[start:]
        for i, line in enumerate(lines):
            if line.text.startswith("    "):
                continue
            text = line.text
            for more in lines[i + 1:]:
                if not more.text.startswith("    "):
                    break
                text += "\n" + more.text
            if regex.search(text):
                return line
        return None

    def wait_for_console(self, pattern, timeout=60, start=0):
        return self.wait_until(lambda: self.find_console(pattern, start), timeout,
                               f"a console line matching {pattern!r}")

    # --- the page

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails']}")
        return result.get("result", {}).get("value")

    def emulate_phone(self):
        self.call("Emulation.setDeviceMetricsOverride", **PHONE)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.call("Emulation.setUserAgentOverride", userAgent=PHONE_USER_AGENT,
                  platform="Linux armv8l")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    # --- touch, in CSS pixels

    def touch(self, kind, points):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                               for i, (x, y) in points])

    def tap(self, x, y, hold=0.08):
        self.touch("touchStart", [(0, (x, y))])
        self.pump(hold)
        self.touch("touchEnd", [])

    def pinch(self, centre, start_gap, end_gap, steps=12, step_seconds=0.03):
        """Two fingers on either side of `centre`, moved from start_gap to end_gap apart."""
        cx, cy = centre

        def fingers(gap):
            return [(0, (cx - gap / 2, cy)), (1, (cx + gap / 2, cy))]
        self.touch("touchStart", fingers(start_gap))
        for i in range(1, steps + 1):
            self.pump(step_seconds)
            self.touch("touchMove", fingers(start_gap + (end_gap - start_gap) * i / steps))
        self.pump(step_seconds)
        self.touch("touchEnd", [])


def _remote_text(arg):
    if "value" in arg:
        value = arg["value"]
        return value if isinstance(value, str) else json.dumps(value)
    return arg.get("description", arg.get("type", ""))


def service_workers(browser):
    """A session (a Page) on each service worker the browser runs, for its own emulation."""
    with urllib.request.urlopen(f"http://{browser.endpoint}/json/list", timeout=10) as reply:
        targets = json.load(reply)
    return [Page(target["webSocketDebuggerUrl"]) for target in targets
            if target.get("type") == "service_worker" and target.get("webSocketDebuggerUrl")]
