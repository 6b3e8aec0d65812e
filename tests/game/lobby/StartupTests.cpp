/*
 * Drives GameApplicationController step by step, with the fixture itself acting as the start-up
 * screens and the engine settings. Initialize() runs until it waits for the host's task;
 * host.SetResult() lets it choose the layout and open the splash, and splash->Close() lets it
 * build the session and open the lobby. The fixture's callbacks add lines to log, from which the
 * order is checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/installers/GameApplicationController.h"
#include "game/installers/StartupScreens.h"
#include "tests/game/lobby/LobbyTestSupport.h"

using GameScripts::GameApplicationController;
using GameScripts::UI::LobbyWindow;
using namespace GameScripts::Testing;

namespace {

// Start-up over the lobby world: the host's initialization and the splash are in the test's
// hands, the engine switches and the error display are recorded.
class StartupTest : public ::testing::Test,
                    public GameScripts::Installers::StartupScreens,
                    public Core::Installers::IEngineSettings {
protected:
    StartupTest() : lobby(-1, false) {}
    // The windows go before the session the controller owns, as in the app.
    ~StartupTest() override {
        // Members are destroyed in reverse, so the controller would go before lobby and its
        // canvas. The windows are therefore cleared here, while the controller still lives, and
        // the tweens end first because they may still move nodes on that canvas.
        lobby.tweens.KillAll();
        lobby.canvas.Clear();
    }

    GameApplicationController& Start() {
        // The fixture is passed twice, once in each of its two roles. The host callback logs the
        // moment it is asked and returns a task that stays pending until a test completes or fails
        // the source.
        controller = std::make_unique<GameApplicationController>(
            lobby.sdk, *lobby.windows, lobby.relay,
            GameApplicationController::Services{
                *this, *this, lobby.world.services, lobby.random,
                [this]() -> Engine::Task<> {
                    log.push_back("host");
                    return host.GetTask();
                },
                [this](const std::string& message) { errors.push_back(message); }});
        controller->Initialize();
        return *controller;
    }

    int MainScreenEvents() const {
        int count = 0;
        for (const SentEvent& e : lobby.world.analytics.events) count += e.key == "main_screen";
        return count;
    }
    LobbyWindow* Lobby() const { return lobby.OpenWindowOf<LobbyWindow>(); }
    bool IsMapLobby(const LobbyWindow& window) const {
        return window.GetNode().Find("content/safeArea/Scroll") != nullptr;
    }

    // StartupScreens
    Engine::Task<> OpenSplashWindow(Core::Interfaces::IWindowsController& windows,
                                    Engine::Task<bool> remoteConfigInitTask) override {
        // The splash pointer is set before the wait, so a test can close the window by hand; until
        // then the sequence is held here. The configuration task is kept for inspection and does
        // not end this wait.
        log.push_back("splash");
        configTask = remoteConfigInitTask;
        splash = &windows.Open<SplashWindow>(std::make_shared<SplashStandInIntent>());
        co_await splash->CloseTask();
    }
    void OpenLobbyWindow(Core::Interfaces::IWindowsController& windows,
                         GameScripts::Game& game) override {
        log.push_back("lobby");
        windows.Open<LobbyWindow>(std::make_shared<GameScripts::UI::LobbyIntent>(game));
    }
    // IEngineSettings
    void SetTargetFrameRate(int framesPerSecond) override {
        // The suffix records whether the SDK was already initialized at the call. The expected log
        // thus shows the frame rate set before the initialization and multi-touch after it.
        log.push_back("fps " + std::to_string(framesPerSecond) +
                      (lobby.sdk.Initialized() ? ", store loading" : ""));
    }
    void SetMultiTouchEnabled(bool enabled) override {
        log.push_back(std::string("multi-touch ") + (enabled ? "on" : "off") +
                      (lobby.sdk.Initialized() ? ", store loading" : ""));
    }

    LobbyWorld lobby;
    Engine::TaskCompletionSource<> host;
    std::unique_ptr<GameApplicationController> controller;
    SplashWindow* splash = nullptr;
    std::optional<Engine::Task<bool>> configTask;
    std::vector<std::string> log;
    std::vector<std::string> errors;
};

TEST_F(StartupTest, RunsInOrderAndChoosesTheMainScreenOnceOnTheFirstStart) {
    lobby.world.store.DeleteKey("Lobby");
    Start();
    EXPECT_EQ(log, (std::vector<std::string>{"fps 60", "multi-touch on, store loading", "host"}));
    // Nothing is chosen or opened before the host is up.
    EXPECT_EQ(MainScreenEvents(), 0);
    EXPECT_FALSE(lobby.world.store.HasKey("Lobby"));
    // Three seconds outlast the 2 s load, so the missing splash shows that the sequence is waiting
    // for the host and not for the store.
    lobby.Seconds(3);
    EXPECT_EQ(splash, nullptr);

    // The waiting sequence resumes inside SetResult(), so the checks follow without a frame in
    // between; splash->Close() below works the same way.
    host.SetResult();
    EXPECT_EQ(log.back(), "splash");
    ASSERT_EQ(MainScreenEvents(), 1);
    const std::string type = lobby.world.analytics.events.front()["type"].Text();
    const int stored = lobby.world.store.GetInt("Lobby", -1);
    EXPECT_EQ(type, stored == 1 ? "map" : "default");
    ASSERT_TRUE(stored == 0 || stored == 1);
    ASSERT_TRUE(configTask.has_value());
    EXPECT_TRUE(configTask->IsCompleted());  // the 2 s load is done by now
    // The lobby waits for the splash, and the game session with it.
    lobby.Frames(10);
    EXPECT_EQ(Lobby(), nullptr);
    EXPECT_EQ(controller->Game(), nullptr);

    splash->Close();
    ASSERT_NE(controller->Game(), nullptr);
    ASSERT_NE(Lobby(), nullptr);
    EXPECT_EQ(IsMapLobby(*Lobby()), stored == 1);
    EXPECT_EQ(log.back(), "lobby");
    EXPECT_TRUE(controller->Sequence().IsCompletedSuccessfully());
    // The first-run keys are in the save.
    for (const char* key : {"Health", "Hints", "SoundsEnableed", "MusicEnableed", "VibroEnableed",
                            "DarkModeEnableed", "Lobby"}) {
        EXPECT_TRUE(lobby.world.store.HasKey(key)) << key;
    }
}

TEST_F(StartupTest, TheFirstStartChoiceDrawsBothLayoutsAndSaysWhichOneEachTime) {
    Start();
    int maps = 0;
    // Deleting the key makes each round a first start. Layout 1 is the map and 0 the default, so
    // the sum counts maps: an even draw gives about 20 in 40, and the accepted 6 to 34 leaves room
    // for chance.
    for (int i = 0; i < 40; ++i) {
        lobby.world.store.DeleteKey("Lobby");
        controller->RegisterMainScreen();
        const int stored = lobby.world.store.GetInt("Lobby", -1);
        maps += stored;
        EXPECT_EQ(lobby.world.analytics.events.back()["type"].Text(),
                  stored == 1 ? "map" : "default");
    }
    EXPECT_EQ(MainScreenEvents(), 40);
    EXPECT_GT(maps, 5);
    EXPECT_LT(maps, 35);
}

TEST_F(StartupTest, LaterStartsSendNothingAndRegisterTheStoredLayout) {
    struct Case {
        int stored;
        bool map;
    };
    // 7 is neither layout: it opens the standard lobby and, like the two valid values, sends no
    // main_screen event.
    for (Case c : {Case{1, true}, Case{0, false}, Case{7, false}}) {
        LobbyWorld fresh(-1);
        fresh.world.store.SetInt("Lobby", c.stored);
        GameApplicationController second(fresh.sdk, *fresh.windows, fresh.relay,
                                         GameApplicationController::Services{
                                             *this,
                                             *this,
                                             fresh.world.services,
                                             fresh.random,
                                             [this]() -> Engine::Task<> { return host.GetTask(); },
                                             {}});
        second.Initialize();
        fresh.Seconds(1);  // the host takes its time; the choice does not depend on it
        host.SetResult();
        // A completed source would let the next round run straight past its wait, so each round
        // gets a new one; the callback reads host when called and picks it up.
        host = {};
        splash->Close();
        LobbyWindow* opened = fresh.OpenWindowOf<LobbyWindow>();
        ASSERT_NE(opened, nullptr) << c.stored;
        EXPECT_EQ(IsMapLobby(*opened), c.map) << c.stored;
        for (const SentEvent& e : fresh.world.analytics.events) EXPECT_NE(e.key, "main_screen");
        splash = nullptr;
        fresh.tweens.KillAll();
        fresh.canvas.Clear();
    }
}

TEST_F(StartupTest, AFailedHostInitializationStopsBeforeTheSplash) {
    Start();
    // The exception is kept in the sequence's task instead of reaching the test, so the fault is
    // read from there.
    host.SetException(std::make_exception_ptr(std::runtime_error("no pipeline")));
    lobby.Frames(2);
    EXPECT_EQ(splash, nullptr);
    EXPECT_TRUE(controller->Sequence().IsFaulted());
    EXPECT_EQ(MainScreenEvents(), 0);
}

TEST_F(StartupTest, AnUnusableCatalogueIsShownAndNoLobbyOpens) {
    // Valid JSON with no level in it, written before Start() so that the load finds it.
    lobby.world.assets.Write("LevelsConfig.json", "[]");
    Start();
    host.SetResult();
    lobby.Seconds(2.1);  // the store has loaded
    splash->Close();
    EXPECT_EQ(controller->Game(), nullptr);
    EXPECT_EQ(Lobby(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("LevelsConfig"), std::string::npos) << errors[0];
}

}  // namespace
