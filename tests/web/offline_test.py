#!/usr/bin/env python3
"""The browser build installed and played offline, in headless Chromium on an emulated phone.

The first visit installs the service worker and shows the lobby; Chromium must then find the
page installable (manifest, icons, worker), and the cache must hold the game and the pictures
of the first two levels, fetched while the lobby shows. Then the network goes off, for the page
and for its service worker alike, and nothing more reaches the server: a reload starts the game
from the cache, level 1 is won by tapping its differences, level 2 starts, and the level after
it, whose pictures were never fetched, says so on screen and leads back to the lobby with the
lives as they were. It prints what it measured: the cache's size, the offline start's time.

With --ten-levels it only measures: the cache's size after ten levels played online."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from phone_test import PhoneSession, check, event_pattern, query, tap_node  # noqa: E402
from serve import StaticSite  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LOG_OPTIONS = "seed=7&log-modules=4"
LIVES_KEY = "Health"

# What the page's caches hold: per cache, its entries' names and byte sizes.
CACHE_CONTENTS = """(async () => {
  const out = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    const entries = {};
    for (const request of await cache.keys()) {
      const response = await cache.match(request);
      entries[new URL(request.url).pathname.replace(/^\\//, "")] =
        (await response.clone().arrayBuffer()).byteLength;
    }
    out[name] = entries;
  }
  return JSON.stringify(out);
})()"""


def cache_contents(page):
    return json.loads(page.evaluate(CACHE_CONTENTS))


def level_pictures(entries):
    return sorted(name for name in entries if name.startswith("assets/Images/"))


def cache_bytes(caches):
    return sum(size for entries in caches.values() for size in entries.values())


def wait_for_lobby(page, start, timeout=90):
    page.wait_for_console(event_pattern("open_screen") + r".*Lobby", timeout=timeout, start=start)


def the_one_cache(page):
    caches = cache_contents(page)
    check(len(caches) == 1, f"the page keeps {len(caches)} caches, not one: {list(caches)}")
    return next(iter(caches.items()))


def wait_for_pictures(page, count, what):
    """Waits until the cache holds `count` level pictures; returns the cache's entries."""
    return page.wait_until(
        lambda: (lambda entries: entries if len(level_pictures(entries)) >= count else None)(
            the_one_cache(page)[1]), 60, what)


def go_offline(browser, page):
    """The network off for the page and for its service worker."""
    conditions = {"offline": True, "latency": 0, "downloadThroughput": -1,
                  "uploadThroughput": -1}
    page.call("Network.enable")
    page.call("Network.setBypassServiceWorker", bypass=False)
    page.call("Network.emulateNetworkConditions", **conditions)
    workers = devtools.service_workers(browser)
    check(workers, "no service worker runs for the page")
    for worker in workers:
        worker.call("Network.enable")
        worker.call("Network.emulateNetworkConditions", **conditions)
    return workers


def dismiss_tutorial(page):
    """The help panel shows on the first game screen of a save; a reload may keep the save."""
    reply = query(page, "node GameWindow/Close")
    if isinstance(reply, dict) and reply.get("w", 0) > 0:
        tap_node(page, "GameWindow/Close")
        page.pump(0.6)


def win_level(page, number):
    differences = query(page, "differences")
    check(isinstance(differences, list) and len(differences) >= 5,
          f"the game reports no differences for level {number}: {differences!r}")
    mark = len(page.console)
    for spot in differences:
        page.tap(spot["x"], spot["y"])
        page.pump(0.4)
    page.wait_for_console(event_pattern("finish_level") + rf".*level_id - {number}\b.*Won",
                          start=mark)
    page.wait_for_console(event_pattern("open_screen") + r".*Win", start=mark, timeout=30)


def lives(page):
    value = query(page, f"save-int {LIVES_KEY}")
    check(isinstance(value, int), f"the game reports no lives: {value!r}")
    return value


def first_visit(site, out):
    """A fresh browser on the site, up to the lobby: the worker installs and the page reloads
    under it."""
    session = PhoneSession(site, out)
    try:
        session.page.call("Page.navigate", url=f"{site.url}?{LOG_OPTIONS}")
        wait_for_lobby(session.page, 0)
    except BaseException:
        session.close()
        raise
    return session


def start_level_one(page):
    mark = len(page.console)
    tap_node(page, "LobbyWindow/playGameButton")
    page.wait_for_console(event_pattern("start_level") + r".*level_id - 1\b", start=mark)
    page.pump(1.0)
    dismiss_tutorial(page)


def play_offline(site, out, results):
    # The pictures of levels 1 and 2 are fetched while the lobby of the first visit shows.
    session = first_visit(site, out)
    browser, page = session.browser, session.page
    try:
        errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        check(not errors, f"Chromium finds the page not installable: {errors}")
        manifest = page.call("Page.getAppManifest")
        check(not manifest.get("errors"), f"the manifest has errors: {manifest.get('errors')}")
        entries = wait_for_pictures(page, 4, "the pictures of levels 1 and 2 in the cache")
        name, entries = the_one_cache(page)
        for needed in ("index.html", "spotdiff-page.js", "on-demand.js", "spotdiff.data.js",
                       "manifest.webmanifest", "icons/icon-192.png"):
            check(needed in entries, f"the cache {name} has no {needed}: {sorted(entries)[:12]}")
        for packed in ("spotdiff.wasm", "spotdiff.js", "spotdiff.worker.js", "spotdiff.data"):
            check(packed in entries or packed + ".gz" in entries,
                  f"the cache {name} has no {packed}")
        results["cache_after_first_visit"] = {"bytes": cache_bytes({name: entries}),
                                              "files": len(entries),
                                              "level_pictures": len(level_pictures(entries))}

        # Standalone, as the installed app shows it.
        page.call("Emulation.setEmulatedMedia",
                  features=[{"name": "display-mode", "value": "standalone"}])
        page.pump(1.0)
        page.screenshot(os.path.join(out, "installed-lobby.png"))

        # Offline from here on: nothing may reach the server.
        workers = go_offline(browser, page)  # kept: their sessions hold the emulation
        served = len(site.sent())
        # The app opened again (Page.reload of a page under its worker comes back without the
        # isolation headers in this Chromium, with or without a network: a navigation is what a
        # home-screen icon does anyway).
        mark = len(page.console)
        reloaded = time.monotonic()
        page.call("Page.navigate", url=f"{site.url}?{LOG_OPTIONS}")
        wait_for_lobby(page, mark)
        results["offline_reload_to_lobby_ms"] = round((time.monotonic() - reloaded) * 1000)
        page.pump(1.0)
        start_level_one(page)
        win_level(page, 1)
        page.pump(2.0)  # the win window's entrance
        page.screenshot(os.path.join(out, "offline-win.png"))

        # Level 2 was fetched in the lobby; level 3's pictures were asked for by the win window,
        # which the network refused.
        mark = len(page.console)
        tap_node(page, "WinWindow/nextLevelButton")
        page.wait_for_console(event_pattern("start_level") + r".*level_id - 2\b", start=mark)
        page.pump(1.0)
        before = lives(page)
        mark = len(page.console)
        tap_node(page, "GameWindow/skipLevelButton")
        page.wait_for_console(r"Level 3 could not be loaded", start=mark, timeout=30)
        page.pump(1.0)
        page.screenshot(os.path.join(out, "offline-missing.png"))
        started = page.find_console(event_pattern("start_level") + r".*level_id - 3\b", mark)
        check(started is None, "level 3 started without its pictures")
        check(lives(page) == before, f"lives {before} -> {lives(page)} on the missing level")
        mark = len(page.console)
        tap_node(page, "GameWindow/lobbyButton")
        wait_for_lobby(page, mark, timeout=30)
        page.pump(1.0)
        check(lives(page) == before, f"lives {before} -> {lives(page)} back in the lobby")
        check(len(site.sent()) == served,
              f"offline, the server was still asked for {site.sent()[served:][:5]}")
        check(not page.exceptions, f"the page threw: {page.exceptions}")
        for worker in workers:
            worker.ws.close()
    finally:
        session.close()


NEXT_BUILD = b"\n// The next build.\n"
PAGE_SCRIPT = "fetch('spotdiff-page.js').then((r) => r.text())"


def copy_site(site_dir, into):
    """The site's own files copied (the level pictures and icons linked), so that a test may
    make a next build of it."""
    for name in os.listdir(site_dir):
        path = os.path.join(site_dir, name)
        if name in ("assets", "icons"):
            os.symlink(os.path.abspath(path), os.path.join(into, name))
        elif os.path.isfile(path) and not name.startswith(".") and "." in name and \
                not name.endswith((".txt", ".ninja", ".cmake", ".json")):
            shutil.copy(path, into)


def write_worker(site_dir):
    """The worker of the site as it stands, as the build writes it."""
    source = os.path.join(REPO, "app", "web")
    subprocess.run([sys.executable, os.path.join(source, "offline-files.py"), site_dir,
                    os.path.join(source, "coi-sw.js"), os.path.join(site_dir, "coi-sw.js")],
                   check=True)


def a_new_build_replaces_the_cache(site_dir, out, results):
    """A page open on one build keeps getting that build's files while the next build's worker
    installs beside it; once no page of the old build is open, the new cache is the only one."""
    with tempfile.TemporaryDirectory(prefix="spotdiff-site-") as copy:
        copy_site(site_dir, copy)
        write_worker(copy)
        with StaticSite(copy) as site:
            session = first_visit(site, out)
            page = session.page
            try:
                first = list(cache_contents(page))
                check(len(first) == 1, f"after the first visit the caches are {first}")

                with open(os.path.join(copy, "spotdiff-page.js"), "ab") as f:
                    f.write(NEXT_BUILD)
                write_worker(copy)
                # A page of the first build stays open: its help text, which ends the game at
                # once (while a game runs, Chromium puts off installing a new worker by about a
                # minute). The browser looks for a new worker itself; asked, it looks at once.
                mark = len(page.console)
                page.call("Page.navigate", url=f"{site.url}?help")
                page.wait_for_console(r"--seed", start=mark, timeout=60)
                page.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())"
                              ".then(() => true)")
                both = page.wait_until(lambda: (lambda names: names if len(names) == 2 else None)(
                    list(cache_contents(page))), 60, "the next build's cache beside the first")
                check(first[0] in both, f"the first build's cache went while in use: {both}")
                check(not page.evaluate(PAGE_SCRIPT).endswith(NEXT_BUILD.decode()),
                      "a page of the first build was given a file of the next one")

                # No page of the first build open any more: the next one takes over alone.
                page.call("Page.navigate", url="about:blank")
                page.pump(1.0)
                mark = len(page.console)
                page.call("Page.navigate", url=f"{site.url}?{LOG_OPTIONS}")
                wait_for_lobby(page, mark)
                last = page.wait_until(lambda: (lambda names: names if len(names) == 1 else None)(
                    list(cache_contents(page))), 30, "the first build's cache deleted")
                check(last[0] != first[0] and last[0] in both,
                      f"caches {first} -> {both} -> {last}")
                check(page.evaluate(PAGE_SCRIPT).endswith(NEXT_BUILD.decode()),
                      "the next build's page script is not the one served")
                results["builds"] = [first[0], last[0]]
                check(not page.exceptions, f"the page threw: {page.exceptions}")
            finally:
                session.close()


