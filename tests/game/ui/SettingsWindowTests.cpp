/*
 * Opens the settings window on a real window manager and checks both directions of its link with
 * the session: stored values appear on the toggles, and taps on the toggles reach the store, the
 * audio and the panel's colours. The fixture's constructor registers the templates; a test then
 * makes the session, opens the window and, in most cases, lets the pop-in finish before it taps.
 * Results are read back through the write counter of the store, the audio, the pause state of the
 * game and scene nodes looked up by name. Later tests cover closing, screen insets and a window
 * opened without its intent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/SettingsWindowTemplate.h"
#include "shell/ui/AnimatedToggle.h"
#include "shell/ui/WindowAnimationController.h"
#include "tests/game/ui/WindowsTestSupport.h"

namespace GameScripts::UI::Testing {
namespace {

using Core::UI::AnimatedToggle;
using Windows::SettingsIntent;
using Windows::SettingsWindow;

class SettingsWindowTest : public WindowsTest {
protected:
    SettingsWindowTest() {
        std::vector<Core::UI::WindowTemplate> list;
        // The list needs three entries because positions 0 and 1 are left to the lobby, so
        // position 2 is the first one free for the settings window.
        for (int i = 0; i < 3; ++i) list.push_back(Windows::SettingsWindowTemplate(art));
        Windows(std::move(list));
    }

    SettingsWindow& OpenSettings() {
        // The intent is built from the live session, so MakeGame must have run before this is
        // called; game is still null until then.
        SettingsWindow& window = windows->Open<SettingsWindow>(
            std::make_shared<SettingsIntent>(game->Settings(), *game));
        return window;
    }
    // Half a second of manual clock outlasts both the pop-in and the pop-out, so the same step
    // serves after opening and after closing.
    void AnimationsEnd() { frames.driver.AdvanceSeconds(0.5); }

    // The lookup sees active nodes only and its result is dereferenced directly, so the named
    // toggle has to be on screen when this is called.
    AnimatedToggle& Toggle(const char* name) {
        return *FindNode(canvas.Root(), name)->GetComponent<AnimatedToggle>();
    }
    // The animator's state tells a settled toggle ("Active", "Inactive") from one still on its way
    // ("Activating"), which IsOn alone can't show.
    std::string StateOf(const char* name) {
        return FindNode(canvas.Root(), name)->GetComponent<Engine::UI::Animator>()->CurrentState();
    }
};

TEST_F(SettingsWindowTest, OpeningShowsTheStoredStatesWithoutWritingOrAnimating) {
    // A returning player: sound off, music on, vibration off, dark mode on.
    store.SetInt("SoundsEnableed", 0);
    store.SetInt("MusicEnableed", 1);
    store.SetInt("VibroEnableed", 0);
    store.SetInt("DarkModeEnableed", 1);
    MakeGame();
    int events = 0;
    Settings& settings = game->Settings();
    // The listeners are added after MakeGame and before the window opens, so a nonzero count can
    // come only from the window pushing values back while it sets up its toggles.
    settings.SoundsEnabledChanged.Add([&](bool) { ++events; });
    settings.MusicEnabledChanged.Add([&](bool) { ++events; });
    settings.VibroEnabledChanged.Add([&](bool) { ++events; });
    settings.DarkModeEnabledChanged.Add([&](bool) { ++events; });
    // Taken after the four SetInt calls above and after the session is made, so those writes don't
    // count against the window.
    const int writesBefore = store.writes;

    SettingsWindow& window = OpenSettings();
    AnimationsEnd();
    EXPECT_TRUE(window.IsOpened());
    EXPECT_FALSE(Toggle("soundsToggle").IsOn());
    EXPECT_TRUE(Toggle("musicToggle").IsOn());
    EXPECT_FALSE(Toggle("vibroToggle").IsOn());
    EXPECT_TRUE(Toggle("darkModeToggle").IsOn());
    EXPECT_EQ(StateOf("soundsToggle"), "Inactive");
    EXPECT_EQ(StateOf("musicToggle"), "Active");
    EXPECT_EQ(StateOf("darkModeToggle"), "Active");
    EXPECT_EQ(store.writes, writesBefore);
    EXPECT_EQ(events, 0);
    // ElementsAre matches the whole list, so a second report of the same opening would fail as
    // well.
    EXPECT_THAT(analytics.Values("open_screen", "screen_id"), ::testing::ElementsAre("Settings"));
}

TEST_F(SettingsWindowTest, SwitchingSoundOffAndOnAgainFlipsThePlayerTwiceAndLeavesItOn) {
    MakeGame();
    ASSERT_TRUE(audio.SoundOn());
    OpenSettings();
    AnimationsEnd();
    Tap("soundsToggle");
    EXPECT_FALSE(audio.SoundOn());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("SoundsEnableed", -1), 0);
    Tap("soundsToggle");
    EXPECT_TRUE(audio.SoundOn());
    EXPECT_EQ(store.GetInt("SoundsEnableed", -1), 1);
    // No time has passed since the second tap, so the animator is still in its transition although
    // the sound is already on and saved.
    EXPECT_EQ(StateOf("soundsToggle"), "Activating");

    ASSERT_TRUE(audio.MusicOn());
    Tap("musicToggle");
    EXPECT_FALSE(audio.MusicOn());
    EXPECT_EQ(store.GetInt("MusicEnableed", -1), 0);
    Tap("vibroToggle");
    EXPECT_EQ(store.GetInt("VibroEnableed", -1), 0);
}

// Finger-sized targets: 48 dp is 146 units on a 360 dp wide phone.
TEST_F(SettingsWindowTest, ARowTogglesWhereverItIsTappedAndEveryTargetIsFingerSized) {
    MakeGame();
    OpenSettings();
    AnimationsEnd();
    for (const char* name :
         {"closeButton", "soundsToggle", "musicToggle", "vibroToggle", "darkModeToggle"}) {
        // The world rectangle is the size after layout and scaling, which is why the pop-in has to
        // be over before it is measured.
        const Engine::UI::Rect r = FindNode(canvas.Root(), name)->Transform().WorldRect();
        EXPECT_GE(r.width, 146.0f) << name;
        EXPECT_GE(r.height, 146.0f) << name;
    }
    const bool before = Toggle("vibroToggle").IsOn();
    Engine::UI::Node& row = *FindNode(canvas.Root(), "vibroToggleRow");
    for (const char* part : {"icon", "label"}) {
        // The part is looked up under its own row, because Tap searches the whole canvas and would
        // take the first active node with such a general name.
        Engine::UI::Node* node = row.Find(part);
        ASSERT_NE(node, nullptr) << part;
        const auto at = node->Transform().WorldRect().Center();
        canvas.Events().Process({Engine::UI::PointerInput::Type::Down, 0, at});
        canvas.Events().Process({Engine::UI::PointerInput::Type::Up, 0, at});
        // Each part is tapped twice, there and back, so the second part starts from the same value
        // of before as the first.
        EXPECT_EQ(Toggle("vibroToggle").IsOn(), !before) << part;
        frames.driver.AdvanceSeconds(0.5);
        canvas.Events().Process({Engine::UI::PointerInput::Type::Down, 0, at});
        canvas.Events().Process({Engine::UI::PointerInput::Type::Up, 0, at});
        EXPECT_EQ(Toggle("vibroToggle").IsOn(), before) << part;
    }
    EXPECT_EQ(Toggle("soundsToggle").IsOn(), true) << "the other rows are left alone";
}

TEST_F(SettingsWindowTest, HoldsTheGameWhileOpenAndTouchesNoOtherPauseCondition) {
    MakeGame();
    // The app's own pause is taken first, so that closing the window can be seen to release only
    // the window's hold: the game stays paused until GameResume is called for the app condition.
    game->GamePaused(Game::AppPauseCondition);
    SettingsWindow& window = OpenSettings();
    EXPECT_TRUE(game->IsPaused());
    AnimationsEnd();
    Tap("closeButton");
    EXPECT_TRUE(window.IsOpened());  // the pop-out plays first
    AnimationsEnd();
    EXPECT_FALSE(window.IsOpened());
    EXPECT_TRUE(game->IsPaused());  // the app pause is still held
    game->GameResume(Game::AppPauseCondition);
    EXPECT_FALSE(game->IsPaused());

    OpenSettings();
    EXPECT_TRUE(game->IsPaused());
    // This is the reference from the first opening, so the test also relies on the manager showing
    // the same window instance again.
    window.Close();
    EXPECT_FALSE(game->IsPaused());  // released as the closing starts
}

TEST_F(SettingsWindowTest, TheDarkModeSwitchRecoloursThePanelAtOnce) {
    MakeGame();
    OpenSettings();
    AnimationsEnd();
    // Both references are taken once and reused after the tap, so the colours have to change on
    // the existing nodes, not on rebuilt ones.
    auto& face = *FindNode(canvas.Root(), "face")->GetComponent<Engine::UI::Image>();
    auto& title = *FindNode(canvas.Root(), "title")->GetComponent<Engine::UI::Graphic>();
    const ModeColors colors = ModeColors::From(game->Configurations());
    EXPECT_EQ(face.GetColor(), colors.light);
    EXPECT_EQ(title.GetColor(), colors.dark);

    Tap("darkModeToggle");
    EXPECT_TRUE(game->Settings().DarkModeEnabled());
    // The clock isn't advanced between the tap and these checks, so a colour that faded in over
    // some frames would fail here.
    EXPECT_EQ(face.GetColor(), colors.Panel(true));
    EXPECT_EQ(title.GetColor(), colors.light);
}

TEST_F(SettingsWindowTest, TheBackKeyClosesItAsTheCloseButtonDoes) {
    MakeGame();
    SettingsWindow& window = OpenSettings();
    AnimationsEnd();
    EXPECT_TRUE(windows->HandleBackKey());
    AnimationsEnd();
    EXPECT_FALSE(window.IsOpened());
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(windows->OpenedWindows().empty());
    EXPECT_FALSE(windows->HandleBackKey());  // nothing open any more: the caller decides
}

}  // namespace
}  // namespace GameScripts::UI::Testing

namespace GameScripts::UI::Testing {
namespace {

// Insets that a centred panel would run into: every control moves clear of them.
TEST_F(SettingsWindowTest, EveryControlStaysClearOfTheInsets) {
    MakeGame();
    // Rectangles are x, y, width and height with y growing upwards. On the 1080 by 1920 canvas the
    // first leaves 1920 - 1300 = 620 units free at the top, the second starts 640 above the
    // bottom, and the third spans x from 200 to 1080.
    const Engine::UI::Rect safeAreas[] = {
        {0, 0, 1080, 1300},    // a deep cut at the top
        {0, 640, 1080, 1280},  // a tall bar at the bottom
        {200, 0, 880, 1920},   // a cut on the left
    };
    OpenSettings();
    for (const Engine::UI::Rect& safe : safeAreas) {
        // The area changes while the window is already open, so the layout has to follow it on
        // later frames and not just at opening.
        canvas.SetSafeArea(safe);
        AnimationsEnd();
        for (const char* name :
             {"closeButton", "soundsToggle", "musicToggle", "vibroToggle", "darkModeToggle"}) {
            const Engine::UI::Rect r = FindNode(canvas.Root(), name)->Transform().WorldRect();
            EXPECT_GE(r.x, safe.x) << name;
            EXPECT_GE(r.y, safe.y) << name;
            EXPECT_LE(r.x + r.width, safe.x + safe.width) << name;
            EXPECT_LE(r.y + r.height, safe.y + safe.height) << name;
        }
    }
}

}  // namespace
}  // namespace GameScripts::UI::Testing

namespace GameScripts::UI::Testing {
namespace {

TEST_F(SettingsWindowTest, OpenedWithoutAnIntentItSaysSoAndWritesNothing) {
    MakeGame();
    // The capture must exist before Open, since the error is logged during the opening or its
    // first frames.
    Engine::Log::Capture log;
    const int writesBefore = store.writes;
    SettingsWindow& window = windows->Open<SettingsWindow>();
    AnimationsEnd();
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "without a SettingsIntent"));
    Tap("soundsToggle");
    EXPECT_EQ(store.writes, writesBefore);
    // Without an intent the window has no game to hold, so its opening leaves the session running.
    EXPECT_FALSE(game->IsPaused());
    window.Close();
    AnimationsEnd();
    EXPECT_FALSE(window.IsOpened());
}

}  // namespace
}  // namespace GameScripts::UI::Testing
