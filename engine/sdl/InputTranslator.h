#pragma once

// Turns SDL's input and lifecycle events into the game's terms: pointer changes in viewport
// pixels (origin bottom-left, y up), the back button, other keys by name, and the app's pause,
// focus and quit notifications.
//
// Pointers: a finger keeps its SDL finger id as its pointer id (ids too large for an int get a
// small free one); the left mouse button is pointer -1. On a desktop, holding Ctrl while
// pressing the mouse adds a second finger (pointer -2) mirrored about the press point once the
// mouse moves, so a pinch can be made with one hand and a Ctrl+click is still one tap; the
// wheel is a scroll of whole notches over the mouse (the board zooms about it). Escape and the
// Android back key are "back".

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/sdl/Viewport.h"
#include "engine/ui/PointerInput.h"

union SDL_Event;

namespace Engine::Sdl {

inline constexpr int MirrorPointerId = -2;
inline constexpr int UnknownPointerId = -1000;  // a finger that was never seen going down

class InputTranslator {
public:
    Event<const UI::PointerInput&> Pointer;
    Event<> Back;
    Event<std::string_view> Key;        // any other key pressed, by SDL's key name ("Space", "F1")
    Event<std::string_view> TextTyped;  // text typed while text input is on, in UTF-8
    Event<bool> PauseChanged;           // true: the app went to the background; false: it came back
    Event<bool> FocusChanged;           // true: input focus gained
    Event<> Quit;                       // raised once

    // Where the viewport sits. Window points (mouse) and normalized finger positions are
    // converted to output pixels with these sizes, then to viewport pixels.
    void SetGeometry(const Viewport& viewport, int windowWidth, int windowHeight, int outputWidth,
                     int outputHeight);

    // Returns false when the event meant nothing to the game.
    bool Translate(const SDL_Event& event);

    // Ends every pointer that is down with a Cancel (focus lost, scene reload).
    void CancelPointers();

    bool IsPaused() const { return _paused; }
    bool HasFocus() const { return _focused; }
    std::size_t PointersDown() const;

    // A fast flick of the wheel counts as at most this many notches.
    static constexpr int WheelNotchLimit = 3;

private:
    UI::Vector2 FromWindow(float x, float y) const;
    UI::Vector2 FromNormalized(float x, float y) const;
    void Emit(UI::PointerInput::Type type, int id, UI::Vector2 position);
    int PointerIdFor(std::int64_t fingerId, bool allocate);
    void OnMouseDown(UI::Vector2 at, bool ctrl);
    void OnMouseMove(UI::Vector2 at);
    void OnMouseUp(UI::Vector2 at);
    void OnWheel(UI::Vector2 at, int notches);
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    Viewport _viewport;
    float _pointToOutputX = 1, _pointToOutputY = 1;
    float _outputWidth = 0, _outputHeight = 0;

    std::unordered_map<std::int64_t, int> _fingerIds;  // SDL finger → pointer id
    std::unordered_map<int, UI::Vector2> _down;        // pointer id → last position
    bool _mouseDown = false;
    bool _mirror = false;      // Ctrl was held at the press
    bool _mirrorDown = false;  // the mirrored finger has landed
    UI::Vector2 _pressPoint;
    bool _paused = false;
    bool _focused = true;
    bool _quit = false;
};

}  // namespace Engine::Sdl
