#!/usr/bin/env python3
"""The save in the browser, kept in IndexedDB, played in headless Chromium on one profile.

- A level won, then the page reloaded: the game starts the next level, and the saved keys hold
  every value the game wrote.
- The renderer killed (a crash, or the tab closed) at random moments while a scripted level
  writes the save many times a second, 20 times: after each, the save in IndexedDB opens and
  passes SQLite's integrity check, holds every value written more than 200 ms before the kill,
  and is the save after some whole step of the game's changes; the next page opens it without a
  word of damage.
- Lives lost, the tab closed, then opened again with the clock moved ahead: the lives are back,
  and the rest of the data folder (the analytics queues, the log) is kept too.
- A damaged save in IndexedDB is moved aside as it was and a fresh one started; a newer build's
  save is played on in memory and left exactly as it was; where the browser refuses the storage
  the game plays on and tells the player their progress is not kept.

The game reports each step of changes it hands to its save when the page asks
(window.spotdiffListSaveSteps), with the time it was handed over, to the test's server before it
commits the step: that is what the test expects back. The save itself is read from IndexedDB by
a tab of its own and opened with Python's SQLite.
Kill moments come from a seeded generator (--seed): a failure repeats with the same seed.
It prints what it measured: the save's write cost on the main thread, the time to IndexedDB,
and, for comparison, what a write straight to IndexedDB costs the main thread."""

import base64
import json
import os
import random
import re
import sqlite3
import statistics
import struct
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import devtools  # noqa: E402
from devtools import Failure, check  # noqa: E402
from serve import StaticSite  # noqa: E402

KILLS = 20
# A value whose write returned this long before the kill must be back.
PROMISE_MS = 200
# Where a page of the game reports each step it hands to its save (see LIST_STEPS).
STEP_PATH = "save-step.txt"
DAMAGE = re.compile(r"save .*(could not be used|cannot be used|damaged)", re.I)
APPLICATION_ID = 0x53504446
EVENT = "[Foundation.Analytics] sending event '{}"

BLANK = b"<!doctype html><title>save reader</title>"

# Level 1 won: the help panel closed, its five differences tapped.
WIN_SCRIPT = "\n".join([
    "wait 3",
    "tap-node LobbyWindow/playGameButton",
    "wait 1",
    "tap-node GameWindow/Close",
    "wait 0.5",
    *[f"tap-difference {i}\nframes 20" for i in range(1, 6)],
    "wait 3",
]) + "\n"

# Two levels left through the quit prompt, a life each.
LOSE_SCRIPT = "\n".join([
    "wait 3",
    *["tap-node LobbyWindow/playGameButton\nwait 1\nkey Escape\nwait 1\n"
      "tap-node CloseWindow/closeButton\nwait 3"] * 2,
]) + "\n"

# A hint added every few frames in the lobby (which takes a tap after 2 s), then in a level:
# a step for the save every few frames.
HINT = 'cheat "Add Hint" 1'
KILL_SCRIPT = "\n".join([
    "frames 2",
    *[f"{HINT}\nwait 0.2"] * 11,
    "tap-node LobbyWindow/playGameButton",
    *[f"{HINT}\nframes 3"] * 600,
]) + "\n"
# How long the script stays in the lobby; a kill in the level falls at most this long after
# the level started.
LOBBY_S = 2.2
KILL_WITHIN_S = 1.0

# Set before the game starts: each step the game hands to its save is sent to the test's server
# before the game goes on to commit it (a synchronous request, which the server has answered,
# and so recorded, when it returns). A line on the console could come too late: a page killed
# right after a commit can have the commit stored and the line not sent yet.
LIST_STEPS = """window.spotdiffListSaveSteps = (time, changes) => {
  const request = new XMLHttpRequest();
  request.open("GET", "%s?page=TOKEN&time=" + time + "&changes=" + encodeURIComponent(changes),
               false);
  request.send();
};""" % STEP_PATH

# The helpers the page-side snippets below share: a request as a promise, a database opened
# with its one store (created as the game creates it, when it is not there yet).
IDB_HELPERS = """
  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const openDatabase = (name, store) => {
    const opening = indexedDB.open(name, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(store);
    return request(opening);
  };
"""

