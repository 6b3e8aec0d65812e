// The page around the game: makes it cross-origin isolated (threads), turns the address's
// query string into the game's command line, sends the game's log to the console by level,
// fetches a script given by ?script=, hands the safe area to the game, offers the files the
// game writes, and shows why the game did not start when it does not.
"use strict";

(function () {
  const messageBox = document.getElementById("message");
  const recent = [];  // the last lines the game printed, for a failure's message

  function showMessage(text) {
    messageBox.textContent = text;
    messageBox.style.display = "block";
  }

  // --- Cross-origin isolation -------------------------------------------------------------
  // The game's threads share memory, which a browser allows only to an isolated page. The
  // service worker beside this page adds the headers; the first visit reloads once under it.
  const ReloadKey = "spotdiff-isolation-reload";
  if (!self.crossOriginIsolated) {
    if (!window.isSecureContext || !navigator.serviceWorker) {
      showMessage("spotdiff needs a secure address to run: open it over https:// " +
                  "(or on this device as http://localhost).");
      return;
    }
    if (sessionStorage.getItem(ReloadKey)) {
      sessionStorage.removeItem(ReloadKey);
      showMessage("This browser does not let spotdiff run here: the page could not be made " +
                  "cross-origin isolated, which the game's threads need.");
      return;
    }
    navigator.serviceWorker.register("coi-sw.js").then(() => navigator.serviceWorker.ready)
      .then(() => {
        sessionStorage.setItem(ReloadKey, "1");
        location.replace(location.href);
      })
      .catch((error) => showMessage("spotdiff could not start its service worker: " + error));
    return;
  }
  sessionStorage.removeItem(ReloadKey);

  // --- Options ----------------------------------------------------------------------------
  // ?seed=3&preview-level=5&console=1 is the command line --seed=3 --preview-level=5
  // --console=1: the same names and the same checks. A key without a value is a flag.
  const params = new URLSearchParams(location.search);
  const args = [];
  let scriptUrl = null;
  for (const [key, value] of params) {
    if (key === "script") {
      scriptUrl = value;
      continue;
    }
    args.push(value === "" ? "--" + key : "--" + key + "=" + value);
  }
  const ScriptFolder = "/scripts";
  if (scriptUrl !== null) {
    const name = scriptUrl.split(/[/?#]/).filter(Boolean).pop() || "script.txt";
    args.push("--script=" + ScriptFolder + "/" + name);
  }

  // --- The log ----------------------------------------------------------------------------
  // The game's lines read "date time [level] text"; each goes to the console at its level.
  const levels = {
    trace: console.debug, debug: console.debug, info: console.info, warning: console.warn,
    error: console.error, critical: console.error,
  };
  // An entry of several lines goes on in lines indented by four spaces: those keep its level.
  let entryLevel = null;
  function printLine(line, fallback) {
    line = line.replace(/\x1b\[[0-9;]*m/g, "");
    recent.push(line);
    if (recent.length > 200) recent.shift();
    const match = /\[(trace|debug|info|warning|error|critical)\]/.exec(line);
    if (match) {
      entryLevel = levels[match[1]];
    } else if (!line.startsWith("    ")) {
      entryLevel = null;
    }
    (entryLevel || fallback).call(console, line);
  }

  // --- Safe area --------------------------------------------------------------------------
  const safeProbe = document.getElementById("safe-area");
  function measureSafeArea() {
    const style = getComputedStyle(safeProbe);
    Module.safeArea = {
      top: parseFloat(style.paddingTop) || 0,
      right: parseFloat(style.paddingRight) || 0,
      bottom: parseFloat(style.paddingBottom) || 0,
      left: parseFloat(style.paddingLeft) || 0,
    };
  }

  // --- Files the game writes --------------------------------------------------------------
  const fileTray = document.getElementById("files");
  function offerFile(path) {
    const data = Module.FS.readFile(path);
    const type = /\.png$/i.test(path) ? "image/png" : "application/octet-stream";
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([data], { type }));
    link.download = path.split("/").pop();
    link.textContent = "\u2913 " + link.download;
    fileTray.appendChild(link);
    setTimeout(() => {
      link.remove();
      URL.revokeObjectURL(link.href);
    }, 10000);
  }
  window.spotdiffReadFile = function (path) {
    const data = Module.FS.readFile(path);
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  };

  // --- The game ---------------------------------------------------------------------------
  const canvas = document.getElementById("canvas");
  // A long press, a right click or a drag never opens the browser's own menus.
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"]) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  // Pinching the page itself is the board's pinch, never the browser's zoom.
  document.addEventListener("touchmove", (event) => event.preventDefault(), { passive: false });
  document.addEventListener("wheel", (event) => {
    if (event.ctrlKey) event.preventDefault();
  }, { passive: false });

  window.spotdiffQuery = function (question) {
    return Module.ccall("spotdiff_query", "string", ["string"], [question]);
  };

  function failed(code) {
    const text = recent.filter((line) => !/\[(trace|debug|info)\]/.test(line)).join("\n");
    showMessage("spotdiff did not start (code " + code + "):\n\n" + (text || "no reason given"));
  }

  window.Module = {
    canvas,
    arguments: args,
    noInitialRun: true,
    print: (line) => printLine(line, console.log),
    printErr: (line) => printLine(line, console.warn),
    preRun: [],
    onRuntimeInitialized() {
      measureSafeArea();
      const code = Module.callMain(args);
      if (code !== 0) {
        failed(code);
      } else if (!Module.framesStarted) {
        showMessage(recent.join("\n"));  // --help, --version
      }
    },
    onFileWritten: offerFile,
    onGameExit(code) {
      console.info("spotdiff ended with code " + code);
      if (code !== 0) failed(code);
    },
    onAbort(what) {
      showMessage("spotdiff stopped: " + what + "\n\n" + recent.slice(-20).join("\n"));
    },
  };
  window.addEventListener("resize", measureSafeArea);
  window.addEventListener("orientationchange", measureSafeArea);

  if (scriptUrl !== null) {
    // Fetched before the game starts, so it runs from the first frame as on the desktop.
    Module.preRun.push(() => {
      Module.addRunDependency("script");
      fetch(scriptUrl)
        .then((response) => {
          if (!response.ok) throw new Error(scriptUrl + " answered " + response.status);
          return response.text();
        })
        .then((text) => {
          const name = args[args.length - 1].slice(("--script=" + ScriptFolder + "/").length);
          try {
            Module.FS.mkdir(ScriptFolder);
          } catch (e) {
            // already there
          }
          Module.FS.writeFile(ScriptFolder + "/" + name, text);
          Module.removeRunDependency("script");
        })
        .catch((error) => showMessage("The script could not be fetched: " + error.message));
    });
  }

  // The files the game fetches when it needs them stand in the file system as stubs until
  // then (on-demand.js lists them): the game knows they exist, and a picture's size.
  Module.preRun.push(() => {
    for (const [path, head] of Object.entries(Module.onDemandStubs || {})) {
      Module.FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      Module.FS.writeFile(path, Uint8Array.from(atob(head), (c) => c.charCodeAt(0)));
    }
  });

  // The phone's lifecycle (pause, back, sound) hooks into Module first, then the content
  // package (it adds itself to Module's start-up), then the game.
  function load(src) {
    return new Promise((resolve, reject) => {
      const tag = document.createElement("script");
      tag.src = src;
      tag.onload = resolve;
      tag.onerror = () => reject(new Error(src + " could not be loaded"));
      document.body.appendChild(tag);
    });
  }
  load("spotdiff-lifecycle.js").then(() => load("on-demand.js"))
    .then(() => load("spotdiff.data.js")).then(() => load("spotdiff.js"))
    .catch((error) => showMessage(error.message));
})();
