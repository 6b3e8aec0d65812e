// The level preview scene in-process, on a canvas without a renderer: when the board appears,
// the hint button's rules, the low-time warning, and that the player's save is left alone.
// The preview plays on the game screen, so these also hold for the game screen in the app.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/scenes/PreviewLevelScene.h"
#include "engine/core/IAudioSource.h"
#include "engine/core/IHaptics.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/LiveController.h"
#include "game/installers/GameApplicationController.h"
#include "game/installers/MainScene.h"
#include "game/levels/Different.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/levels/MatchPair.h"
#include "game/levels/ZoomableImage.h"
#include "game/ui/hud/CountdownLabel.h"
#include "game/ui/windows/LobbyWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "shell/ui/WindowsController.h"
#include "tests/shell/SceneTestContext.h"

namespace App {
namespace {

namespace fs = std::filesystem;
using GameScripts::Levels::Level;

// Stands in for a sound output and keeps the names of the clips played, in order. Setting a clip
// records nothing, and neither does playing without one. IsPlaying reports false throughout, so
// code that asks sees no sound in progress.
class RecordingSource final : public Engine::IAudioSource {
public:
    void SetClip(std::shared_ptr<Engine::AudioClip> clip) override { _clip = std::move(clip); }
    const std::shared_ptr<Engine::AudioClip>& Clip() const override { return _clip; }
    void Play() override {
        if (_clip) played.push_back(_clip->Name());
    }
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    void SetLoop(bool) override {}
    void SetVolume(float) override {}

    std::vector<std::string> played;

private:
    std::shared_ptr<Engine::AudioClip> _clip;
};

// Keeps the patterns in the order they were asked for.
class RecordingHaptics final : public Engine::IHaptics {
public:
    void Play(Engine::HapticPattern pattern) override { played.push_back(pattern); }
    std::vector<Engine::HapticPattern> played;
};

constexpr const char* HintCount =
    "UiRoot/Windows/GameWindow/content/safeArea/useHintButton/hintsCountImage/hintsCount";
constexpr const char* Timer = "UiRoot/Windows/GameWindow/content/safeArea/timer";

class PreviewSceneTest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60;

    void SetUp() override {
        const fs::path assets = SPOTDIFF_ASSETS_DIR;
        if (!fs::exists(assets / "LevelsConfig.json")) {
            GTEST_SKIP() << "no level list in " << assets << " (build the assets first)";
        }
        resources = std::make_unique<Engine::Resources>(assets);
        world = std::make_unique<Core::Scenes::Testing::SceneTestContext>(*resources, effects,
                                                                          music, haptics);
        world->launch.previewLevel = 1;
        scene = &world->Run(std::make_unique<PreviewLevelScene>(PreviewLevelOptions{}));
    }

    void Frames(int count) { world->Frames(count, Dt); }
    void UntilBoard() {
        for (int i = 0; i < 200 && !scene->BoardShown(); ++i) Frames(1);
        ASSERT_NE(scene->Board(), nullptr);
        Frames(1);  // the board lays out
    }
    std::string Label(const char* path) {
        const Engine::UI::Node* node = world->canvas.Root().Find(path);
        return node ? node->GetComponent<Engine::UI::Text>()->GetText()
                    : "<no " + std::string(path) + ">";
    }
    void Key(std::string_view name) { world->keys.KeyPressed.Raise(name); }
    // A tap on the top picture's marker of difference `pair`, through the canvas's input.
    void TapDifference(std::size_t pair) {
        const auto& pairs = scene->Board()->DifferentPairs();
        ASSERT_LT(pair, pairs.size());
        const Engine::UI::Vector2 at =
            pairs[pair].First()->GetNode().Transform().WorldRect().Center();
        using Type = Engine::UI::PointerInput::Type;
        world->canvas.Events().Process({Type::Down, 0, at});
        world->canvas.Events().Process({Type::Up, 0, at});
    }

