#!/usr/bin/env python3
"""The phone's lifecycle in the browser build, on an emulated phone in headless Chromium.

The page is made to believe it is hidden and shown again (its visibility and its animation
frames are the test's to give), the browser's back is pressed through the page's history,
navigator.vibrate is a recorder, and the audio context keeps a phone's rule (it starts only in
an event of the player's touch), which headless Chromium does not. Checked: the first touch starts the sound and still presses
Play; finding a difference vibrates with vibration on and not with it off; the back gesture
closes a pop-up, brings the quit prompt on the game screen and leaves the lobby only on a second
press; hiding the page flushes the analytics to a local endpoint at once, without a frame, and
stops the level's clock (the game runs on a fixed step, so ten seconds of its time pass in a few
real ones) until the page shows again. Without an endpoint, the analytics lines show in the
console with their keys cut to the last four characters."""

import http.server
import json
import os
import re
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from devtools import check  # noqa: E402
from serve import StaticSite  # noqa: E402

EVENT = "[Foundation.Analytics] sending event '{}"
# A frame is 1/30 s of game time whatever the real time: 300 frames are ten seconds.
FIXED_DT = 1 / 30
TEN_SECONDS_OF_FRAMES = 300

# Keys long enough that their last four characters are shown and the rest must not be.
KEYS = {
    "AmplitudeServiceInitializer.json": ("settings", {"apiKey": "amplitude-secret-A1B2"}),
    "AppsFlyerServiceInitializer.json": ("settings", {"appID": "id42",
                                                      "devKey": "appsflyer-secret-C3D4"}),
    "FacebookServiceInitializer.json": ("client", {"appID": "424242",
                                                   "clientToken": "facebook-secret-E5F6"}),
}
SECRETS = ["amplitude-secret-A1B2", "appsflyer-secret-C3D4", "facebook-secret-E5F6"]

# Run in the page before its own scripts: the test holds the page's visibility and frames,
# records vibrations, and puts keys into the analytics initializers before the game starts.
PAGE_HOOKS = """
(() => {
  let hidden = false;
  Object.defineProperty(Document.prototype, "visibilityState",
                        { configurable: true, get: () => (hidden ? "hidden" : "visible") });
  Object.defineProperty(Document.prototype, "hidden", { configurable: true, get: () => hidden });
  window.__setHidden = (now) => {
    hidden = now;
    document.dispatchEvent(new Event("visibilitychange"));
  };
  const frame = window.requestAnimationFrame.bind(window);
  let held = null;
  window.__frames = 0;
  window.requestAnimationFrame = (callback) => {
    if (held) { held.push(callback); return 0; }
    return frame((time) => { window.__frames++; callback(time); });
  };
  window.__holdFrames = () => { held = held || []; };
  window.__releaseFrames = () => {
    const waiting = held || [];
    held = null;
    for (const callback of waiting) window.requestAnimationFrame(callback);
  };
  // A phone's rule for sound, which headless Chromium does not keep: an audio context starts
  // suspended and resumes only in an event the player's touch activates (a touch's end, not
  // its start).
  const RealContext = window.AudioContext;
  window.AudioContext = class extends RealContext {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    resume() {
      if (!navigator.userActivation.isActive) return Promise.resolve();  // and stays so
      return super.resume();
    }
  };
  window.__vibrations = [];
  Object.defineProperty(Navigator.prototype, "vibrate", { configurable: true,
    value: (pattern) => { window.__vibrations.push(pattern); return true; } });
  const keys = KEYS_JSON;
  let module;
  Object.defineProperty(window, "Module", { configurable: true, get: () => module, set: (m) => {
    module = m;
    if (!m || m.__keyed) return;
    m.__keyed = true;
    const initialized = m.onRuntimeInitialized;
    m.onRuntimeInitialized = function () {
      for (const [name, [group, values]] of Object.entries(keys)) {
        const path = "/assets/Initializers/" + name;
        const asset = JSON.parse(m.FS.readFile(path, { encoding: "utf8" }));
        Object.assign(asset[group], values);
        m.FS.writeFile(path, JSON.stringify(asset));
      }
      return initialized.apply(this, arguments);
    };
  } });
})();
""".replace("KEYS_JSON", json.dumps(KEYS))


class Collector:
    """A local analytics endpoint of another origin (so it answers CORS as a real one does):
    every POST is kept with its path and body, and answered 200; `arrived` holds when."""

    def __init__(self):
        self.requests = []
        self.arrived = []
        self.lock = threading.Lock()
        collector = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def cors(self):
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Methods", "POST, OPTIONS")
                self.send_header("Access-Control-Allow-Headers", "*")
                self.send_header("Cross-Origin-Resource-Policy", "cross-origin")

            def do_OPTIONS(self):  # noqa: N802 - the base class's name
                self.send_response(204)
                self.cors()
                self.end_headers()

            def do_POST(self):  # noqa: N802
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                with collector.lock:
                    collector.requests.append((self.path, body.decode("utf-8", "replace")))
                    collector.arrived.append(time.monotonic())
                self.send_response(200)
                self.cors()
                self.send_header("Content-Type", "application/json")
                self.end_headers()
                self.wfile.write(b"{}")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"

    def received(self):
        with self.lock:
            return list(self.requests)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def query(page, what):
    reply = page.evaluate(f"window.spotdiffQuery({json.dumps(what)})")
    return json.loads(reply) if isinstance(reply, str) else reply


