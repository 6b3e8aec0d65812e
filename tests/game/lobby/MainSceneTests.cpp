/*
 * Runs the real MainScene frame by frame inside a scene test context and checks which windows are
 * open at each stage. Values such as Lobby and Level go into world->store before Start(), because
 * the scene uses them on its way to the lobby; world->Frames() then moves time on. Results are
 * read from the open windows, the store, and the quits and reloads the context records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/LobbyLayout.h"
#include "game/installers/GameApplicationController.h"
#include "game/installers/MainScene.h"
#include "game/ui/windows/GameWindow.h"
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
        // The skip returns from SetUp() before world exists, and gtest then leaves the test body
        // out, so Start() never runs on a null world.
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
        // Teardown() needs the living scene, and the canvas is emptied before the scene object is
        // destroyed, so the windows go before the session they show. A reference from an earlier
        // Start() dangles after the reset.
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
    // Still inside the load: the splash is alone and no session exists. With the 150 below this
    // makes 160 frames, the count the other tests run in one go.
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
    // A pointer, because Reload() destroys the first scene and the variable has to move on to the
    // new one.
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
    // The stored level counts from zero, so 25 is level 26, the first one past the map's 25 slots.
    world->store.SetInt("Level", 25);
    Start();
    world->Frames(160);
    EXPECT_EQ(world->store.GetInt("Lobby", -1), GameScripts::LobbyLayout::Standard);
    EXPECT_EQ(world->reloads, (std::vector<std::string>{"Lobby"}));
}

// The renderer says which pictures it could not decode; the scene leaves their levels out,
// quietly while they are only about to be played, and with the game screen's notice (no life
// taken) when one is in play.
TEST_F(MainSceneTest, LevelsWhosePicturesTheRendererCannotDecodeAreLeftOut) {
    std::set<std::string> damaged;
    // The set is captured by reference, so a name inserted later makes that picture fail from the
    // next check on, with no new callback.
    world->context.pictureFault =
        [&damaged](const Engine::Picture& picture) -> std::optional<std::string> {
        if (damaged.contains(picture.Name())) return "bad data";
        return std::nullopt;
    };
    world->store.SetInt("Lobby", GameScripts::LobbyLayout::Standard);
    world->store.SetInt("Tutorial", 1);
    MainScene& scene = Start();
    world->Frames(160);
    ASSERT_EQ(Open(scene), (std::vector<std::string>{"LobbyWindow"}));
    GameScripts::Game& game = *scene.Controller().Game();
    // Copied as a string, since index 0 gives another level's pictures once this level is left
    // out.
    const std::string first = game.PicturesOfLevel(0)[1]->Name();

    // Capturing starts here, so the counts below cover the skips this test causes: one now, two at
    // the end.
    Engine::Log::Capture log;
    damaged.insert(first);
    world->Frames(3);
    EXPECT_EQ(log.Count("it is skipped"), 1u);
    EXPECT_TRUE(log.Contains("has a picture that cannot be decoded, " + first + " (bad data)"));
    EXPECT_NE(game.PicturesOfLevel(0)[1]->Name(), first);

    // Play opens the level that took its place; then its own picture fails in play.
    auto* lobby = dynamic_cast<LobbyWindow*>(scene.Windows().OpenedWindows().back());
    ASSERT_NE(lobby, nullptr);
    lobby->OpenGameWindow();
    world->Frames(30);
    // Looks the screen up anew at each call, so no pointer is kept while frames run; null when no
    // game screen is listed.
    auto screen = [&scene]() -> GameScripts::UI::Windows::GameWindow* {
        for (Core::UI::WindowBase* window : scene.Windows().OpenedWindows()) {
            if (auto* s = dynamic_cast<GameScripts::UI::Windows::GameWindow*>(window)) return s;
        }
        return nullptr;
    };
    ASSERT_NE(screen(), nullptr);
    const std::string second = game.Level()->LevelId();
    ASSERT_EQ(game.Level()->State(), GameScripts::Levels::Level::LevelState::Started);
    const int lives = game.LiveController().Lives();
    // This level is in play, so its failure brings up the notice: the panel shows within two
    // frames, and after 160 more it is hidden and a level with another id has started.
    damaged.insert(game.Level()->BottomImage()->Name());
    world->Frames(2);
    EXPECT_TRUE(screen()->GetParts().levelNoticePanel->ActiveInHierarchy());
    EXPECT_EQ(screen()->GetParts().levelNotice->GetText(), MainScene::UnplayablePictureText);
    world->Frames(160);
    EXPECT_EQ(game.Level()->State(), GameScripts::Levels::Level::LevelState::Started);
    EXPECT_NE(game.Level()->LevelId(), second);
    EXPECT_FALSE(screen()->GetParts().levelNoticePanel->ActiveInHierarchy());
    EXPECT_EQ(game.LiveController().Lives(), lives);
    EXPECT_EQ(log.Count("it is skipped"), 2u);
}

TEST_F(MainSceneTest, WhenNoLevelsPicturesCanBeDecodedTheScreenSaysThereIsNothingToPlay) {
    world->context.pictureFault = [](const Engine::Picture&) -> std::optional<std::string> {
        return "bad data";
    };
    world->store.SetInt("Lobby", GameScripts::LobbyLayout::Standard);
    MainScene& scene = Start();
    // Each level is left out as its pictures fail, the next one's asked for, until none is
    // left: then no window stays open to offer one.
    world->Frames(160);
    // How long this takes depends on how many levels there are to drop, so the loop stops as soon
    // as nothing is open. After 130 frames it gives up and the next check fails.
    for (int i = 0; i < 130 && !Open(scene).empty(); ++i) world->Frames(1);
    EXPECT_TRUE(Open(scene).empty());
    EXPECT_FALSE(scene.Controller().Game()->AnyLevelPlayable());
    // With the windows closed, the message is a node on the canvas with its text in the first
    // child; the child count is asserted before Child(0) is taken.
    const Engine::UI::Node* panel = world->canvas.Root().Find("UiRoot/StartupError");
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->ChildCount(), 0u);
    EXPECT_EQ(panel->Child(0).GetComponent<Engine::UI::Text>()->GetText(), "Nothing to play");
    world->Frames(10);  // and stays so
}

}  // namespace
