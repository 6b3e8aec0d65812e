#pragma once

#include "app/AppOptions.h"
#include "app/SceneRegistry.h"

namespace App {

// Exit codes of the executable.
enum ExitCode : int {
    ExitOk = 0,
    ExitFailure = 1,    // bad input (script, scene name) or a start-up failure
    ExitNoDisplay = 2,  // no display to open a window on; --headless runs without one
};

// Runs the game until the player (or the script) quits: starts SDL, opens the window, the
// renderer, audio, haptics and the save, builds the chosen scene and drives the frame loop.
// Returns the process exit code.
int RunApplication(const AppOptions& options, const SceneRegistry& scenes);

}  // namespace App
