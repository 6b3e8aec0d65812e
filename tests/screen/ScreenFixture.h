#pragma once

// The game screen and its windows on a real window manager and a real game session, over
// fakes for the lobby, the settings and the tutorial, on a 1080 x 1920 canvas at scale 1,
// driven by the manual frame clock and injected taps.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/ui/windows/GameScreens.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/ScreenTemplates.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/sdk/SDK.h"
#include "shell/ui/EmptyIntent.h"
#include "shell/ui/WindowWithIntent.h"
#include "shell/ui/WindowsController.h"
#include "tests/game/GameTestSupport.h"

namespace GameScripts::UI::Windows::Testing {

using Engine::UI::Vector2;
using GameScripts::Testing::GameWorld;
using GameScripts::Testing::RecordingAudioSource;
using Levels::Level;

// Stands at the two main-screen places of the template list; never opened.
class MainScreenStandIn final : public Core::UI::WindowWithIntent<Core::UI::EmptyIntent> {
public:
    using WindowWithIntent::WindowWithIntent;
};

// The lobby, the settings and the tutorial as the game screen sees them.
class FakeScreens final : public GameScreens {
public:
    int lobbiesOpened = 0;
    int settingsOpened = 0;
    int tutorialsOpened = 0;
    bool tutorialShowing = false;
    // Not owned; remembered so that CloseTutorial, which gets no argument, can unpause the level
    // of the same game.
    GameScripts::Game* tutorialGame = nullptr;
    // Completed by CloseSettings; while it is pending, the task from OpenSettingsWindow stays
    // suspended, which is how the settings count as open.
    std::unique_ptr<Engine::TaskCompletionSource<>> settings;

    // When set, the lobby is a real window (a stand-in) that a later flow could close.
    bool lobbyIsAWindow = false;

    void OpenLobby(Core::Interfaces::IWindowsController& windows, GameScripts::Game&) override {
        ++lobbiesOpened;
        if (lobbyIsAWindow) windows.Open<MainScreenStandIn>();
    }
    Engine::Task<> OpenSettingsWindow(Core::Interfaces::IWindowsController&,
                                      GameScripts::Game&) override {
        ++settingsOpened;
        settings = std::make_unique<Engine::TaskCompletionSource<>>();
        co_await settings->GetTask();
    }
    void CloseSettings() { settings->SetResult(); }
    // Like the real panel: pauses the level until dismissed.
    void OpenTutorial(Engine::UI::Node&, GameScripts::Game& game) override {
        ++tutorialsOpened;
        tutorialShowing = true;
        tutorialGame = &game;
        if (game.Level()) game.Level()->Pause();
    }
    void CloseTutorial() override {
        if (!tutorialShowing) return;
        tutorialShowing = false;
        if (tutorialGame->Level()) tutorialGame->Level()->Unpause();
    }
};

// Five frames well apart on a 1928 x 1066 picture.
inline const std::vector<std::array<int, 4>>& TestFrames() {
    // Each entry is x, y, width, height from the picture's top-left. WriteAssets repeats the same
    // numbers in the level list, so change both together or TopMarker will aim beside the
    // differences.
    static const std::vector<std::array<int, 4>> frames = {{100, 100, 200, 200},
                                                           {500, 301, 150, 150},
                                                           {900, 500, 200, 120},
                                                           {1300, 200, 180, 180},
                                                           {1600, 700, 200, 200}};
    return frames;
}

class ScreenTest : public ::testing::Test {
protected:
    // The board sits 420 units below the top and 250 above the bottom; at scale 1 its centre
    // is at screen y 875, and the pictures meet 15 units either side of it.
    static constexpr float PictureWidth = 1020;
    static constexpr float PictureHeight = 1020.0f * 1066 / 1928;
    static constexpr float Scale = PictureWidth / 1928;
    // Measured from the bottom of the screen: 1920 - 420 = 1500 is the board's top edge, 250 its
    // bottom edge and 875 the middle.
    static constexpr float TopPictureBottom = 875 + 15;