# Reads every file of the data folder from IndexedDB: {path: base64 contents, or null for a
# folder; the size alone for a file that is not the save's}.
READ_STORE = """(async () => {""" + IDB_HELPERS + """
  const db = await openDatabase("spotdiff-data", "files");
  const store = db.transaction("files", "readonly").objectStore("files");
  const [keys, values] = await Promise.all([request(store.getAllKeys()),
                                            request(store.getAll())]);
  db.close();
  const out = {};
  keys.forEach((key, i) => {
    const contents = values[i].contents;
    if (!contents) { out[key] = null; return; }
    if (!/^save\\.db/.test(key)) { out[key] = "size:" + contents.length; return; }
    let text = "";
    for (let at = 0; at < contents.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, contents.subarray(at, at + 0x8000));
    }
    out[key] = btoa(text);
  });
  return out;
})()"""

# Puts files into the data folder's store as the page keeps them: {path: base64 contents}.
WRITE_STORE = """(async (files) => {""" + IDB_HELPERS + """
  const db = await openDatabase("spotdiff-data", "files");
  const t = db.transaction("files", "readwrite");
  for (const path of Object.keys(files)) {
    const contents = Uint8Array.from(atob(files[path]), (c) => c.charCodeAt(0));
    t.objectStore("files").put({ mode: 0o100644, timestamp: Date.now(), contents }, path);
  }
  await new Promise((resolve, reject) => { t.oncomplete = resolve; t.onabort = reject; });
  db.close();
  return true;
})"""

# The data folder's database deleted, and made again at a version the page does not open.
DELETE_STORE = """new Promise((resolve, reject) => {
  const deleting = indexedDB.deleteDatabase("spotdiff-data");
  deleting.onsuccess = () => resolve(true);
  deleting.onerror = () => reject(deleting.error);
})"""
REFUSE_STORE = """(async () => {""" + IDB_HELPERS + """
  await """ + DELETE_STORE + """;
  const opening = indexedDB.open("spotdiff-data", 7);
  (await request(opening)).close();
  return true;
})()"""

# What a write straight to IndexedDB costs the page: one small record per transaction, as a
# store over IndexedDB would write a step; the main thread's part, and the time to completion.
IDB_WRITES = """(async () => {""" + IDB_HELPERS + """
  const db = await openDatabase("spotdiff-measure", "kv");
  const main = [], done = [];
  for (let i = 0; i < 200; i++) {
    const started = performance.now();
    const t = db.transaction("kv", "readwrite", { durability: "strict" });
    t.objectStore("kv").put({ type: 1, value: i }, "Hints");
    main.push(performance.now() - started);
    await new Promise((resolve) => { t.oncomplete = resolve; });
    done.push(performance.now() - started);
  }
  db.close();
  indexedDB.deleteDatabase("spotdiff-measure");
  return { main, done };
})()"""

# What a copy of the data folder takes until IndexedDB has it, with the game on screen: a small
# file changed, then the folder copied, 30 times.
SYNCS = """(async () => {
  const file = "/libsdl/spotdiff/spotdiff/sync-measure.tmp";
  const times = [];
  for (let i = 0; i < 30; i++) {
    Module.FS.writeFile(file, "change " + i);
    const started = performance.now();
    await window.spotdiffSyncDataFolder("measure");
    times.push(performance.now() - started);
  }
  Module.FS.unlink(file);
  await window.spotdiffSyncDataFolder("measure");
  return { times, bytes: Module.spotdiffDataFolder.stats.copyBytes.slice(-31, -1) };
})()"""


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def normal(value):
    """A value as the save keeps it: floats are single precision."""
    return float32(value) if isinstance(value, float) else value


def replay(state, changes):
    """`state` after one step's changes, as the save applies them."""
    state = dict(state)
    for change in changes:
        kind = change[0]
        if kind == "set":
            state[change[1]] = normal(change[2])
        elif kind == "raise":
            old = state.get(change[1])
            state[change[1]] = old if isinstance(old, int) and old > change[2] else change[2]
        elif kind == "delete":
            state.pop(change[1], None)
        elif kind == "delete-all":
            state.clear()
    return state


