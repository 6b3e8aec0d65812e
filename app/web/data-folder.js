// The game's data folder kept in the browser (built into spotdiff.js, ahead of the game's code).
//
// The game writes its data folder (the save, the analytics queues, the log) as on the desktop,
// in SDL's preference folder, which in a page is memory. This copies that folder into IndexedDB
// and back:
// - Before main() runs (a run dependency), the folder is filled from IndexedDB.
// - After every commit of the save (the game calls committed()), when the page is hidden
//   (visibilitychange to hidden, pagehide) and every few seconds while something changed, the
//   folder's changed files are copied in one IndexedDB transaction. The copy is read in one go
//   on the main thread, where every file call runs, so it holds the folder as it was at one
//   moment: after a commit that is a whole save, and at any moment the files are as a crash at
//   that moment would leave them, which the save's journal and the queues' own writes survive.
//   One transaction stores all of it or nothing.
// - The log is copied only when the page is hidden: it changes with every line, and copying up
//   to megabytes after every commit would cost more than a lost tail of the log is worth.
// - The browser is asked to keep the storage (navigator.storage.persist()); the game's log says
//   what it answered.
// Emscripten's IDBFS is not used for this: its sync lists the changed files in one task and
// reads them in a later one, after an IndexedDB round trip, so a commit in between could be
// stored in part; and it tells a changed file by its time in milliseconds alone, so a write in
// the millisecond of a sync could be missed for good.
//
// window.spotdiffSyncDataFolder(reason) copies the folder now and gives a promise that settles
// once IndexedDB has it (for the page's own pause handling: after an analytics flush, say).
// Tests read Module.spotdiffDataFolder.stats, and may set window.spotdiffListSaveSteps to a
// function before the game starts: it is called with the time (ms since 1970) and the changes
// (JSON) of each step the game hands to its save, before the step is committed.
"use strict";

