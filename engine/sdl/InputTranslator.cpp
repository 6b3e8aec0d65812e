/*
 * Turns SDL events into pointer, key, text, focus, pause and quit signals for the game.
 * `Translate` picks the handler, and positions are converted to viewport coordinates with the
 * geometry last set, so `SetGeometry` has to come before the input that relies on it. Touches and
 * the mouse both go through `Emit`, which keeps `_down`, the record of pressed pointers, in step
 * with what listeners have been told.
 */
#include "engine/sdl/InputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace Engine::Sdl {

using Type = UI::PointerInput::Type;

void InputTranslator::SetGeometry(const Viewport& viewport, int windowWidth, int windowHeight,
                                  int outputWidth, int outputHeight) {
    _viewport = viewport;
    _outputWidth = static_cast<float>(outputWidth);
    _outputHeight = static_cast<float>(outputHeight);
    // Mouse positions come in window points, which can be larger than output pixels: a window 800
    // wide with an output of 1600 gives 2, so x = 100 becomes 200. An empty window gets 1 instead
    // of a division by zero.
    _pointToOutputX = windowWidth > 0 ? _outputWidth / static_cast<float>(windowWidth) : 1.0f;
    _pointToOutputY = windowHeight > 0 ? _outputHeight / static_cast<float>(windowHeight) : 1.0f;
}

UI::Vector2 InputTranslator::FromWindow(float x, float y) const {
    return OutputToViewport(_viewport, x * _pointToOutputX, y * _pointToOutputY);
}

// SDL gives finger positions as fractions of the window, so they scale by the output size
// directly: 0.5 of 1600 is 800.
UI::Vector2 InputTranslator::FromNormalized(float x, float y) const {
    return OutputToViewport(_viewport, x * _outputWidth, y * _outputHeight);
}

std::size_t InputTranslator::PointersDown() const {
    return _down.size();
}

// Drops moves and releases of pointers that are not down, so listeners get an Up or Cancel only
// after a Down. `_down` is updated before the signal, so a listener that asks for `PointersDown`
// gets the new count.
void InputTranslator::Emit(Type type, int id, UI::Vector2 position) {
    if (type == Type::Down) {
        _down[id] = position;
    } else if (type == Type::Move) {
        auto it = _down.find(id);
        if (it == _down.end()) return;  // a move of a pointer that never went down
        it->second = position;
    } else {
        // Up and Cancel both end here. After `CancelPointers`, the real release finds nothing to
        // erase and is swallowed.
        if (_down.erase(id) == 0) return;
    }
    Pointer.Raise(UI::PointerInput{type, id, position});
}

// Gives a finger the same small id from landing to lifting. An SDL id from 0 up to 2^24 - 1 is
// kept if no pressed pointer has it; otherwise the lowest free id is taken. So 5 stays 5, while
// 2^40 becomes 0, or 1 if 0 is down.
int InputTranslator::PointerIdFor(std::int64_t fingerId, bool allocate) {
    auto it = _fingerIds.find(fingerId);
    if (it != _fingerIds.end()) return it->second;
    if (!allocate) return UnknownPointerId;  // Emit ignores it: it is never down
    int id = 0;
    if (fingerId >= 0 && fingerId < (std::int64_t{1} << 24) &&
        !_down.contains(static_cast<int>(fingerId))) {
        id = static_cast<int>(fingerId);
    } else {
        while (_down.contains(id)) ++id;
    }
    _fingerIds.emplace(fingerId, id);
    return id;
}

