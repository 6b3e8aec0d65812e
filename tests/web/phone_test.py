#!/usr/bin/env python3
"""The browser build played on an emulated phone in headless Chromium.

It boots to the lobby, taps Play where the game says the button is, dismisses the tutorial,
checks in a screenshot that the board shows the level's two pictures (against their files),
pinches the board and checks the zoom changed, wins level 1 by tapping its differences, checks
that the win window shows its stars and trophy and that its dim covers the letterbox bars, and then
plays a level from an automation script given in the page's query string. Every step is checked
through the game's log in the browser's console, and screenshots are kept in the output folder.
It prints what it measured: bytes before the lobby, time to the first frame, frame times."""

import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from devtools import Failure, check  # noqa: E402
from serve import StaticSite  # noqa: E402

# The lobby must show after at most this much: the shared content, not the level pictures.
MAX_BYTES_BEFORE_LOBBY = 8 * 1024 * 1024
LEVEL_PICTURE = re.compile(r"/Images/\d+_(top|bottom)\.png")
LOBBY_LEVEL_PICTURE = re.compile(r"/Images/1_(top|bottom)\.png")  # a fresh profile's next level

# The game's analytics events, which it writes to its log with the analytics module switched on.
EVENT = "[Foundation.Analytics] sending event '{}"
LOG_OPTIONS = "log-modules=4"


def event_pattern(text):
    return re.escape(EVENT.format(text))


def query(page, what):
    """What the game reports about itself, as the page's spotdiffQuery gives it."""
    reply = page.evaluate(f"window.spotdiffQuery ? window.spotdiffQuery({json.dumps(what)}) : "
                          f"'\"no spotdiffQuery on the page\"'")
    value = json.loads(reply) if isinstance(reply, str) else reply
    if isinstance(value, str) and value.startswith("no spotdiffQuery"):
        raise Failure("the page has no spotdiffQuery function")
    return value


# The board's two pictures, by the node that shows each, and the file it shows for a level.
BOARD_PICTURES = (("GameWindow/TopImage", "assets/Images/{}_top.png"),
                  ("GameWindow/BottomImage", "assets/Images/{}_bottom.png"))
# Both sides are shrunk to this many pixels and compared channel by channel: the mean difference
# out of 255 a picture on the screen may have from its file (scaling, the colour of the output),
# far below what an empty board or another picture gives.
THUMBNAIL = (48, 27)
MAX_PICTURE_DIFFERENCE = 20
# Seconds the board may take to show its pictures once the tutorial is closed, at the most (the
# level's are asked for while the lobby is up): a player looks at the board from then on.
PICTURES_TIMEOUT = 5

# The share of each edge of a board picture left out of the comparison: the board's frame and
# the rounding of its edges may touch it.
PICTURE_INSET = 0.03

# In the page: a screenshot's region and a picture file (less its inset), both shrunk to w x h
# by the browser's own decoder and scaler, the file over the colour of the region's corner (what
# a translucent picture is drawn on); the mean difference of their channels, and how far the
# region's pixels stray from their own mean (near 0 for an empty board).
COMPARE_PICTURES = """
async (shot, url, inset, w, h) => {
    const shrink = async (source, inset, under) => {
        const bitmap = await createImageBitmap(await (await fetch(source)).blob());
        const canvas = new OffscreenCanvas(w, h);
        const context = canvas.getContext("2d");
        context.imageSmoothingQuality = "high";
        if (under) {
            context.fillStyle = `rgb(${under[0]}, ${under[1]}, ${under[2]})`;
            context.fillRect(0, 0, w, h);
        }
        const x = bitmap.width * inset, y = bitmap.height * inset;
        context.drawImage(bitmap, x, y, bitmap.width - 2 * x, bitmap.height - 2 * y, 0, 0, w, h);
        return context.getImageData(0, 0, w, h).data;
    };
    const screen = await shrink("data:image/png;base64," + shot, 0, null);
    const file = await shrink(url, inset, screen.slice(0, 3));
    const mean = [0, 1, 2].map(c => {
        let sum = 0;
        for (let i = c; i < screen.length; i += 4) sum += screen[i];
        return sum / (w * h);
    });
    let difference = 0, spread = 0;
    for (let i = 0; i < screen.length; i += 4) {
        for (let c = 0; c < 3; ++c) {
            difference += Math.abs(screen[i + c] - file[i + c]);
            spread += Math.abs(screen[i + c] - mean[c]);
        }
    }
    return {difference: difference / (w * h * 3), spread: spread / (w * h * 3)};
}
"""