def open_save(files):
    """The values of the save among `files` (as READ_STORE gives them), opened as SQLite opens
    it after a crash; raises Failure when it does not open or is not intact."""
    if "save.db" not in files:
        return {}
    with tempfile.TemporaryDirectory(prefix="spotdiff-save-") as folder:
        for name, data in files.items():
            if name.startswith("save.db") and data:
                with open(os.path.join(folder, name), "wb") as out:
                    out.write(base64.b64decode(data))
        try:
            db = sqlite3.connect(os.path.join(folder, "save.db"))
            try:
                integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
                application = db.execute("PRAGMA application_id").fetchone()[0]
                rows = db.execute("SELECT key, type, value FROM kv").fetchall()
            finally:
                db.close()
        except sqlite3.DatabaseError as error:
            raise Failure(f"the save in IndexedDB does not open: {error}") from error
    check(integrity == "ok", f"the save in IndexedDB fails its check: {integrity}")
    check(application == APPLICATION_ID, f"the save has application id {application:#x}")
    values = {}
    for key, kind, value in rows:
        values[key] = float32(value) if kind == 2 else value
    return values


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def summary(values):
    if not values:
        return None
    return {"n": len(values), "median_ms": round(statistics.median(values), 3),
            "p99_ms": round(percentile(values, 0.99), 3), "max_ms": round(max(values), 3)}


class SaveSession:
    """One browser with one profile: the site's service worker installed once, a reader tab
    for IndexedDB, and game tabs opened and killed on it."""

    def __init__(self, site):
        self.site = site
        self.pages = []
        self.browser = devtools.Browser()
        try:
            self.reader = self.browser.new_page(site.url + "blank.html")
            self.reader.call("Runtime.enable")
            # The first visit installs the service worker that makes the page isolated.
            first = self.open_game("seed=7")
            self.browser.close_page(first)
        except Exception:
            self.browser.close()
            raise

    def open_game(self, options, wait=True):
        page = self.browser.new_page("about:blank")
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.emulate_phone()
        page.step_token = f"{len(self.pages)}"
        page.site = self.site
        self.pages.append(page)
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  source=LIST_STEPS.replace("TOKEN", page.step_token))
        page.call("Page.navigate", url=f"{self.site.url}?{options}")
        if wait:
            page.wait_for_console(r"First frame drawn", timeout=90)
        return page

    def saved_files(self):
        return self.reader.evaluate(READ_STORE, timeout=30)

    def store_files(self, files):
        encoded = {path: base64.b64encode(data).decode() for path, data in files.items()}
        return self.reader.evaluate(f"({WRITE_STORE})({json.dumps(encoded)})", timeout=30)

    def saved_values(self):
        return open_save(self.saved_files())

    def wait_for_saved(self, expected, what, timeout=10):
        """Polls IndexedDB until it holds `expected`; its values are returned."""
        deadline = time.monotonic() + timeout
        while True:
            values = self.saved_values()
            if values == expected:
                return values
            if time.monotonic() > deadline:
                raise Failure(f"{what}: IndexedDB holds {values}, expected {expected}")
            self.reader.pump(0.1)

    def close(self):
        self.browser.close()


def steps_of(page, start=0):
    """The save steps the page (this tab, across reloads) reported, from the `start`th on:
    [(ms since 1970, changes)]."""
    found = []
    prefix = f"/{STEP_PATH}?"
    for path, _ in page.site.sent():
        if not path.startswith(prefix):
            continue
        query = urllib.parse.parse_qs(path[len(prefix):])
        if query["page"][0] == page.step_token:
            found.append((int(query["time"][0]), json.loads(query["changes"][0])))
    return found[start:]


def final_state(state, steps):
    for _, changes in steps:
        state = replay(state, changes)
    return state


def check_no_damage(page):
    damaged = [c.text for c in page.console if DAMAGE.search(c.text)]
    check(not damaged, f"the game found its save damaged: {damaged[:3]}")


def tap_node(page, path):
    reply = page.evaluate(f"window.spotdiffQuery({json.dumps('node ' + path)})")
    rect = json.loads(reply) if isinstance(reply, str) else reply
    check(isinstance(rect, dict) and rect.get("w", 0) > 0, f"no visible node {path}: {rect!r}")
    page.tap(rect["x"] + rect["w"] / 2, rect["y"] + rect["h"] / 2)


