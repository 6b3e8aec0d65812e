/*
 * Checks how long the splash window stays up: until the task in its intent completes, whether with
 * a result or an exception, or until its five-second limit runs out. The fixture owns the
 * completion source that stands for the config load, so a test decides when, or if, the load ends,
 * and moves the manual clock for the limit. No game session is made; the window's look comes
 * straight from the store.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "game/ui/windows/SplashWindow.h"
#include "game/ui/windows/SplashWindowTemplate.h"
#include "tests/game/ui/WindowsTestSupport.h"

namespace GameScripts::UI::Testing {
namespace {

using Windows::SplashIntent;
using Windows::SplashWindow;

class SplashWindowTest : public WindowsTest {
protected:
    SplashWindowTest() {
        std::vector<Core::UI::WindowTemplate> list;
        for (int i = 0; i < 3; ++i) list.push_back(Windows::SplashWindowTemplate(art, store));
        Windows(std::move(list));
    }
    // This body runs before the base class clears the canvas and before the members go, so a
    // waiting splash resumes while its surroundings still exist. TrySetResult is used because some
    // tests have already completed the source.
    ~SplashWindowTest() override {
        // Nothing may stay suspended on a config load that never came.
        config.TrySetResult(false);
    }

    SplashWindow& OpenSplash(Engine::Task<bool> task) {
        return windows->Open<SplashWindow>(std::make_shared<SplashIntent>(std::move(task)));
    }

    Engine::TaskCompletionSource<bool> config;
};

TEST_F(SplashWindowTest, AnAlreadyLoadedStoreClosesItWithinItsOwnOpening) {
    SplashWindow& splash = OpenSplash(Engine::Task<bool>::FromResult(true));
    EXPECT_FALSE(splash.IsOpened());
    // Nothing advances the clock after Open, so the whole life of the window, closing included,
    // fits inside that call.
    EXPECT_TRUE(splash.CloseTask().IsCompleted());
    EXPECT_TRUE(windows->OpenedWindows().empty());
    EXPECT_THAT(analytics.Values("open_screen", "screen_id"), ::testing::ElementsAre("Splash"));
    EXPECT_EQ(frames.scheduler.PendingDelayCount(), 0u);  // the 5 s limit was dropped
}

TEST_F(SplashWindowTest, ItStaysUpUntilTheStoreLoadsAndNoLonger) {
    SplashWindow& splash = OpenSplash(config.GetTask());
    frames.driver.AdvanceSeconds(2.0);
    EXPECT_TRUE(splash.IsOpened());
    config.SetResult(true);
    // The check follows SetResult with no frame between, so completing the task closes the window
    // directly.
    EXPECT_FALSE(splash.IsOpened());
    EXPECT_TRUE(splash.CloseTask().IsCompleted());
}

TEST_F(SplashWindowTest, AStoreThatNeverLoadsIsGivenFiveSeconds) {
    SplashWindow& splash = OpenSplash(config.GetTask());
    const auto life = splash.GetNode().LifeToken();
    frames.driver.AdvanceSeconds(4.9);
    EXPECT_TRUE(splash.IsOpened());
    // The limit is bracketed: 4.9 s is still short of it, and 4.9 + 0.15 = 5.05 s is past it.
    frames.driver.AdvanceSeconds(0.15);
    EXPECT_FALSE(splash.IsOpened());
    EXPECT_TRUE(splash.CloseTask().IsCompleted());
    // Not kept: it goes a second later.
    frames.driver.AdvanceSeconds(1.1);
    EXPECT_TRUE(life.expired());
}

TEST_F(SplashWindowTest, AFailedLoadCountsAsLoaded) {
    SplashWindow& splash = OpenSplash(config.GetTask());
    // A few frames pass first, so the exception reaches a splash that is already waiting and not
    // one that is just opening.
    frames.driver.Advance(3);
    config.SetException(std::make_exception_ptr(std::runtime_error("no config")));
    EXPECT_FALSE(splash.IsOpened());
}

TEST_F(SplashWindowTest, ItTakesTheStoredLook) {
    for (int dark : {0, 1}) {
        // The value is stored before the splash opens, because the window takes its look from the
        // store without a session.
        store.SetInt("DarkModeEnableed", dark);
        SplashWindow& splash = OpenSplash(config.GetTask());
        auto& background =
            *FindNode(canvas.Root(), "background")->GetComponent<Engine::UI::Image>();
        auto& title = *FindNode(canvas.Root(), "title")->GetComponent<Engine::UI::Graphic>();
        const ModeColors colors;
        EXPECT_EQ(background.GetColor(), colors.Mode(dark == 1)) << dark;
        EXPECT_EQ(title.GetColor(), colors.Ink(dark == 1)) << dark;
        splash.Close();
        // The closed splash lingers for a second; waiting it out keeps the next pass from finding
        // the old "background" and "title" nodes.
        frames.driver.AdvanceSeconds(1.1);
    }
}

}  // namespace
}  // namespace GameScripts::UI::Testing

namespace GameScripts::UI::Testing {
namespace {

TEST_F(SplashWindowTest, OpenedWithoutAnIntentItStillEndsAfterItsLimit) {
    SplashWindow& splash = windows->Open<SplashWindow>();
    EXPECT_TRUE(splash.IsOpened());
    frames.driver.AdvanceSeconds(5.1);
    EXPECT_FALSE(splash.IsOpened());
}

}  // namespace
}  // namespace GameScripts::UI::Testing