    // `config` is the tuning in RemoteConfig.json.
    explicit ScreenTest(const std::string& config = GameScripts::Testing::StandardConfig) {
        WriteAssets(config);
        world.frames.clock.SetUtcNow(GameWorld::Noon());
        world.store.SetInt(Audio::SoundKey, 1);
        relay.Awake();
        relay.AttachTo(world.frames.loop);
        tweens.Attach(world.frames.loop);
        canvas.Attach(world.frames.loop);
        audio.Awake();
        audio.OnEnable();
        sdk.Initialize();
        world.frames.driver.AdvanceSeconds(2.0);  // the config store loads

        windowRoot = &canvas.Root().AddChild("windows");
        windowRoot->Transform().StretchToParent();
        art = ScreenArt::Load(world.resources);
        std::vector<Core::UI::WindowTemplate> templates;
        for (int i = 0; i < 2; ++i) {
            templates.push_back(Core::UI::WindowTemplate::Of<MainScreenStandIn>(
                [](Engine::UI::Node& parent) -> MainScreenStandIn& {
                    return parent.AddChild("MainScreen").AddComponent<MainScreenStandIn>();
                }));
        }
        for (auto& t : ScreenWindowTemplates(art, services)) templates.push_back(std::move(t));
        windows = std::make_unique<Core::UI::WindowsController>(
            *windowRoot, canvas.Root(), std::move(templates), &world.analytics);
        auto made = GameScripts::Game::Create(sdk, relay, world.services);
        EXPECT_TRUE(made.Ok()) << made.ErrorMessage();
        game = std::move(made).Value();
    }

    // Takes things down by hand, because members would go in reverse order of declaration: the
    // game before the windows, the canvas later still. Open windows were handed *game through
    // their intent, so their nodes are cleared while the game and the controller still exist; the
    // game goes last.
    ~ScreenTest() override {
        canvas.Clear();
        windows.reset();
        game.reset();
    }

    void WriteAssets(const std::string& config) {
        world.assets.Write("RemoteConfig.json", config);
        std::string list = "[";
        for (int i = 1; i <= 6; ++i) {
            if (i > 1) list += ",";
            list += R"({"id": ")" + std::to_string(i) +
                    R"(", "frames": [[100,100,200,200],[500,301,150,150],[900,500,200,120],)"
                    R"([1300,200,180,180],[1600,700,200,200]]})";
            for (const char* half : {"_top.png", "_bottom.png"}) {
                world.assets.Write("Images/" + std::to_string(i) + half,
                                   GameScripts::Testing::PngHeader(1928, 1066));
            }
        }
        world.assets.Write("LevelsConfig.json", list + "]");
        for (const char* clip : {"Audio/Clock.wav", "Audio/GameWin.wav", "Audio/GameLose.wav",
                                 "Audio/SuccessTap.wav", "Audio/WrongTap.wav"}) {
            world.assets.Write(clip, "clip");
        }
    }

    // What the lobby does on play: the level, the screen, the start.
    GameWindow& Play() {
        // The level exists before the window opens, so the screen has something to show and
        // subscribe to. Starting comes after that, and the two frames explain a first reading just
        // under 90 s.
        game->CreateNewLevel();
        screen = &windows->Open<GameWindow>(std::make_shared<GameIntent>(*game));
        game->StartLevel();
        Frames(2);
        return *screen;
    }
    // Play, with the tutorial already seen.
    GameWindow& PlayPastTutorial() {
        world.store.SetInt(GameWindow::TutorialKey, 1);
        return Play();
    }

    void Frames(int count) { world.frames.driver.Advance(count); }
    void Seconds(double seconds) { world.frames.driver.AdvanceSeconds(seconds); }

    // Looked up on each call: a reference kept across a next level or a skip would still mean the
    // old one.
    Level& CurrentLevel() { return *game->Level(); }
    Levels::LevelView& Board() { return *screen->GetParts().levelView; }