def won_then_reloaded(session, results):
    before = session.saved_values()
    page = session.open_game("seed=7&log-modules=4&script=save-win.txt")
    try:
        page.wait_for_console(re.escape(EVENT.format("finish_level")) + r".*level_id - 1.*Won",
                              timeout=60)
        page.wait_until(lambda: final_state(before, steps_of(page)).get("Level", 0) >= 1, 20,
                        "the won level in the save")
        results["write_cost"] = page.evaluate("Module.spotdiffDataFolder.stats")
        results["sync_while_shown"] = page.evaluate(SYNCS, timeout=60)
        results["idb_direct"] = page.evaluate(IDB_WRITES, timeout=60)
        expected = final_state(before, steps_of(page))
        check(expected.get("Level") == 1, f"the game saved {expected.get('Level')} levels won")

        # The same page again, without the script.
        mark = len(page.console)
        step_mark = len(steps_of(page))
        page.call("Page.navigate", url=f"{session.site.url}?seed=7&log-modules=4")
        page.wait_for_console(r"First frame drawn", timeout=90, start=mark)
        loaded = page.wait_for_console(r"The data folder \S+ was loaded", start=mark)
        check(re.search(r"\(\d+ entries", loaded.text), loaded.text)
        persisted = page.wait_for_console(r"navigator\.storage\.persist", start=mark)
        results["persist_answer"] = persisted.text.split("] ", 1)[-1]
        check_no_damage(page)
        page.wait_for_console(re.escape(EVENT.format("open_screen")) + r".*Lobby", start=mark,
                              timeout=60)
        expected = final_state(expected, steps_of(page, step_mark))
        session.wait_for_saved(expected, "after the reload")
        page.pump(1.5)  # the lobby's entrance, so that Play takes the tap
        started = len(page.console)
        tap_node(page, "LobbyWindow/playGameButton")
        page.wait_for_console(re.escape(EVENT.format("start_level")) + r".*level_id - 2",
                              start=started, timeout=30)
        check(not page.exceptions, f"the page threw: {page.exceptions}")
    finally:
        session.browser.close_page(page)


def lives_back_after_closing(session, results):
    page = session.open_game("seed=9&script=save-lose.txt")
    try:
        before = session.saved_values()
        full = before.get("Health", 5)
        page.wait_until(lambda: final_state(before, steps_of(page)).get("Health", full) <= full - 2,
                        60, "two lives lost")
        lost = final_state(before, steps_of(page))
        # Closed once the promise holds for the last life lost.
        page.pump(PROMISE_MS / 1000 + 0.05)
    finally:
        session.browser.close_page(page)
    saved = session.wait_for_saved(lost, "after the tab was closed")
    # The rest of the data folder is kept too; the log with the copy made as the page went.
    files = session.saved_files()
    results["data_folder_files"] = sorted(files)
    check(files.get("log.txt"), f"the log is not kept: {sorted(files)}")
    check(saved.get("Health") == full - 2 and saved.get("HealthLossTime"),
          f"the lives lost are not in the save: {saved}")
    # Two lives' recovery time and more later.
    page = session.open_game("seed=9&clock-offset=7200")
    try:
        check_no_damage(page)
        page.wait_until(lambda: final_state(lost, steps_of(page)).get("Health") == full, 30,
                        "the lives back")
        back = session.wait_for_saved(final_state(lost, steps_of(page)), "with the clock ahead")
        results["lives"] = {"before": full, "after_losing": saved["Health"],
                            "reopened_later": back["Health"]}
    finally:
        session.browser.close_page(page)


def newer_save():
    """The bytes of a save written by a newer build of the game."""
    with tempfile.TemporaryDirectory(prefix="spotdiff-save-") as folder:
        path = os.path.join(folder, "save.db")
        db = sqlite3.connect(path)
        db.executescript(f"CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                         f" value); PRAGMA application_id = {APPLICATION_ID};"
                         f" PRAGMA user_version = 99;"
                         f" INSERT INTO kv VALUES ('Level', 1, 41), ('Health', 1, 2);")
        db.commit()
        db.close()
        with open(path, "rb") as f:
            return f.read()