def node_centre(page, path):
    rect = query(page, f"node {path}")
    check(isinstance(rect, dict) and rect.get("w", 0) > 0, f"no visible node {path}: {rect!r}")
    return rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2


def tap_node(page, path):
    page.tap(*node_centre(page, path))


def away_from(spots):
    """A point among the differences of the top picture but on none of them."""
    xs, ys = [s["x"] for s in spots], [s["y"] for s in spots]
    candidates = [(min(xs) + (max(xs) - min(xs)) * i / 8, min(ys) + (max(ys) - min(ys)) * j / 8)
                  for i in range(9) for j in range(9)]
    return max(candidates, key=lambda c: min((c[0] - s["x"]) ** 2 + (c[1] - s["y"]) ** 2
                                             for s in spots))


def frames(page):
    return page.evaluate("window.__frames")


def wait_frames(page, count):
    start = frames(page)
    page.wait_until(lambda: frames(page) >= start + count, 60, f"{count} frames")


def back(page):
    """The browser's back, as the gesture or the button gives it: the history steps back."""
    page.evaluate("history.back()")


class Session:
    def __init__(self, site, hooks=PAGE_HOOKS):
        self.browser = devtools.Browser()
        try:
            self.page = self.browser.page()
            self.page.call("Runtime.enable")
            self.page.call("Page.enable")
            self.page.call("Page.addScriptToEvaluateOnNewDocument", source=hooks)
            self.page.emulate_phone()
        except Exception:
            self.browser.close()
            raise
        self.site = site

    def boot(self, options):
        """The page opened (its first visit reloads once under its service worker) and the
        lobby shown."""
        mark = len(self.page.console)
        self.page.call("Page.navigate", url=f"{self.site.url}?{options}")
        self.page.wait_for_console(re.escape(EVENT.format("open_screen")) + r".*Lobby",
                                   timeout=90, start=mark)
        self.page.pump(1.0)  # the lobby's entrance

    def close(self):
        self.browser.close()


def no_secret_in_console(page):
    for line in page.console:
        for secret in SECRETS:
            check(secret[:-4] not in line.text, f"a key shows in the console: {line.text!r}")