def compare_pictures(page, pictures):
    """How far each (node, file, URL of the file) on the screen is from its file (see
    COMPARE_PICTURES)."""
    found = []
    for node, file, url in pictures:
        rect = query(page, f"node {node}")
        check(isinstance(rect, dict) and rect.get("w", 0) > 0 and rect.get("h", 0) > 0,
              f"the game reports no visible node {node}: {rect!r}")
        inset_x, inset_y = rect["w"] * PICTURE_INSET, rect["h"] * PICTURE_INSET
        clip = {"x": rect["x"] + inset_x, "y": rect["y"] + inset_y,
                "width": rect["w"] - 2 * inset_x, "height": rect["h"] - 2 * inset_y, "scale": 1}
        shot = page.call("Page.captureScreenshot", format="png", clip=clip)["data"]
        result = page.evaluate(f"({COMPARE_PICTURES})({json.dumps(shot)}, {json.dumps(url)}, "
                               f"{PICTURE_INSET}, {THUMBNAIL[0]}, {THUMBNAIL[1]})")
        check(isinstance(result, dict), f"comparing {node} with {file} gave {result!r}")
        found.append({"node": node, "file": file, **{k: round(v, 1) for k, v in result.items()}})
    return found


def packaged_picture(page, path):
    """A picture packaged with the page, from the page's file system: (path, data URL)."""
    data = page.evaluate(f"window.spotdiffReadFile({json.dumps(path)})")
    check(isinstance(data, str) and data, f"the page has no file {path}")
    return path, "data:image/png;base64," + data


# In the page: the mean colour of a screenshot's region.
MEAN_COLOUR = """
async (shot) => {
    const png = await (await fetch("data:image/png;base64," + shot)).blob();
    const bitmap = await createImageBitmap(png);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < data.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += data[i + c];
    return sum.map(v => v / (data.length / 4));
}
"""


def mean_colour(page, x, y, width, height):
    """The mean colour of the screen's region, in CSS pixels."""
    clip = {"x": x, "y": y, "width": width, "height": height, "scale": 1}
    shot = page.call("Page.captureScreenshot", format="png", clip=clip)["data"]
    return [round(v) for v in page.evaluate(f"({MEAN_COLOUR})({json.dumps(shot)})")]


def check_dim_reaches_bars(page, results):
    """A pop-up's dim covers the letterbox bars as it covers the screen beside them: the top bar
    shows the colour of the dimmed backdrop just below it."""
    width, height = devtools.PHONE["width"], devtools.PHONE["height"]
    bar = (height - width * 16 / 9) / 2  # the 9:16 picture fills the width
    check(bar > 12, f"the phone's screen has no bars above and below: {width} x {height}")
    above = mean_colour(page, 4, bar / 2 - 4, 20, 8)
    below = mean_colour(page, 4, bar + 2, 20, 4)  # the screen's plain corner, dimmed
    results["dim"] = {"bar": above, "screen": below}
    check(all(abs(a - b) <= 4 for a, b in zip(above, below)),
          f"the pop-up's dim does not reach the bars: the bar is {above}, the screen {below}")


def check_win_rewards(page, results):
    """The win window shows its three stars and the trophy, whole, where the game says."""
    star = packaged_picture(page, "/assets/UI/result_star@2x.png")
    trophy = packaged_picture(page, "/assets/UI/trophy@2x.png")
    found = compare_pictures(page, [(f"WinWindow/star{i}", *star) for i in range(3)] +
                             [("WinWindow/trophy", *trophy)])
    results["win_rewards"] = found
    late = [f for f in found if f["difference"] > MAX_PICTURE_DIFFERENCE]
    check(not late, f"the win window does not show its rewards: {late}")


def wait_for_board_pictures(page, level_id, tapped_ms, results):
    """Takes screenshots until both board pictures look like their files, or fails."""
    deadline = time.monotonic() + PICTURES_TIMEOUT
    pictures = [(node, file.format(level_id), file.format(level_id))
                for node, file in BOARD_PICTURES]
    while True:
        found = compare_pictures(page, pictures)
        if all(f["difference"] <= MAX_PICTURE_DIFFERENCE for f in found):
            results["board_pictures"] = found
            results["board_pictures_shown_ms"] = round(time.time() * 1000 - tapped_ms)
            return
        if time.monotonic() > deadline:
            raise Failure(f"the board does not show level {level_id}'s pictures "
                          f"{PICTURES_TIMEOUT} s after the tutorial closed: {found}")
        page.pump(0.2)