def damaged_and_newer(session, results):
    """A save in IndexedDB that is damaged, then one from a newer build: the game treats each as
    on the desktop, and what it does to the files is what IndexedDB holds after. Then a browser
    that refuses the storage."""
    # A file that is not a database: moved aside as it is, and a fresh save started.
    garbage = b"this is not a save " * 300
    session.store_files({"save.db": garbage})
    page = session.open_game("seed=5")
    try:
        moved = page.wait_for_console(r"could not be used .*it was moved to (\S+) ", timeout=30)
        page.wait_for_console(r"open_screen|Starting scene", timeout=30)
        page.evaluate("window.spotdiffSyncDataFolder('test')")
        files = session.saved_files()
        aside = [name for name in files if name.startswith("save.db.corrupt-")]
        check(len(aside) == 1, f"no damaged save kept aside in IndexedDB: {sorted(files)}")
        check(base64.b64decode(files[aside[0]]) == garbage,
              f"{aside[0]} is not the damaged file as it was")
        fresh = open_save(files)  # opens, and is one of ours
        results["damaged"] = {"moved_to": aside[0], "fresh_keys": len(fresh),
                              "log": moved.text.split("] ", 1)[-1][:160]}
    finally:
        session.browser.close_page(page)

    # A newer build's save: read, played on in memory, never written.
    newer = newer_save()
    session.store_files({"save.db": newer})
    page = session.open_game("seed=5")
    try:
        page.wait_for_console(r"newer than this game", timeout=30)
        page.wait_for_console(r"open_screen|Starting scene", timeout=30)
        page.pump(0.5)
        page.evaluate("window.spotdiffSyncDataFolder('test')")
        files = session.saved_files()
        check(base64.b64decode(files["save.db"]) == newer,
              "the newer build's save was changed in IndexedDB")
        results["newer"] = "left as it was"
    finally:
        session.browser.close_page(page)

    # A browser that refuses the storage (here: the database is of a version the page cannot
    # open): the game plays on in memory and tells the player their progress is not kept.
    session.reader.evaluate(REFUSE_STORE, timeout=30)
    page = session.open_game("seed=5")
    try:
        told = page.wait_for_console(r"Told the player: This browser does not let the game keep",
                                     timeout=30)
        check(not page.exceptions, f"the page threw: {page.exceptions}")
        results["refused"] = told.text.split("] ", 1)[-1]
    finally:
        session.browser.close_page(page)
        session.reader.evaluate(DELETE_STORE, timeout=30)


def killed_at_random(session, results, rng):
    kills = []
    write_ms = []
    state = session.saved_values()
    for round_ in range(KILLS):
        opened = time.monotonic()
        page = session.open_game(f"seed={round_}&log-modules=4&script=save-kill.txt")
        booted = time.monotonic()
        # Half the kills fall in the lobby, where the script writes every 0.2 s, half in the
        # first moments of the level, where it writes every few frames.
        if rng.random() < 0.5:
            page.wait_until(lambda: steps_of(page), 30, "the script's first save step")
            page.pump(rng.uniform(0.0, LOBBY_S))
        else:
            page.wait_for_console(re.escape(EVENT.format("start_level")), timeout=30)
            page.pump(rng.uniform(0.0, KILL_WITHIN_S))
        how = "crash" if rng.random() < 0.75 else "close"
        # The page's own figures die with it: read just before.
        write_ms.extend(page.evaluate("Module.spotdiffDataFolder.stats.writeMs"))
        killed_at = time.time() * 1000
        if how == "crash":
            page.send("Page.crash")
            page.drain(0.3)  # the renderer's last lines, up to the crash
            check_no_damage(page)
            session.browser.close_page(page)
        else:
            # Closed from its own session, whose socket then carries the page's last lines
            # until the tab is gone.
            page.send("Page.close")
            page.drain(5)
            check_no_damage(page)
        steps = steps_of(page)

        saved = session.saved_values()
        promised = [i for i, (at, _) in enumerate(steps) if at <= killed_at - PROMISE_MS]
        first = promised[-1] + 1 if promised else 0
        candidates = [state]
        for _, changes in steps:
            candidates.append(replay(candidates[-1], changes))
        matches = [k for k in range(first, len(candidates)) if candidates[k] == saved]
        check(matches, f"kill {round_ + 1} ({how}, seed {session.seed}): the save holds "
                       f"{saved}, which is not the save after step {first} of {len(steps)} or "
                       f"later; after step {first} it would be {candidates[first]}")
        kept = matches[0]
        kills.append({"how": how, "steps": len(steps), "promised": first,
                      # How old the newest step kept was at the kill, and the oldest one lost.
                      "newest_kept_ms": round(killed_at - steps[kept - 1][0]) if kept else None,
                      "oldest_lost_ms": round(killed_at - steps[kept][0])
                      if kept < len(steps) else None,
                      "kept": kept, "boot_s": round(booted - opened, 2),
                      "round_s": round(time.monotonic() - opened, 2), "last_step_ms_before_kill":
                      round(killed_at - steps[-1][0]) if steps else None})
        state = saved
    results["kills"] = kills
    results["kill_rounds_write_ms"] = write_ms


