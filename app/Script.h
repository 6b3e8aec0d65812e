#pragma once

// Automation scripts: one command a line, for tests and for recording play.
//
//   wait SECONDS       let game time pass (frames keep running)
//   frames N           let N frames run
//   tap X Y            press and, one frame later, release pointer 0
//   down ID X Y        press pointer ID
//   move ID X Y        move pointer ID
//   up ID X Y          release pointer ID
//   key NAME           press a key by SDL name ("Escape", "AC Back", "F1"); "back" is Escape
//   screenshot PATH    write this frame as a PNG
//   tap-node WINDOW/NAME
//                      tap the centre of the first active node called NAME, at any depth, in
//                      the open window of type WINDOW (e.g. LobbyWindow/playGameButton)
//   tap-difference N [top|bottom]
//                      tap the centre of difference N (from 1) of the level on the board, on
//                      the top picture (default) or the bottom one, wherever it is zoomed to
//   quit               end the run after this frame
//   cheat NAME [ARGS]  run a debug console command, its name quoted when it has spaces:
//                      cheat "Add Hint" 10
//
// Coordinates are on the 1080 x 1920 reference canvas with the origin at its top-left. Blank
// lines and lines starting with '#' are skipped.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ConsoleRegistry.h"
#include "engine/core/Result.h"

namespace App {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Down,
        Move,
        Up,
        Key,
        Screenshot,
        Quit,
        Cheat,
        TapNode,
        TapDifference
    };

    Kind kind = Kind::Quit;
    int line = 0;        // in the script file, from 1
    double seconds = 0;  // Wait
    int frames = 0;      // Frames
    int pointerId = 0;   // Tap (always 0), Down, Move, Up
    float x = 0, y = 0;  // Tap, Down, Move, Up
    int difference = 0;  // TapDifference, from 1
    // Key: the key name; Screenshot: the path; TapNode: WINDOW/NAME; TapDifference: "top" or
    // "bottom"
    std::string argument;
    std::vector<std::string> words;  // Cheat: the command's name, then its arguments

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

// The console commands a script's `cheat` lines are checked against before the run (their
// names and argument places; handlers are not needed). Empty: cheat lines are checked only
// for their quoting, and the rest when they run.
using KnownCheats = std::vector<Engine::ConsoleRegistry::Command>;

// Parses a whole script. The error names the source, the line and what is wrong with it.
Engine::Result<std::vector<ScriptCommand>> ParseScript(std::string_view text,
                                                       std::string_view sourceName,
                                                       const KnownCheats& cheats = {});

// Reads and parses a script file.
Engine::Result<std::vector<ScriptCommand>> LoadScript(const std::filesystem::path& path,
                                                      const KnownCheats& cheats = {});

}  // namespace App
