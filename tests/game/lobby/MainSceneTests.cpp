#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/Game.h"
#include "game/LobbyLayout.h"
#include "game/installers/GameApplicationController.h"
#include "game/installers/MainScene.h"
#include "game/ui/windows/LobbyWindow.h"
#include "service_host/AppHost.h"
#include "shell/ui/WindowBase.h"
#include "shell/ui/WindowsController.h"
#include "tests/game/GameTestSupport.h"
#include "tests/shell/SceneTestContext.h"

namespace {

namespace fs = std::filesystem;
using GameScripts::Installers::MainScene;
using GameScripts::UI::LobbyWindow;

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path assets = SPOTDIFF_ASSETS_DIR;
        if (!fs::exists(assets / "LevelsConfig.json")) {
            GTEST_SKIP() << "no level list in " << assets << " (build the assets first)";
        }
        resources = std::make_unique<Engine::Resources>(assets);
        world = std::make_unique<Core::Scenes::Testing::SceneTestContext>(*resources, effects,
                                                                          music, haptics);
    }

    MainScene& Start() { return world->Run(std::make_unique<MainScene>()); }
    // What a reload does: the old scene goes with everything it built, a new one is built.
    MainScene& Reload() {
        world->scene->Teardown();
        world->canvas.Clear();
        world->scene.reset();
        return Start();
    }
    // The screen ids of the open windows, in the order they opened.
    std::vector<std::string> Open(const MainScene& scene) const {
        std::vector<std::string> ids;
        for (const Core::UI::WindowBase* window : scene.Windows().OpenedWindows()) {
            if (window->IsOpened()) ids.push_back(window->GetNode().Name());
        }
        return ids;
    }

    std::unique_ptr<Engine::Resources> resources;
    GameScripts::Testing::RecordingAudioSource effects, music;
    GameScripts::Testing::RecordingHaptics haptics;
    std::unique_ptr<Core::Scenes::Testing::SceneTestContext> world;
};

TEST_F(MainSceneTest, StartsUpToTheLobbyAndTheBackKeyThereQuits) {
    MainScene& scene = Start();
    EXPECT_EQ(scene.TargetFrameRate(), 60);
    EXPECT_TRUE(scene.MultiTouchEnabled());
    world->Frames(10);
    EXPECT_EQ(Open(scene), (std::vector<std::string>{"SplashWindow"}));
    EXPECT_EQ(scene.Controller().Game(), nullptr);
    world->Frames(150);  // the store's 2 s load: the splash closes, the lobby opens
    EXPECT_EQ(Open(scene), (std::vector<std::string>{"LobbyWindow"}));
    ASSERT_NE(scene.Controller().Game(), nullptr);
    EXPECT_TRUE(world->store.HasKey("Lobby"));

    world->keys.Back.Raise();
    EXPECT_EQ(world->quits, 1);
}

TEST_F(MainSceneTest, AReloadRebuildsTheScenesObjectsWhileTheHostStays) {
    world->store.SetInt("Lobby", GameScripts::LobbyLayout::Standard);
    MainScene* scene = &Start();
    world->Frames(160);
    const GameScripts::Game* first = scene->Controller().Game();
    ASSERT_NE(first, nullptr);
    const auto hostState = Quorvel::Foundation::AppHost::State();

    scene = &Reload();
    world->Frames(10);
    EXPECT_EQ(scene->Controller().Game(), nullptr);  // a fresh config load, a fresh session
    EXPECT_EQ(Open(*scene), (std::vector<std::string>{"SplashWindow"}));
    world->Frames(150);
    EXPECT_NE(scene->Controller().Game(), nullptr);
    EXPECT_EQ(Open(*scene), (std::vector<std::string>{"LobbyWindow"}));
    EXPECT_EQ(Quorvel::Foundation::AppHost::State(), hostState);
    EXPECT_EQ(world->store.GetInt("Lobby", -1), GameScripts::LobbyLayout::Standard);
}

TEST_F(MainSceneTest, TheMapLobbyPastLevelTwentyFiveHandsOverAndAsksForTheSceneAgain) {
    world->store.SetInt("Lobby", GameScripts::LobbyLayout::Map);
    world->store.SetInt("Level", 25);
    Start();
    world->Frames(160);
    EXPECT_EQ(world->store.GetInt("Lobby", -1), GameScripts::LobbyLayout::Standard);
    EXPECT_EQ(world->reloads, (std::vector<std::string>{"Lobby"}));
}

}  // namespace