    // Taps the centre of a node through the event system, as a finger would.
    void Tap(const Engine::UI::Node& node) {
        const Engine::UI::Rect rect = node.Transform().WorldRect();
        TapAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    void TapAt(Vector2 p) {
        // Press and release at one point with no frame between, so a tap's immediate effects can
        // be checked without moving the clock.
        canvas.Events().Process({Engine::UI::PointerInput::Type::Down, 0, p});
        canvas.Events().Process({Engine::UI::PointerInput::Type::Up, 0, p});
    }
    // The screen position of difference `i` on the top picture at rest.
    static Vector2 TopMarker(int i) {
        const auto& f = TestFrames()[static_cast<std::size_t>(i)];
        const float x = static_cast<float>(f[0]) + f[2] * 0.5f;
        const float y = static_cast<float>(f[1]) + f[3] * 0.5f;
        // The frame's centre is scaled and flipped, as picture y runs down and screen y up.
        // Difference 0 has its centre at (200, 200): x = 30 + 105.8 = 135.8, y = 890 + 564 - 105.8
        // = 1348.2.
        return {30 + x * Scale, TopPictureBottom + PictureHeight - y * Scale};
    }
    void FindDifference(int i) { TapAt(TopMarker(i)); }
    void FindAll() {
        for (int i = 0; i < 5; ++i) FindDifference(i);
    }
    // Runs the countdown out.
    void LoseByTime() {
        while (CurrentLevel().State() == Level::LevelState::Started) Seconds(1);
        // The loop ends on the step that leaves Started, so the level must be unpaused for time to
        // run out. One more frame follows before the caller looks.
        Frames(1);
    }

    // A named node of an open window (e.g. "CloseWindow", "panel/backButton").
    Engine::UI::Node& Find(const std::string& path) {
        Engine::UI::Node* node = windowRoot->Find(path);
        if (!node) node = FindDeep(*windowRoot, path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    static Engine::UI::Node* FindDeep(Engine::UI::Node& root, const std::string& name) {
        // Depth first, the root included, so with equal names the first in child order wins; null
        // when none matches.
        if (root.Name() == name) return &root;
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            if (Engine::UI::Node* found = FindDeep(root.Child(i), name)) return found;
        }
        return nullptr;
    }
    // A button `name` inside the window `window`.
    Engine::UI::Node& In(const std::string& window, const std::string& name) {
        // The search starts at the window because names such as backButton and closeButton occur
        // in more than one.
        Engine::UI::Node* root = windowRoot->Find(window);
        EXPECT_NE(root, nullptr) << window;
        Engine::UI::Node* node = root ? FindDeep(*root, name) : nullptr;
        EXPECT_NE(node, nullptr) << window << "/" << name;
        return *node;
    }

    template <class TWindow>
    bool IsOpen() const {
        for (Core::UI::WindowBase* w : windows->OpenedWindows()) {
            if (dynamic_cast<TWindow*>(w)) return true;
        }
        return false;
    }
    std::vector<std::string> ScreensOpened() const {
        std::vector<std::string> ids;
        for (const auto& e : world.analytics.events) {
            if (e.key == "open_screen") ids.push_back(e["screen_id"].Text());
        }
        return ids;
    }
    int Sent(const std::string& key) const {
        int n = 0;
        for (const auto& e : world.analytics.events) n += e.key == key;
        return n;
    }
    int Played(const std::string& clip) const {
        int n = 0;
        // A true comparison adds one. The logged name has no extension: the asset
        // Audio/GameWin.wav appears as "play Audio/GameWin".
        for (const std::string& line : effects.log) n += line == "play Audio/" + clip;
        return n;
    }
    // Debug lines that are exactly `text`.
    int LogLines(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.text == text;
        return n;
    }

    Engine::Log::Capture log;
    // Declared ahead of audio, sdk and services, which hold on to parts of it; members are built
    // in this order and destroyed in reverse.
    GameWorld world;
    RecordingAudioSource music;
    RecordingAudioSource effects;
    Audio audio{music, effects, world.resources, world.store};
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    Core::SDK::SDK sdk{world.resources};
    Engine::UI::TweenRunner tweens;
    Engine::UI::ScopedTweenRunner tweenScope{tweens};
    Engine::UI::Canvas canvas;
    FakeScreens screens;
    ScreenTemplateServices services{screens, world.store, world.haptics, world.analytics};
    ScreenArt art;
    // Owned by the canvas, whose Clear() in the destructor ends it.
    Engine::UI::Node* windowRoot = nullptr;
    std::unique_ptr<Core::UI::WindowsController> windows;
    std::unique_ptr<GameScripts::Game> game;
    // Null until Play, then the window Play opened last; not owned.
    GameWindow* screen = nullptr;
};

}  // namespace GameScripts::UI::Windows::Testing
