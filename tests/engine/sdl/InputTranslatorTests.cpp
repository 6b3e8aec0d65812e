/*
 * Feeds hand-built SDL events to an InputTranslator and checks the signals it raises. The
 * fixture's helpers each fill in one event and pass it straight to Translate; listeners append
 * pointer input to seen, and back, key, pause, focus and quit signals to log, so a test can
 * compare a whole sequence in order. Positions go through one fixed letterbox set in SetUp. The
 * text test is the exception: it uses SDL's real event queue and therefore starts the events
 * subsystem.
 */
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sdl/EventPump.h"
#include "engine/sdl/InputTranslator.h"

namespace Engine::Sdl {
namespace {

using Type = UI::PointerInput::Type;

// Holds just the fields that Is compares; scroll amounts are not kept, so the wheel test adds a
// listener of its own.
struct Seen {
    Type type;
    int id;
    float x, y;
};

// A window of 100 x 80 points on a 2x display: 200 x 160 output pixels, whose 9:16 viewport
// is 90 x 160 at x = 55. Output (100, 40) is viewport (45, 120).
class InputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetGeometry(Letterbox(200, 160), 100, 80, 200, 160);
        input.Pointer.Add([this](const UI::PointerInput& p) {
            seen.push_back({p.type, p.pointerId, p.position.x, p.position.y});
        });
        input.Back.Add([this] { log.push_back("back"); });
        input.Key.Add([this](std::string_view key) { log.push_back("key " + std::string(key)); });
        input.PauseChanged.Add([this](bool p) { log.push_back(p ? "pause" : "resume"); });
        input.FocusChanged.Add([this](bool f) { log.push_back(f ? "focus" : "blur"); });
        input.Quit.Add([this] { log.push_back("quit"); });
    }
    // SDL's modifier state is global to the process, so a Ctrl set by one test would otherwise
    // turn the next test's drags into two-finger ones.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    // Finger positions are fractions of the window with y downward: (0.5, 0.25) is output (100,
    // 40), and removing the 55 pixel bar and flipping y gives viewport (45, 120).
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.Translate(e);
    }
    // Mouse positions are window points, doubled before the same conversion: (30, 40) becomes
    // output (60, 80), then viewport (5, 80). SDL_Event is a union, so motion and button events
    // must each fill their own member.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        input.Translate(e);
    }
    void Wheel(int notches, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        input.Translate(e);
    }
    void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        input.Translate(e);
    }
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        input.Translate(e);
    }
    void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        input.Translate(e);
    }

    InputTranslator input;
    std::vector<Seen> seen;
    std::vector<std::string> log;
};

// Type and id must match exactly; positions may differ by less than 0.01, as they come out of
// float scaling.
MATCHER_P4(Is, type, id, x, y, "") {
    return arg.type == type && arg.id == id && std::abs(arg.x - x) < 0.01f &&
           std::abs(arg.y - y) < 0.01f;
}

TEST_F(InputTranslatorTest, FingersAndTheMouseArriveInViewportPixels) {
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
    Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    EXPECT_THAT(seen, ::testing::ElementsAre(Is(Type::Down, 3, 45, 120), Is(Type::Move, 3, 45, 80),
                                             Is(Type::Up, 3, 45, 80), Is(Type::Down, -1, 45, 120),
                                             Is(Type::Move, -1, 5, 80), Is(Type::Up, -1, 5, 80)));
    EXPECT_EQ(input.PointersDown(), 0u);
}

TEST_F(InputTranslatorTest, StrayAndSynthesizedEventsAreIgnored) {
    Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f);  // never went down
    Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    Mouse(SDL_MOUSEMOTION, 10, 10);                           // hover, no button
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);    // made from a touch
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);  // not the left button
    EXPECT_TRUE(seen.empty());
}

TEST_F(InputTranslatorTest, HugeFingerIdsGetSmallFreePointerIds) {
    // An id of 2^40 does not fit a 32-bit pointer id, so each finger gets a small free number.
    // After a lifts, b must keep 1: a new id in mid-gesture would look like another finger.
    const SDL_FingerID a = SDL_FingerID{1} << 40, b = a + 1;
    Finger(SDL_FINGERDOWN, a, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, b, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, a, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, b, 0.6f, 0.5f);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, 0);
    EXPECT_EQ(seen[1].id, 1);
    EXPECT_EQ(seen[2].id, 0);
    EXPECT_EQ(seen[3].id, 1);
}

