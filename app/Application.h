#pragma once

#include <filesystem>

#include "app/AppOptions.h"
#include "app/SceneRegistry.h"
#include "engine/core/Log.h"
#include "engine/sdl/Renderer.h"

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

// The log level of a run without --log-level: info in a player's build, debug in a
// developer's. Benchmarks of the game's frames run at it too.
Engine::Log::Level DefaultLogLevel();

// The renderer's options of a run with the assets in `assetsDir`: the shipped font, vsync on
// a display, and in a headless run every picture decoded by its first draw, so that every
// frame (and screenshot) shows what it should. Benchmarks of the game's frames draw with them.
Engine::Sdl::RendererOptions GameRendererOptions(const std::filesystem::path& assetsDir,
                                                 bool headless);

}  // namespace App
