#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"
#include "engine/core/Result.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Vector2.h"

namespace App {

// What a script acts on. The app implements it over the real input and renderer; tests record.
class IScriptHost {
public:
    virtual ~IScriptHost() = default;
    // A pointer change at a point of the reference canvas (origin top-left).
    virtual void ScriptPointer(Engine::UI::PointerInput::Type type, int pointerId, float x,
                               float y) = 0;
    virtual void ScriptKey(std::string_view name) = 0;
    // Take a screenshot of the frame about to run, once it is drawn.
    virtual void ScriptScreenshot(const std::filesystem::path& path) = 0;
    // End the run once the frame about to run is done.
    virtual void ScriptQuit() = 0;
    // Run a debug console command now: its name, then its arguments. The outcome, or why it
    // could not run (which fails the script).
    virtual Engine::Result<std::string> ScriptCheat(const std::vector<std::string>& words) = 0;
    // Where to tap, on the reference canvas: the centre of the first active node called NAME
    // in the open window of type WINDOW ("WINDOW/NAME"), or of difference `difference` (from
    // 1) of the level on the board. A failure says what is missing.
    virtual Engine::Result<Engine::UI::Vector2> ScriptFindNode(std::string_view windowAndName) {
        return Engine::Result<Engine::UI::Vector2>::Failure(
            fmt::format("no window to find '{}' in", windowAndName));
    }
    virtual Engine::Result<Engine::UI::Vector2> ScriptFindDifference(int difference, bool bottom) {
        (void)bottom;
        return Engine::Result<Engine::UI::Vector2>::Failure(
            fmt::format("no board to find difference {} on", difference));
    }
};

// Plays a parsed script against the frame loop: BeforeFrame() runs every command that is due
// before the coming frame, AfterFrame() counts the frame and its time for waits. Each line
// takes effect after the one before it: the host delivers pointers and keys in order in the
// coming frame, and a screenshot of the coming frame holds back the lines after it. A tap-node
// or tap-difference whose target is not there yet is tried again before every frame until it
// is, for up to TargetWaitSeconds of game time; then the script fails saying what is missing.
// So a script does not depend on how soon a background worker gets a window ready.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands);

    static constexpr double TargetWaitSeconds = 10;

    void BeforeFrame(IScriptHost& host);
    void AfterFrame(float deltaTime);

    // Every command has run (a tap's release included).
    bool Finished() const;
    // The line of the command in progress or next, 0 when finished.
    int CurrentLine() const;
    // Why the script stopped early, naming its line; empty while all is well. A failed script
    // counts as finished.
    const std::string& Failure() const { return _failure; }

private:
    std::vector<ScriptCommand> _commands;
    std::size_t _next = 0;
    bool _tapPending = false;
    float _tapX = 0, _tapY = 0;
    int _framesLeft = 0;
    double _waitLeft = 0;
    bool _waiting = false;
    bool _seeking = false;  // the next line's target was not there before the last frame
    double _seekTime = 0;   // game time the next line has waited for its target
    bool _quit = false;
    std::string _failure;
};

}  // namespace App