TEST_F(InputTranslatorTest, CtrlDragAddsAFingerMirroredAboutThePress) {
    // Mouse events carry no modifiers, so Ctrl has to be set in SDL's global state.
    SDL_SetModState(KMOD_LCTRL);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);  // viewport (45, 80)
    // The mirror is twice the press minus the mouse: 2 x 45 - 65 = 25 and 2 x 80 - 100 = 60. The
    // second finger first goes down at the press point, and it lifts before the real pointer.
    Mouse(SDL_MOUSEMOTION, 60, 30);      // viewport (65, 100): mirror at (25, 60)
    Mouse(SDL_MOUSEBUTTONUP, 60, 30);
    EXPECT_THAT(seen,
                ::testing::ElementsAre(Is(Type::Down, -1, 45, 80), Is(Type::Down, -2, 45, 80),
                                       Is(Type::Move, -1, 65, 100), Is(Type::Move, -2, 25, 60),
                                       Is(Type::Up, -2, 25, 60), Is(Type::Up, -1, 65, 100)));
    seen.clear();
    SDL_SetModState(KMOD_NONE);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    Mouse(SDL_MOUSEBUTTONUP, 50, 40);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(InputTranslatorTest, ACtrlClickWithoutAMoveIsOneTap) {
    SDL_SetModState(KMOD_LCTRL);
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    Mouse(SDL_MOUSEBUTTONUP, 50, 40);
    EXPECT_THAT(seen, ::testing::ElementsAre(Is(Type::Down, -1, 45, 80), Is(Type::Up, -1, 45, 80)));
    EXPECT_EQ(input.PointersDown(), 0u);
}

TEST_F(InputTranslatorTest, TheWheelScrollsWholeNotchesOverTheMouseAndPressesNothing) {
    std::vector<float> notches;
    input.Pointer.Add([&](const UI::PointerInput& p) { notches.push_back(p.scroll); });
    // One event scrolls at most three notches either way: 9 arrives as 3 and -9 as -3, while 2
    // passes unchanged.
    for (int turned : {1, -1, 2, 9, -9}) Wheel(turned, 50, 40);  // viewport (45, 80)
    ASSERT_EQ(seen.size(), 5u);
    for (const Seen& s : seen) EXPECT_THAT(s, Is(Type::Scroll, -1, 45, 80));
    EXPECT_THAT(notches, ::testing::ElementsAre(1, -1, 2, 3, -3));
    EXPECT_EQ(input.PointersDown(), 0u);
    // While the button is held the wheel is left alone.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    Wheel(1, 50, 40);
    // The sixth entry is the button press; the wheel adds none.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(InputTranslatorTest, EscapeAndTheBackKeyAreBackOtherKeysByName) {
    Key(SDLK_ESCAPE);
    Key(SDLK_AC_BACK);
    Key(SDLK_ESCAPE, true);  // auto-repeat
    Key(SDLK_F1);
    EXPECT_THAT(log, ::testing::ElementsAre("back", "back", "key F1"));
}

TEST_F(InputTranslatorTest, LifecycleIsReportedOncePerChangeInTheOrderItHappens) {
    Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    App(SDL_APP_WILLENTERBACKGROUND);
    App(SDL_APP_DIDENTERBACKGROUND);
    App(SDL_APP_WILLENTERFOREGROUND);
    App(SDL_APP_DIDENTERFOREGROUND);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    App(SDL_QUIT);
    App(SDL_APP_TERMINATING);
    // Eleven events give five entries: several SDL events describe the same change, such as
    // minimising and entering the background, and a state already reported is not reported again.
    EXPECT_THAT(log, ::testing::ElementsAre("blur", "pause", "resume", "focus", "quit"));
    // The finger that was down when focus went is cancelled, not left hanging.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, Type::Cancel);
    EXPECT_EQ(input.PointersDown(), 0u);
}

TEST_F(InputTranslatorTest, TypedTextArrivesWholeWhateverItsLength) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::string typed;
    input.TextTyped.Add([&](std::string_view text) { typed += text; });
    // Longer than one SDL text event, with two-byte characters across the cut.
    const std::string text =
        "\"Add Hint\" 10 h\xC3\xA9llo w\xC3\xB6rld \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // The text is 36 bytes and an SDL text event holds 31 plus the terminator, so a plain cut
    // would fall inside a two-byte character. It must be queued before PumpEvents drains the
    // queue.
    PushText(text);
    PumpEvents(input);
    EXPECT_EQ(typed, text);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace Engine::Sdl