    // Members are destroyed in reverse order: the world goes first, while the resources, sources
    // and haptics handed to it are still alive.
    std::unique_ptr<Engine::Resources> resources;
    RecordingSource effects, music;
    RecordingHaptics haptics;
    std::unique_ptr<Core::Scenes::Testing::SceneTestContext> world;
    // Points at the scene most recently given to the world and has to be set again after each Run.
    PreviewLevelScene* scene = nullptr;
};

TEST_F(PreviewSceneTest, TheBoardAppearsOnlyOnceTheConfigStoreHasLoaded) {
    Frames(110);  // 1.83 s: the store's two seconds have not passed
    EXPECT_FALSE(scene->BoardShown());
    EXPECT_EQ(scene->CurrentLevel(), nullptr);
    // 125 frames make 2.08 s, just past the two seconds.
    Frames(15);
    ASSERT_TRUE(scene->BoardShown());
    ASSERT_NE(scene->CurrentLevel(), nullptr);
    EXPECT_EQ(scene->CurrentLevel()->State(), Level::LevelState::Started);
    EXPECT_EQ(scene->CurrentLevel()->LevelNumber(), 1);
}

TEST_F(PreviewSceneTest, HintKeyShowsAHintAndUsesOneUpThenAnEmptyStockRefillsWithoutAHint) {
    UntilBoard();
    const std::string before = Label(HintCount);
    EXPECT_EQ(before, "3");  // the shipped config's default hints

    Key("H");
    EXPECT_TRUE(scene->Board()->ActiveHint());
    EXPECT_EQ(Label(HintCount), "2");
    // The lower-case name reaches the same action, so what keeps the stock at 2 is the hint on
    // show.
    Key("h");  // a hint is showing: none is used
    EXPECT_EQ(Label(HintCount), "2");

    // Hints are hidden by hand, because a key pressed while one shows uses nothing. Two more
    // rounds take the stock from 2 to 0.
    scene->Board()->HideHint();
    Key("H");
    scene->Board()->HideHint();
    Key("H");
    scene->Board()->HideHint();
    EXPECT_EQ(Label(HintCount), "0");
    Key("H");  // empty: the stock is refilled, no hint is shown
    EXPECT_FALSE(scene->Board()->ActiveHint());
    EXPECT_EQ(Label(HintCount), "3");
}

TEST_F(PreviewSceneTest, TheCountdownShowsMinutesAndSecondsAndWarnsOnceAtTenSeconds) {
    UntilBoard();
    Level& level = *scene->CurrentLevel();
    char shown[16];
    int length = 0;
    // The text is taken by its reported length, so the comparison does not rely on a terminator in
    // the buffer.
    GameScripts::UI::HUD::CountdownLabel::Format(level.Timer(), shown, length);
    EXPECT_EQ(Label(Timer), std::string(shown, static_cast<std::size_t>(length)));
    const float start = level.Timer();
    // Run the clock down to just above ten seconds.
    Frames(static_cast<int>((start - 10.5f) / Dt));
    EXPECT_TRUE(effects.played.empty() || effects.played.back().find("Clock") == std::string::npos);
    // One second takes the clock from about 10.5 to 9.5, across the ten-second mark. The 60 frames
    // after that check that the warning does not repeat.
    Frames(60);
    ASSERT_FALSE(effects.played.empty());
    EXPECT_NE(effects.played.back().find("Clock"), std::string::npos);
    const std::size_t sounds = effects.played.size();
    Frames(60);
    EXPECT_EQ(effects.played.size(), sounds) << "the warning is given once";
    ASSERT_FALSE(haptics.played.empty());
    EXPECT_EQ(haptics.played.back(), Engine::HapticPattern::Warning);
}

TEST_F(PreviewSceneTest, PlayingTheLevelLeavesThePlayersSaveAlone) {
    // A value unlike the default of 3, so that both a write and a reset by the preview would show.
    world->store.SetInt("Hints", 7);
    UntilBoard();
    Key("H");
    Frames(40);
    // Ends the level as won, since a win is a moment at which progress could be saved.
    scene->CurrentLevel()->ShowSolution();
    Frames(40);
    EXPECT_EQ(scene->CurrentLevel()->State(), Level::LevelState::Won);
    EXPECT_EQ(world->store.GetInt("Hints", 0), 7);
    EXPECT_FALSE(world->store.HasKey("Level"));
    EXPECT_FALSE(world->store.HasKey("Current_Level"));
    EXPECT_FALSE(world->store.HasKey("SoundsEnableed"));
}

TEST_F(PreviewSceneTest, ALostLevelTakesNoFindsUntilItIsPlayedAgain) {
    UntilBoard();
    Level& level = *scene->CurrentLevel();
    TapDifference(0);
    ASSERT_EQ(level.DifferentCount(), 1) << "a find while playing counts";

    // The cast drops part of a frame, and the five extra frames carry the clock past zero.
    Frames(static_cast<int>(level.Timer() / Dt) + 5);
    ASSERT_EQ(level.State(), Level::LevelState::Lost);
    const auto& opened = scene->Windows()->OpenedWindows();
    ASSERT_FALSE(opened.empty());
    EXPECT_NE(dynamic_cast<GameScripts::UI::Windows::LoseWindow*>(opened.back()), nullptr);
    // With the first find these would make five and win the level, so the unchanged count and
    // state show that the loss holds.
    for (std::size_t pair = 1; pair < 5; ++pair) TapDifference(pair);
    Frames(40);
    EXPECT_EQ(level.DifferentCount(), 1);
    EXPECT_EQ(level.State(), Level::LevelState::Lost);
    EXPECT_EQ(scene->Session()->LiveController().Lives(), 4) << "the loss took one life";

    // R plays it again: a fresh scene whose board takes finds.
    Key("R");
    // The key only asks for a reload, which the context records. The test then carries it out by
    // tearing down the old scene and running a new one.
    ASSERT_EQ(world->reloads, (std::vector<std::string>{""}));
    world->scene->Teardown();
    scene = &world->Run(std::make_unique<PreviewLevelScene>(PreviewLevelOptions{}));
    UntilBoard();
    TapDifference(0);
    // Read through the new scene, as the level reference above belongs to the one torn down.
    EXPECT_EQ(scene->CurrentLevel()->DifferentCount(), 1);
    EXPECT_EQ(scene->CurrentLevel()->State(), Level::LevelState::Started);
}

TEST_F(PreviewSceneTest, TheSessionsPauseConditionsHoldTheCountdown) {
    UntilBoard();
    Level& level = *scene->CurrentLevel();
    const float start = level.Timer();
    // Lost focus and pause are separate conditions, and either one holds the clock. Lifting the
    // pause first shows that the missing focus is enough by itself.
    world->relay.OnApplicationFocus(false);
    world->relay.OnApplicationPause(true);
    Frames(60);
    EXPECT_FLOAT_EQ(level.Timer(), start);
    world->relay.OnApplicationPause(false);
    Frames(60);
    EXPECT_FLOAT_EQ(level.Timer(), start) << "still out of focus";
    world->relay.OnApplicationFocus(true);
    Frames(60);
    // Time runs again once both conditions are lifted.
    EXPECT_LT(level.Timer(), start);
}

TEST_F(PreviewSceneTest, ShowFramesOutlinesEveryFrameOfEachLevelStartedAndOnlyOfIt) {
    world->scene->Teardown();
    scene = &world->Run(std::make_unique<PreviewLevelScene>(PreviewLevelOptions{1, true}));
    // The outline layers on a picture's content that stay, and the frames in them.
    const auto layers = [](GameScripts::Levels::ZoomableImage& image) {
        std::vector<std::size_t> frames;
        const Engine::UI::Node& content = image.Content().GetNode();
        for (std::size_t i = 0; i < content.ChildCount(); ++i) {
            const Engine::UI::Node& child = content.Child(i);
            if (child.Name() == "FrameOutlines" && !child.DestroyPending()) {
                frames.push_back(child.ChildCount());
            }
        }
        return frames;
    };
    UntilBoard();
    for (int round = 0; round < 2; ++round) {
        const std::vector<std::size_t> expected{scene->CurrentLevel()->Frames().size()};
        EXPECT_EQ(layers(scene->Board()->TopImage()), expected) << "level " << round + 1;
        EXPECT_EQ(layers(scene->Board()->BottomImage()), expected) << "level " << round + 1;
        // The next level (the skip button's way) brings its own outlines instead.
        scene->Session()->SkipLevel();
        Frames(1);
        ASSERT_EQ(scene->CurrentLevel()->LevelNumber(), round + 2);
    }
}

// Every active node under `node` with its components' types, one line each, in tree order.
void Shape(const Engine::UI::Node& node, const std::string& path, std::vector<std::string>& out) {
    if (!node.ActiveSelf()) return;
    std::string line = path;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        line += std::string(" ") + typeid(node.ComponentAt(i)).name();
    }
    out.push_back(line);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Shape(node.Child(i), path + "/" + node.Child(i).Name(), out);
    }
}