def node_centre(page, path):
    rect = query(page, f"node {path}")
    check(isinstance(rect, dict) and rect.get("w", 0) > 0 and rect.get("h", 0) > 0,
          f"the game reports no visible node {path}: {rect!r}")
    return rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2


def tap_node(page, path):
    x, y = node_centre(page, path)
    page.tap(x, y)
    return x, y


class PhoneSession:
    """One fresh browser (an empty profile) with a phone-sized tab on the site."""

    def __init__(self, site, out):
        self.site = site
        self.site_url = site.url
        self.out = out
        self.browser = devtools.Browser()
        try:
            self.page = self.browser.page()
            self.page.call("Runtime.enable")
            self.page.call("Page.enable")
            self.page.emulate_phone()
        except Exception:
            self.browser.close()
            raise

    def open(self, options, reload=False):
        self.started = time.time() * 1000
        self.sent_before = len(self.site.sent())
        self.console_before = len(self.page.console)
        if reload:
            # As the browser's own reload button does: the page must come back isolated.
            self.page.call("Page.reload")
        else:
            self.page.call("Page.navigate", url=f"{self.site_url}?{options}")

    def boot(self, options, results, name, reload=False):
        """Opens the page (or reloads it, on the options it has) and waits for the lobby;
        what it cost goes into results[name]."""
        self.open(options, reload)
        first = self.page.wait_for_console(r"First frame drawn", timeout=90,
                                           start=self.console_before)
        self.page.wait_for_console(event_pattern("open_screen") + r".*Lobby", timeout=60,
                                   start=self.console_before)
        served = self.site.sent()[self.sent_before:]
        files = {}
        for path, size in served:
            files[path.split("?", 1)[0]] = files.get(path.split("?", 1)[0], 0) + size
        results[name] = {"first_frame_ms": round(first.timestamp - self.started),
                         "bytes_before_lobby": sum(files.values()),
                         "files": len(served)}
        # The lobby asks for the pictures of the level its Play starts as it opens: that fetch
        # may be under way by the time the lobby reports itself. Any other level's is early.
        early_pictures = [u for u in files
                          if LEVEL_PICTURE.search(u) and not LOBBY_LEVEL_PICTURE.search(u)]
        check(not early_pictures,
              f"level pictures were fetched before the lobby showed: {early_pictures[:5]}")
        biggest = sorted(files.items(), key=lambda item: -item[1])[:5]
        check(results[name]["bytes_before_lobby"] <= MAX_BYTES_BEFORE_LOBBY,
              f"{results[name]['bytes_before_lobby']} bytes before the lobby, more than "
              f"{MAX_BYTES_BEFORE_LOBBY}: {biggest}")
        results[name]["largest"] = biggest

    def shot(self, name):
        path = os.path.join(self.out, name)
        self.page.screenshot(path)
        return path

    def close(self):
        self.browser.close()


def play_by_touch(site, out, results):
    session = PhoneSession(site, out)
    page = session.page
    try:
        # The first visit installs the page's service worker and reloads under it; the second,
        # a reload from the browser, is how the game starts from then on.
        session.boot(f"seed=7&{LOG_OPTIONS}", results, "first_visit")
        page.pump(3.0)  # what the lobby fetches in the background, so it counts for this visit
        session.boot(f"seed=7&{LOG_OPTIONS}", results, "second_visit", reload=True)
        page.pump(1.0)  # the lobby's entrance animation
        session.shot("lobby.png")

        mark = len(page.console)
        tapped_ms = time.time() * 1000
        tap_node(page, "LobbyWindow/playGameButton")
        page.wait_for_console(event_pattern("open_screen") + r".*Game", start=mark)
        page.wait_for_console(event_pattern("start_level") + r".*level_id - 1", start=mark)
        page.pump(1.0)
        tap_node(page, "GameWindow/Close")  # the help panel's "Got it!"
        page.pump(0.6)
        # The board shows the level's own two pictures.
        wait_for_board_pictures(page, 1, tapped_ms, results)
        # When they went in, from the Play tap (before it: while the lobby was up).
        results["board_pictures_in_textures_ms"] = [
            round(line.timestamp - tapped_ms) for line in page.console[session.console_before:]
            if re.search(r"Picture '[^']*/1_(top|bottom)\.png' is in its texture", line.text)]
        session.shot("game.png")

        # Two fingers spread apart on the top picture, among its differences, zoom it in.
        differences = query(page, "differences")
        check(isinstance(differences, list) and len(differences) >= 5,
              f"the game reports no differences for level 1: {differences!r}")
        centre = (sum(d["x"] for d in differences) / len(differences),
                  sum(d["y"] for d in differences) / len(differences))
        before = query(page, "zoom")
        page.pinch(centre, 40, 220)
        page.pump(0.5)
        after = query(page, "zoom")
        results["zoom"] = [before, after]
        check(isinstance(before, (int, float)) and isinstance(after, (int, float)),
              f"the game reports no zoom: {before!r}, {after!r}")
        check(after > before * 1.2, f"pinching did not zoom in: {before} -> {after}")
        session.shot("game-zoomed.png")
        page.pinch(centre, 220, 20)  # and back out, so every difference is on screen
        page.pump(0.8)

        differences = query(page, "differences")
        check(isinstance(differences, list) and len(differences) >= 5,
              f"the game reports no differences for level 1: {differences!r}")
        mark = len(page.console)
        for spot in differences:
            page.tap(spot["x"], spot["y"])
            page.pump(0.4)
        page.wait_for_console(event_pattern("finish_level") + r".*level_id - 1.*Won", start=mark)
        page.wait_for_console(event_pattern("open_screen") + r".*Win", start=mark, timeout=30)
        page.pump(2.0)  # the win window's entrance
        session.shot("win.png")
        check_win_rewards(page, results)
        check_dim_reaches_bars(page, results)
        check(not page.exceptions, f"the page threw: {page.exceptions}")
    finally:
        session.close()