def main():
    parser = devtools.test_arguments(__doc__)
    parser.add_argument("--seed", type=int, default=2027, help="seeds the kill moments")
    parser.add_argument("--only", choices=["reload", "lives", "kills", "contract"],
                        action="append",
                        help="run only these parts (each on a browser of its own)")
    args = parser.parse_args()
    if devtools.site_missing(args.site):
        return 1

    results = {}
    extra = {"blank.html": BLANK, STEP_PATH: b"ok", "save-win.txt": WIN_SCRIPT.encode(),
             "save-lose.txt": LOSE_SCRIPT.encode(), "save-kill.txt": KILL_SCRIPT.encode()}
    rng = random.Random(args.seed)
    steps = [("reload", "won, then reloaded", lambda s: won_then_reloaded(s, results)),
             ("lives", "lives back after closing", lambda s: lives_back_after_closing(s, results)),
             ("kills", f"killed {KILLS} times", lambda s: killed_at_random(s, results, rng)),
             ("contract", "a damaged save, a newer save, storage refused",
              lambda s: damaged_and_newer(s, results))]
    steps = [(name, step) for part, name, step in steps if not args.only or part in args.only]
    started = time.monotonic()
    with StaticSite(args.site, extra=extra) as site:
        session = SaveSession(site)
        session.seed = args.seed
        try:
            passed, failed = devtools.run_steps(
                [(name, lambda step=step: step(session)) for name, step in steps])
        finally:
            session.close()
    cost = results.pop("write_cost", None)
    direct = results.pop("idb_direct", None)
    syncs = results.pop("sync_while_shown", None)
    if syncs:
        results["sync_on_screen"] = summary(syncs["times"])
        results["sync_on_screen_bytes_median"] = statistics.median(syncs["bytes"])
    if cost:
        results["save_write_main_thread"] = summary(cost["writeMs"])
        results["save_commit"] = summary(cost["commitMs"])
        results["folder_copy_main_thread"] = summary(cost["copyMs"])
        results["sync_to_indexeddb"] = summary(cost["syncMs"])
        results["copy_bytes"] = {"median": statistics.median(cost["copyBytes"]),
                                 "max": max(cost["copyBytes"])} if cost["copyBytes"] else None
        results["copy_failures"] = cost["failures"]
    if direct:
        results["indexeddb_put_main_thread"] = summary(direct["main"])
        results["indexeddb_put_complete"] = summary(direct["done"])
    in_play = results.pop("kill_rounds_write_ms", None)
    if in_play:
        results["save_write_main_thread_in_play"] = summary(in_play)
    if results.get("kills"):
        kills = results["kills"]
        # How soon a step was safe: the youngest step kept, the oldest lost, over all kills.
        results["kills_summary"] = {
            "steps": sum(k["steps"] for k in kills),
            "newest_kept_ms": min((k["newest_kept_ms"] for k in kills
                                   if k["newest_kept_ms"] is not None), default=None),
            "oldest_lost_ms": max((k["oldest_lost_ms"] for k in kills
                                   if k["oldest_lost_ms"] is not None), default=None)}
    results["seconds"] = round(time.monotonic() - started, 1)
    print("measured:", json.dumps(results, indent=2))
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