if (typeof window !== "undefined" && !Module["ENVIRONMENT_IS_PTHREAD"]) (function () {
  // SDL's preference folder for the game in a browser: "/libsdl/<org>/<app>".
  const Folder = "/libsdl/spotdiff/spotdiff";
  const DatabaseName = "spotdiff-data";
  const StoreName = "files";
  const LazyFile = /^log(\.\d+)?\.txt$/;  // the log and its rotated files
  const IdleCopySeconds = 5;
  const KeptFigures = 2000;

  let database = null;
  // What IndexedDB holds, by path in the folder: { id, timestamp, size } (a folder: { dir }).
  let stored = new Map();
  let rewriteAll = false;     // a copy failed: the next one rewrites the whole store
  let lastCopyStarted = 0;    // Date.now() when the last copy read the folder
  let failing = false;        // the last copy failed (said once, until one succeeds)
  // Per commit: the commit, and it with its copy (the main thread's whole cost); per copy: its
  // reading on the main thread, the time until IndexedDB has it, its size.
  const figures = { commitMs: [], writeMs: [], copyMs: [], syncMs: [], copyBytes: [], failures: 0 };

  function keep(list, value) {
    list.push(value);
    if (list.length > KeptFigures) list.shift();
  }

  // A line for the game's log (level 0 info, 1 warning), kept until main() has set it up.
  const pendingNotes = [];
  let logReady = false;
  function note(level, text) {
    if (logReady) {
      Module["ccall"]("spotdiff_data_folder_note", null, ["number", "string"], [level, text]);
    } else {
      pendingNotes.push([level, text]);
    }
  }

  function request(what) {
    return new Promise((resolve, reject) => {
      what.onsuccess = () => resolve(what.result);
      what.onerror = () => reject(what.error);
    });
  }

  function openDatabase() {
    const opening = indexedDB.open(DatabaseName, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(StoreName);
    return request(opening);
  }

  // --- Reading the folder -------------------------------------------------------------------
  // Every entry under the folder, by path relative to it: { node, dir }.
  function walk() {
    const FS = Module["FS"];
    const found = new Map();
    const root = FS.lookupPath(Folder).node;
    const pending = [["", root]];
    while (pending.length) {
      const [prefix, dir] = pending.pop();
      for (const name of Object.keys(dir.contents)) {
        const node = dir.contents[name];
        const path = prefix + name;
        if (FS.isDir(node.mode)) {
          found.set(path, { node, dir: true });
          pending.push([path + "/", node]);
        } else if (FS.isFile(node.mode)) {
          found.set(path, { node, dir: false });
        }
      }
    }
    return found;
  }

  // Copies what changed since the last copy into one transaction; `withLog` adds the log.
  // Everything up to the put() calls runs in this one call, so nothing writes in between. Never
  // throws: it runs inside the game's commit.
  function copy(reason, withLog) {
    try {
      return copyNow(reason, withLog);
    } catch (error) {
      return Promise.resolve(copyFailed(reason, error));
    }
  }

  function copyNow(reason, withLog) {
    if (!database) return Promise.resolve(false);
    const FS = Module["FS"];
    const started = performance.now();
    const now = Date.now();
    const found = walk();
    const puts = [];
    const removals = [];
    const everything = rewriteAll;
    if (everything) withLog = true;
    // (No destructuring in for-of loops: the build's minifier cannot read it.)
    for (const path of found.keys()) {
      const entry = found.get(path);
      if (!withLog && !everything && LazyFile.test(path)) continue;
      const before = stored.get(path);
      if (entry.dir) {
        if (!before || !before.dir || everything) puts.push([path, entry]);
        continue;
      }
      const node = entry.node;
      // A file written in the millisecond the last copy read it counts as changed: its time
      // alone cannot tell whether that write came before or after.
      const changed = !before || before.dir || before.id !== node.id ||
        before.timestamp !== node.timestamp || before.size !== node.usedBytes ||
        node.timestamp >= lastCopyStarted;
      if (changed || everything) puts.push([path, entry]);
    }
    for (const path of stored.keys()) {
      if (found.has(path) || (!withLog && LazyFile.test(path))) continue;
      removals.push(path);
    }
    if (!puts.length && !removals.length && !everything) return Promise.resolve(true);

    const transaction = database.transaction(StoreName, "readwrite", { durability: "strict" });
    const store = transaction.objectStore(StoreName);
    if (everything) store.clear();
    let bytes = 0;
    const next = everything ? new Map() : stored;
    for (const put of puts) {
      const path = put[0], entry = put[1];
      const node = entry.node;
      if (entry.dir) {
        store.put({ mode: node.mode, timestamp: node.timestamp }, path);
        next.set(path, { dir: true });
        continue;
      }
      const contents = FS.readFile(Folder + "/" + path);
      bytes += contents.length;
      store.put({ mode: node.mode, timestamp: node.timestamp, contents }, path);
      next.set(path, { id: node.id, timestamp: node.timestamp, size: node.usedBytes });
    }
    for (const path of removals) {
      store.delete(path);
      next.delete(path);
    }
    // Committed now: left to itself, a transaction commits only once the page has handled the
    // success of each of its writes, which waits behind whatever the main thread is busy with
    // (a level's start takes a few hundred milliseconds).
    if (transaction.commit) transaction.commit();
    stored = next;
    rewriteAll = false;
    lastCopyStarted = now;
    keep(figures.copyMs, performance.now() - started);
    keep(figures.copyBytes, bytes);
    return new Promise((resolve) => {
      transaction.oncomplete = () => {
        keep(figures.syncMs, performance.now() - started);
        if (failing) note(0, "The data folder is stored in the browser again");
        failing = false;
        resolve(true);
      };
      transaction.onabort = () => resolve(copyFailed(reason, transaction.error));
    });
  }

  function copyFailed(reason, error) {
    // What IndexedDB holds is no longer known: the next copy writes all of it again.
    rewriteAll = true;
    figures.failures += 1;
    if (!failing) {
      note(1, "The data folder could not be stored in the browser (" + reason + "): " +
           (error && error.message ? error.message : error) + "; trying again with each save");
    }
    failing = true;
    return false;
  }

  // --- Filling the folder --------------------------------------------------------------------
  async function load() {
    const FS = Module["FS"];
    FS.mkdirTree(Folder);
    database = await openDatabase();
    const reading = database.transaction(StoreName, "readonly").objectStore(StoreName);
    const [paths, entries] = await Promise.all([request(reading.getAllKeys()),
                                                request(reading.getAll())]);
    let bytes = 0;
    // Keys come sorted, so a folder comes before what is in it.
    paths.forEach((path, i) => {
      const entry = entries[i];
      const full = Folder + "/" + path;
      if (!entry.contents) {
        FS.mkdirTree(full);
        stored.set(path, { dir: true });
        return;
      }
      FS.mkdirTree(full.slice(0, full.lastIndexOf("/")));
      FS.writeFile(full, entry.contents);
      FS.chmod(full, entry.mode);
      FS.utime(full, entry.timestamp, entry.timestamp);
      const node = FS.lookupPath(full).node;
      stored.set(path, { id: node.id, timestamp: node.timestamp, size: node.usedBytes });
      bytes += entry.contents.length;
    });
    lastCopyStarted = Date.now();
    return { files: paths.length, bytes };
  }

  function askToPersist() {
    if (!navigator.storage || !navigator.storage.persist) {
      note(0, "The browser offers no persistent storage (navigator.storage.persist is missing); " +
              "it may clear the saved progress when it runs short of space");
      return;
    }
    navigator.storage.persist().then((granted) => {
      note(0, granted
        ? "The browser keeps this game's storage persistently (navigator.storage.persist() " +
          "answered true)"
        : "The browser may clear this game's storage when it runs short of space " +
          "(navigator.storage.persist() answered false)");
    }, (error) => note(1, "Asking the browser to keep the storage failed: " + error));
  }

  const api = {
    stats: figures,
    listingSteps: typeof window.spotdiffListSaveSteps === "function",
    committed(commitMs) {
      const started = performance.now();
      copy("save", false);
      keep(figures.commitMs, commitMs);
      keep(figures.writeMs, commitMs + performance.now() - started);
    },
    stepHanded(json) {
      try {
        window.spotdiffListSaveSteps(Date.now(), json);
      } catch (error) {
        console.warn("The save's step listener failed: " + error);
      }
    },
    sync(reason) {
      return copy(reason || "asked", true);
    },
    kept() {
      return database !== null;
    },
  };
  Module["spotdiffDataFolder"] = api;
  window.spotdiffSyncDataFolder = (reason) => api.sync(reason);

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(() => {
    Module["addRunDependency"]("data-folder");
    const started = performance.now();
    load().then(({ files, bytes }) => {
      note(0, "The data folder " + Folder + " was loaded from the browser's storage (" + files +
              " entries, " + bytes + " bytes, " + Math.round(performance.now() - started) +
              " ms)");
    }, (error) => {
      database = null;
      note(1, "The browser's storage cannot be used (" + (error && error.message || error) +
              "): progress lasts only while this page is open");
    }).then(() => {
      Module["removeRunDependency"]("data-folder");
      askToPersist();
      setInterval(() => copy("idle", false), IdleCopySeconds * 1000);
    });
  });
  Module["postRun"] = Module["postRun"] || [];
  Module["postRun"].push(() => {
    logReady = true;
    for (const pending of pendingNotes.splice(0)) note(pending[0], pending[1]);
  });

  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") copy("hidden", true);
  });
  window.addEventListener("pagehide", () => copy("pagehide", true));
})();