TEST_F(PreviewSceneTest, ThePreviewIsTheMainSceneWithALevelChosen) {
    UntilBoard();
    // The game itself, on a save that has seen the help panel, from its start to level 1 by
    // the lobby's Play.
    Core::Scenes::Testing::SceneTestContext game(*resources, effects, music, haptics);
    game.store.SetInt("Tutorial", 1);
    auto& main = game.Run(std::make_unique<GameScripts::Installers::MainScene>());
    for (int i = 0; i < 300 && !main.Controller().Game(); ++i) game.Frames(1);
    game.Frames(30);
    auto* lobby =
        dynamic_cast<GameScripts::UI::LobbyWindow*>(main.Windows().OpenedWindows().back());
    ASSERT_NE(lobby, nullptr);
    Engine::Forget(lobby->OnPlayButtonClick(), "the lobby's play");
    game.Frames(2);
    ASSERT_NE(main.Screen(), nullptr);
    Frames(1);

    // The same window list, place by place: the two lobbies first, though the preview shows
    // neither.
    ASSERT_NE(scene->Main(), nullptr);
    EXPECT_EQ(scene->Windows()->TemplateTypes(), main.Windows().TemplateTypes());
    EXPECT_EQ(scene->Main()->ChosenLevel(), 1);
    // The same scene tree with the same components on the game screen, aside from the nodes
    // of the start-up windows the game has closed (the splash, the lobby).
    std::vector<std::string> previewShape, gameShape;
    Shape(world->canvas.Root(), world->canvas.Root().Name(), previewShape);
    Shape(game.canvas.Root(), game.canvas.Root().Name(), gameShape);
    std::erase_if(gameShape, [](const std::string& line) {
        return line.find("/LobbyWindow") != std::string::npos ||
               line.find("/SplashWindow") != std::string::npos;
    });
    EXPECT_EQ(previewShape, gameShape);
    // Each session on its own save.
    EXPECT_NE(&scene->Session()->Services().store, &world->store);
    EXPECT_EQ(&main.Controller().Game()->Services().store, &game.store);
    game.scene->Teardown();
    game.scene.reset();
}

}  // namespace
}  // namespace App
