#include "app/ScriptRunner.h"

#include <fmt/format.h>

namespace App {

using Kind = ScriptCommand::Kind;
using Type = Engine::UI::PointerInput::Type;

namespace {

// Float frame times add up to a hair under a round number of seconds: a wait of 1 s at 0.1 s
// frames must end after ten frames, not eleven.
constexpr double WaitTolerance = 1e-6;

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands) : _commands(std::move(commands)) {}

void ScriptRunner::BeforeFrame(IScriptHost& host) {
    if (_quit) return;
    bool issued = false;  // something this call handed the host for the coming frame
    if (_tapPending) {
        _tapPending = false;
        host.ScriptPointer(Type::Up, 0, _tapX, _tapY);
        issued = true;
    }
    if (_waiting) return;
    while (_next < _commands.size()) {
        const ScriptCommand& c = _commands[_next++];
        issued =
            issued || (c.kind != Kind::Wait && c.kind != Kind::Frames && c.kind != Kind::Cheat);
        switch (c.kind) {
            case Kind::Wait:
                if (c.seconds > WaitTolerance) {
                    _waitLeft = c.seconds;
                    _framesLeft = 0;
                    _waiting = true;
                    return;
                }
                break;
            case Kind::Frames:
                if (c.frames > 0) {
                    _framesLeft = c.frames;
                    _waitLeft = 0;
                    _waiting = true;
                    return;
                }
                break;
            case Kind::Tap:
                host.ScriptPointer(Type::Down, 0, c.x, c.y);
                _tapPending = true;
                _tapX = c.x;
                _tapY = c.y;
                return;  // the release comes before the next frame
            case Kind::Down:
                host.ScriptPointer(Type::Down, c.pointerId, c.x, c.y);
                break;
            case Kind::Move:
                host.ScriptPointer(Type::Move, c.pointerId, c.x, c.y);
                break;
            case Kind::Up:
                host.ScriptPointer(Type::Up, c.pointerId, c.x, c.y);
                break;
            case Kind::Key:
                host.ScriptKey(c.argument);
                break;
            case Kind::Screenshot:
                // The picture shows the lines before it and none after: the next line waits
                // for the coming frame to be drawn.
                host.ScriptScreenshot(c.argument);
                return;
            case Kind::Quit:
                _quit = true;
                host.ScriptQuit();
                return;
            case Kind::Cheat: {
                // The lines before it act in the coming frame's input phase; a cheat acts at
                // once, so it waits for that frame when anything came before it.
                if (issued) {
                    --_next;
                    return;
                }
                const Engine::Result<std::string> outcome = host.ScriptCheat(c.words);
                if (!outcome) {
                    _failure = "line " + std::to_string(c.line) + ": " + outcome.ErrorMessage();
                    _quit = true;
                    host.ScriptQuit();
                    return;
                }
                break;
            }
            case Kind::TapNode:
            case Kind::TapDifference: {
                const Engine::Result<Engine::UI::Vector2> target =
                    c.kind == Kind::TapNode
                        ? host.ScriptFindNode(c.argument)
                        : host.ScriptFindDifference(c.difference, c.argument == "bottom");
                if (!target.Ok()) {
                    // What it aims at may open a few frames later (a panel waiting for its
                    // pictures, a window still fading in): the line is tried again before each
                    // frame, for a bounded span of game time.
                    if (_seekTime + WaitTolerance < TargetWaitSeconds) {
                        --_next;
                        _seeking = true;
                        return;
                    }
                    _failure = "line " + std::to_string(c.line) + ": " + target.ErrorMessage();
                    _quit = true;
                    host.ScriptQuit();
                    return;
                }
                _seeking = false;
                _seekTime = 0;
                host.ScriptPointer(Type::Down, 0, target->x, target->y);
                _tapPending = true;
                _tapX = target->x;
                _tapY = target->y;
                return;
            }
        }
    }
}

void ScriptRunner::AfterFrame(float deltaTime) {
    if (_seeking) _seekTime += deltaTime;
    if (!_waiting) return;
    if (_framesLeft > 0) {
        if (--_framesLeft == 0) _waiting = false;
    } else {
        _waitLeft -= deltaTime;
        if (_waitLeft <= WaitTolerance) _waiting = false;
    }
}

bool ScriptRunner::Finished() const {
    return _quit || (_next >= _commands.size() && !_waiting && !_tapPending);
}

int ScriptRunner::CurrentLine() const {
    if (Finished()) return 0;
    if (_waiting || _tapPending) return _commands[_next - 1].line;
    return _commands[_next].line;
}

}  // namespace App