# The automation script served beside the page: the tutorial, level 1 won, a screenshot.
SCRIPT = "\n".join([
    "wait 3",
    "tap-node LobbyWindow/playGameButton",
    "wait 1",
    "tap-node GameWindow/Close",
    "wait 0.5",
    *[f"tap-difference {i}\nframes 20" for i in range(1, 6)],
    "wait 3.5",
    "screenshot script-win.png",
    "quit",
]) + "\n"


def play_by_script(site, out, results):
    session = PhoneSession(site, out)
    page = session.page
    try:
        session.open(f"seed=7&{LOG_OPTIONS}&frame-stats=1&script=phone-test-script.txt")
        page.wait_for_console(event_pattern("finish_level") + r".*level_id - 1.*Won", timeout=120)
        shot = page.wait_for_console(r"Screenshot written to '([^']+)'", timeout=30)
        page.wait_for_console(r"Quit after \d+ frames", timeout=30)
        failed = page.find_console(r"^.*Script .*: ")
        check(failed is None, f"the script failed: {failed and failed.text}")
        stats = page.wait_for_console(r"[Ff]rame times over \d+ frames", timeout=10)
        numbers = re.search(r"over (\d+) frames: p50 ([\d.]+) ms, p95 ([\d.]+) ms, "
                            r"p99 ([\d.]+) ms, max ([\d.]+) ms", stats.text)
        check(numbers, f"no frame times in {stats.text!r}")
        frames, p50, p95, p99, worst = numbers.groups()
        results["script_frames"] = {"frames": int(frames), "p50_ms": float(p50),
                                    "p95_ms": float(p95), "p99_ms": float(p99),
                                    "max_ms": float(worst)}
        # The script's screenshot is read back from the page's file system.
        path = re.search(r"Screenshot written to '([^']+)'", shot.text).group(1)
        data = page.evaluate(f"window.spotdiffReadFile({json.dumps(path)})")
        check(isinstance(data, str) and data, f"the page gave no file {path}")
        import base64
        png = base64.b64decode(data)
        check(png.startswith(b"\x89PNG\r\n\x1a\n"), f"{path} is not a PNG")
        with open(os.path.join(out, "script-win.png"), "wb") as f:
            f.write(png)
        check(not page.exceptions, f"the page threw: {page.exceptions}")
    finally:
        session.close()


def main():
    args = devtools.test_arguments(__doc__, screenshots=True).parse_args()
    out = args.out or os.path.join(args.site, "phone-test")
    os.makedirs(out, exist_ok=True)
    if devtools.site_missing(args.site):
        return 1

    results = {}
    with StaticSite(args.site, extra={"phone-test-script.txt": SCRIPT.encode()}) as site:
        steps = [(name, lambda step=step: step(site, out, results))
                 for name, step in [("play by touch", play_by_touch),
                                    ("play by script", play_by_script)]]
        passed, failed = devtools.run_steps(steps)
    print("measured:", json.dumps(results, indent=2))
    print(f"screenshots in {out}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
