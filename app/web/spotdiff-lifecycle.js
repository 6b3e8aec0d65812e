// The phone's lifecycle around the game: hiding the page (another tab, another app, the phone
// locked) pauses the game and showing it resumes it; the browser's back gesture or button is
// the game's back key, and from the lobby it leaves the page only when pressed twice; the
// sound starts with the first touch. spotdiff-page.js loads this before the game.
"use strict";

(function () {
  const Module = window.Module;
  if (!Module) return;
  let running = false;  // the game draws frames and takes calls

  // --- Hidden and shown -------------------------------------------------------------------
  // The game's own pause, the one a desktop window minimized gets: its level clock stops, its
  // analytics flush. A hidden page draws no frames, so the game takes it in at once.
  let hidden = false;
  function setHidden(now) {
    if (now === hidden) return;
    hidden = now;
    if (running) Module.ccall("spotdiff_page_hidden", null, ["number"], [now ? 1 : 0]);
  }
  const pageHidden = () => document.visibilityState === "hidden";
  document.addEventListener("visibilitychange", () => setHidden(pageHidden()));
  // Closing the tab, or the page put away whole to come back later.
  window.addEventListener("pagehide", () => setHidden(true));
  window.addEventListener("pageshow", () => setHidden(pageHidden()));
  // A browser that freezes a page in the background says so, and when it wakes it.
  document.addEventListener("freeze", () => setHidden(true));
  document.addEventListener("resume", () => setHidden(pageHidden()));

  // --- Back -------------------------------------------------------------------------------
  // The page keeps a history entry of its own above where it was opened: the browser's back
  // takes it away (popstate), the game gets its back key, and the entry is put back.
  // When the game asks to leave (back on the lobby), a second back within a few seconds goes
  // on to where the player came from.
  const LeaveSeconds = 3;
  const Game = { spotdiff: "game" };
  const Trap = { spotdiff: "back" };
  let leaveArmed = null;  // the timer that disarms the second press
  let notice = null;

  function showNotice(text) {
    if (!notice) {
      notice = document.createElement("div");
      notice.setAttribute("role", "status");
      notice.style.cssText =
        "position:fixed;left:50%;bottom:calc(32px + env(safe-area-inset-bottom, 0px));" +
        "transform:translateX(-50%);max-width:80vw;padding:10px 18px;border-radius:18px;" +
        "background:rgba(43,45,66,0.88);color:#fff;font:15px/1.3 sans-serif;" +
        "text-align:center;white-space:nowrap;pointer-events:none;transition:opacity 0.25s;" +
        "opacity:0";
      document.body.appendChild(notice);
    }
    notice.textContent = text;
    notice.style.opacity = "1";
  }
  function hideNotice() {
    if (notice) notice.style.opacity = "0";
  }

  // A browser's back button skips the entries a page added before the player touched it: they
  // go in with the first touch, or at the start when the page was touched before.
  //
  // Two entries go in: the game's, then the one back takes away. The entry the page was
  // opened in is not always this document's (after the reload that made the page isolated,
  // the browser loads the page anew when it steps back to it), so back never goes there, and
  // leaving skips it.
  function trapBack() {
    const state = history.state && history.state.spotdiff;
    if (state === Trap.spotdiff) return;
    if (state !== Game.spotdiff) history.pushState(Game, "");
    history.pushState(Trap, "");
  }
  const Touches = ["pointerup", "touchend", "keydown", "click"];
  function firstTouch() {
    if (!running) return;
    for (const type of Touches) document.removeEventListener(type, firstTouch, true);
    trapBack();
  }
  for (const type of Touches) document.addEventListener(type, firstTouch, true);
  window.addEventListener("popstate", () => {
    if (!running) return;
    if (leaveArmed !== null) {
      clearTimeout(leaveArmed);
      leaveArmed = null;
      hideNotice();
      console.info("The second back leaves the game");
      history.go(-2);  // past the game's entry and the one the page was opened in
      // Opened with nothing before it (a fresh tab, the installed app): close if allowed.
      setTimeout(() => window.close(), 300);
      return;
    }
    trapBack();
    Module.ccall("spotdiff_page_back", null, [], []);
  });
  Module.onLeaveRequested = function () {
    console.info("Back again within " + LeaveSeconds + " s leaves the game");
    showNotice("Press back again to leave");
    clearTimeout(leaveArmed);
    leaveArmed = setTimeout(() => {
      leaveArmed = null;
      hideNotice();
    }, LeaveSeconds * 1000);
  };

  // --- Sound ------------------------------------------------------------------------------
  // A browser starts a page's sound only from a touch, a click or a key: the audio context
  // the game opened at start waits suspended until then. SDL tries once, at the first touch's
  // start, which a phone's browser refuses (a touch counts when it ends): here each event that
  // may start it tries until one does, and none is held back, so the first tap still acts.
  const Unlocking = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown", "click"];
  function unlockSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;  // not opened yet: the next event tries again
    if (context.state === "running") {
      stopUnlocking();
      return;
    }
    context.resume().then(() => {
      if (context.state === "running") stopUnlocking();
    }, () => {});
  }
  let unlocked = false;
  function stopUnlocking() {
    if (unlocked) return;
    unlocked = true;
    console.info("Sound started with the first touch");
    for (const type of Unlocking) {
      document.removeEventListener(type, unlockSound, { capture: true });
    }
  }
  for (const type of Unlocking) {
    document.addEventListener(type, unlockSound, { capture: true, passive: true });
  }

  // --- Start and end ----------------------------------------------------------------------
  const exited = Module.onGameExit;
  Module.onGameExit = function (code) {
    running = false;
    if (exited) exited.call(Module, code);
  };
  const initialized = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (initialized) initialized.call(Module);
    if (!Module.framesStarted) return;
    running = true;
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) trapBack();
    // Started in a tab already in the background: paused from the start.
    if (pageHidden()) {
      hidden = false;
      setHidden(true);
    }
  };
})();