// Returns whether the event was one it handles, which does not mean that a signal was raised: a
// move of an unknown finger still returns true.
bool InputTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN: {
            const int id = PointerIdFor(event.tfinger.fingerId, true);
            Emit(Type::Down, id, FromNormalized(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_FINGERMOTION: {
            const int id = PointerIdFor(event.tfinger.fingerId, false);
            Emit(Type::Move, id, FromNormalized(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int id = PointerIdFor(event.tfinger.fingerId, false);
            // Forgotten only after the lookup above, which needs the entry; the next touch is then
            // given an id afresh.
            _fingerIds.erase(event.tfinger.fingerId);
            Emit(Type::Up, id, FromNormalized(event.tfinger.x, event.tfinger.y));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; taking them would count each
            // touch twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            OnMouseDown(
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                (SDL_GetModState() & KMOD_CTRL) != 0);
            return true;
        case SDL_MOUSEMOTION:
            // Without a pressed button this is hovering, which is not passed on.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return false;
            OnMouseMove(
                FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            OnMouseUp(
                FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID || _mouseDown || event.wheel.y == 0) {
                return false;
            }
            // A flipped wheel reports the opposite sign, so a y of 1 becomes -1 and listeners see
            // one convention.
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            OnWheel(FromWindow(static_cast<float>(event.wheel.mouseX),
                               static_cast<float>(event.wheel.mouseY)),
                    notches);
            return true;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat) return false;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                Back.Raise();
            } else {
                Key.Raise(std::string_view(SDL_GetKeyName(event.key.keysym.sym)));
            }
            return true;
        case SDL_TEXTINPUT:
            TextTyped.Raise(std::string_view(event.text.text));
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocused(true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocused(false);
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    return true;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(true);
            return true;
        // Resuming waits for the DID event that follows.
        case SDL_APP_WILLENTERFOREGROUND:
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            return true;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Both events can arrive in one run, and a quit request can repeat; listeners hear of
            // it once.
            if (!_quit) {
                _quit = true;
                Quit.Raise();
            }
            return true;
        default:
            return false;
    }
}

void InputTranslator::OnMouseDown(UI::Vector2 at, bool ctrl) {
    _mouseDown = true;
    _pressPoint = at;
    Emit(Type::Down, UI::MousePointerId, at);
    // The mirrored finger lands only once the mouse moves: a Ctrl+click stays one tap.
    _mirror = ctrl;
    _mirrorDown = false;
}

// With Ctrl held at the press, a second finger moves as the mouse's reflection through the press
// point, giving a pinch. Pressed at (100, 100) and moved to (130, 90), the mirror is at (70, 110).
// It lands at the press point first, so both fingers start together.
void InputTranslator::OnMouseMove(UI::Vector2 at) {
    if (_mirror && !_mirrorDown) {
        _mirrorDown = true;
        Emit(Type::Down, MirrorPointerId, _pressPoint);
    }
    Emit(Type::Move, UI::MousePointerId, at);
    if (_mirrorDown) {
        Emit(Type::Move, MirrorPointerId, {2 * _pressPoint.x - at.x, 2 * _pressPoint.y - at.y});
    }
}

// The mirrored finger lifts first, and the mirror state is reset before the mouse's own Up is
// raised.
void InputTranslator::OnMouseUp(UI::Vector2 at) {
    _mouseDown = false;
    if (_mirrorDown) {
        Emit(Type::Up, MirrorPointerId, {2 * _pressPoint.x - at.x, 2 * _pressPoint.y - at.y});
    }
    _mirror = false;
    _mirrorDown = false;
    Emit(Type::Up, UI::MousePointerId, at);
}

void InputTranslator::OnWheel(UI::Vector2 at, int notches) {
    notches = std::clamp(notches, -WheelNotchLimit, WheelNotchLimit);
    // Raised directly, because `Emit` would treat a Scroll as a release and drop it while the
    // mouse is not down.
    Pointer.Raise(
        UI::PointerInput{Type::Scroll, UI::MousePointerId, at, static_cast<float>(notches)});
}

void InputTranslator::CancelPointers() {
    // A copy, since `Emit` erases from `_down` during the loop. Sorting makes the cancels come in
    // order of id.
    std::vector<std::pair<int, UI::Vector2>> live(_down.begin(), _down.end());
    std::sort(live.begin(), live.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, position] : live) Emit(Type::Cancel, id, position);
    // Fingers still on the screen now have no id, so their moves are ignored until they land
    // again.
    _fingerIds.clear();
    _mouseDown = false;
    _mirror = false;
    _mirrorDown = false;
}

void InputTranslator::SetPaused(bool paused) {
    // Going to the background can send two events, WILL and DID; only the first one raises the
    // signal.
    if (_paused == paused) return;
    _paused = paused;
    PauseChanged.Raise(paused);
}

void InputTranslator::SetFocused(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    // Cancelled before the focus signal, so its listeners are told with the old presses already
    // ended.
    if (!focused) CancelPointers();
    FocusChanged.Raise(focused);
}

}  // namespace Engine::Sdl