def ten_levels(site, out, results):
    """Ten levels online, each won or skipped as fast as the game allows; the cache after."""
    session = first_visit(site, out)
    page = session.page
    try:
        page.pump(1.0)
        start_level_one(page)
        for number in range(2, 11):
            mark = len(page.console)
            tap_node(page, "GameWindow/skipLevelButton")
            page.wait_for_console(event_pattern("start_level") + rf".*level_id - {number}\b",
                                  start=mark, timeout=60)
            page.pump(0.3)
        page.pump(2.0)
        name, entries = the_one_cache(page)
        results["cache_after_ten_levels"] = {"bytes": cache_bytes({name: entries}),
                                             "files": len(entries),
                                             "level_pictures": len(level_pictures(entries))}
    finally:
        session.close()


def main():
    parser = devtools.test_arguments(__doc__, screenshots=True)
    parser.add_argument("--ten-levels", action="store_true",
                        help="measure the cache after ten levels instead")
    args = parser.parse_args()
    out = args.out or os.path.join(args.site, "offline-test")
    os.makedirs(out, exist_ok=True)
    if devtools.site_missing(args.site, "coi-sw.js"):
        return 1

    results = {}
    if args.ten_levels:
        steps = [("ten levels", lambda: served(args.site, ten_levels, out, results))]
    else:
        steps = [("play offline", lambda: served(args.site, play_offline, out, results)),
                 ("a new build replaces the cache",
                  lambda: a_new_build_replaces_the_cache(args.site, out, results))]
    _, failed = devtools.run_steps(steps, also=(subprocess.CalledProcessError,))
    print("measured:", json.dumps(results, indent=2))
    print(f"screenshots in {out}")
    return 1 if failed else 0


def served(site_dir, step, out, results):
    with StaticSite(site_dir) as site:
        step(site, out, results)


if __name__ == "__main__":
    sys.exit(main())