def lifecycle_on_the_game_screen(site, collector, results):
    session = Session(site)
    page = session.page
    try:
        session.boot(f"seed=7&log-modules=4&fixed-dt={FIXED_DT:.6f}"
                     f"&analytics-endpoint={collector.url}")

        # The first touch: the sound starts, and the tap still presses Play.
        state = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null"
        check(page.evaluate(state) == "suspended",
              f"the sound ran before any touch: {page.evaluate(state)!r}")
        mark = len(page.console)
        tap_node(page, "LobbyWindow/playGameButton")
        page.wait_for_console(re.escape(EVENT.format("open_screen")) + r".*Game", start=mark)
        page.wait_until(lambda: page.evaluate(state) == "running", 10, "the sound to start")
        page.wait_for_console(r"Sound started with the first touch", timeout=10, start=mark)
        page.pump(1.0)
        tap_node(page, "GameWindow/Close")  # the help panel's "Got it!"
        page.pump(0.6)

        # Vibration on (a first run's setting): a difference found vibrates once.
        spots = query(page, "differences")
        check(isinstance(spots, list) and len(spots) >= 3, f"no differences: {spots!r}")
        page.tap(spots[0]["x"], spots[0]["y"])
        page.wait_until(lambda: page.evaluate("window.__vibrations.length") >= 1, 10,
                        "navigator.vibrate to be called")
        results["vibrations_on"] = page.evaluate("window.__vibrations")
        # The settings pop-up: vibration off, then the back gesture closes the pop-up.
        tap_node(page, "GameWindow/settingsButton")
        page.wait_until(lambda: query(page, "node SettingsWindow/vibroToggle"), 10,
                        "the settings pop-up")
        page.pump(0.5)
        tap_node(page, "SettingsWindow/vibroToggle")
        page.pump(0.3)
        back(page)
        page.wait_until(lambda: query(page, "node SettingsWindow/vibroToggle") is None, 10,
                        "the back gesture to close the settings pop-up")
        page.pump(0.5)
        page.tap(spots[1]["x"], spots[1]["y"])
        page.wait_until(lambda: sum(s["found"] for s in query(page, "differences")) >= 2, 10,
                        "the second difference to be found")
        page.pump(0.3)
        check(page.evaluate("window.__vibrations.length") == 1,
              f"vibration off, yet navigator.vibrate was called: "
              f"{page.evaluate('window.__vibrations')}")

        # Hidden: the analytics flush at once, with no frame drawn meanwhile.
        page.tap(*away_from(spots))  # a wrong tap, whose event is the newest
        page.wait_for_console(re.escape(EVENT.format("wrong_action")), timeout=10)
        page.pump(0.3)
        before = len(collector.received())
        page.evaluate("window.__holdFrames()")
        page.pump(0.2)
        mark = len(page.console)
        held_at = frames(page)
        hidden_at = time.monotonic()
        page.evaluate("window.__setHidden(true)")
        page.wait_for_console(r"The page is hidden", timeout=10, start=mark)
        page.wait_until(lambda: any("wrong_action" in body
                                    for _, body in collector.received()[before:]),
                        15, "the pause's flush to reach the endpoint")
        with collector.lock:
            first = collector.arrived[before]
        results["hide_to_first_flush_request_ms"] = round((first - hidden_at) * 1000)
        check(frames(page) == held_at, "frames were drawn while the page was hidden")
        flushed = collector.received()[before:]
        results["flush_requests"] = [path for path, _ in flushed]

        # Still hidden, but with frames drawn: ten seconds of the game's time pass, and the
        # level's clock shows the same time.
        shown = query(page, "text GameWindow/timer")
        check(isinstance(shown, str) and re.fullmatch(r"\d+:\d\d", shown),
              f"the game shows no time: {shown!r}")
        page.evaluate("window.__releaseFrames()")
        wait_frames(page, TEN_SECONDS_OF_FRAMES)
        after = query(page, "text GameWindow/timer")
        results["timer_hidden"] = [shown, after]
        check(after == shown, f"the level's clock ran while the page was hidden: {shown} -> {after}")
        # Shown again: the clock runs on.
        page.evaluate("window.__setHidden(false)")
        page.wait_for_console(r"The page shows again", timeout=10, start=mark)
        wait_frames(page, 3 * 30)
        resumed = query(page, "text GameWindow/timer")
        results["timer_shown"] = resumed
        check(resumed != shown, f"the level's clock did not run on once shown: {resumed}")

        # All three clients delivered with the browser's fetch.
        paths = {path for path, _ in collector.received()}
        for service, pattern in [("Amplitude", r"^/2/httpapi"), ("AppsFlyer", r"^/v1\.0/c2s/"),
                                 ("Facebook", r"/424242/activities")]:
            check(any(re.search(pattern, p) for p in paths),
                  f"{service} delivered nothing to the endpoint: {sorted(paths)}")

        # Back on the game screen: the quit prompt; leaving for free goes to the lobby.
        mark = len(page.console)
        back(page)
        page.wait_for_console(re.escape(EVENT.format("open_screen")) + r".*Close", start=mark,
                              timeout=10)
        page.pump(0.8)
        tap_node(page, "CloseWindow/rewardButton")
        page.wait_for_console(re.escape(EVENT.format("open_screen")) + r".*Lobby", start=mark,
                              timeout=20)
        page.pump(1.0)

        # On the lobby: the first back only warns; the second leaves the page.
        mark = len(page.console)
        site_url = page.evaluate("location.href")
        back(page)
        page.wait_for_console(r"Back again within \d+ s leaves the game", start=mark, timeout=10)
        page.pump(0.5)
        check(page.evaluate("location.href") == site_url, "the first back left the lobby")
        check(page.find_console(r"spotdiff ended", start=mark) is None,
              "the first back on the lobby ended the game")
        back(page)
        page.wait_until(lambda: page.evaluate("location.href") != site_url, 10,
                        "the second back to leave the page")
        results["left_to"] = page.evaluate("location.href")
        no_secret_in_console(page)
        check(not page.exceptions, f"the page threw: {page.exceptions}")
    finally:
        session.close()


def analytics_in_the_console(site, results):
    """No endpoint: what would be sent shows in the console, keys cut short."""
    session = Session(site)
    page = session.page
    try:
        session.boot("seed=7&log-modules=4")
        mark = len(page.console)
        page.evaluate("window.__setHidden(true)")  # the pause's flush writes the lines
        lines = {}
        for name in ("amplitude", "appsflyer", "facebook"):
            line = page.wait_for_console(rf"{name}\.jsonl: \{{", timeout=20, start=mark)
            lines[name] = line.text
        for name, tail in [("amplitude", "...A1B2"), ("facebook", "...E5F6")]:
            check(tail in lines[name], f"the {name} line shows no key's tail: {lines[name]!r}")
        results["console_lines"] = {name: text[:160] for name, text in lines.items()}
        no_secret_in_console(page)
        check(not page.exceptions, f"the page threw: {page.exceptions}")
    finally:
        session.close()


def main():
    args = devtools.test_arguments(__doc__).parse_args()
    if devtools.site_missing(args.site):
        return 1

    results = {}
    collector = Collector()
    try:
        with StaticSite(args.site) as site:
            steps = [("lifecycle on the game screen",
                      lambda: lifecycle_on_the_game_screen(site, collector, results)),
                     ("analytics in the console", lambda: analytics_in_the_console(site, results))]
            passed, failed = devtools.run_steps(steps)
    finally:
        collector.close()
    print("measured:", json.dumps(results, indent=2))
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
