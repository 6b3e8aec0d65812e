/*
 * Lets a test play the lobby as a user would: open it, tap a node, let frames pass and then read
 * what happened. LobbyWorld's constructor writes the config and levels, attaches the frame-driven
 * parts and fills the window manager; the session itself is made later, by the first call of
 * Game() or OpenLobby(), so saved values have to be in the store before that. Calls that leave the
 * lobby end in the overrides of LobbyScreens, which append to one shared `log`, and the opening of
 * the game screen is written there too, so a test can compare the whole sequence. The destructor
 * takes everything down in a fixed order.
 */
#pragma once

// A game session over a loaded config store, a canvas and a real window manager holding both
// lobby templates, the real game screen (its own ways out are recorded) and stand-ins for the
// other windows the lobby opens (no-lives prompt, settings), which record what opened them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/LobbyLayout.h"
#include "game/ui/windows/GameScreens.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/LobbyScreens.h"
#include "game/ui/windows/LobbyTemplates.h"
#include "game/ui/windows/LobbyWindow.h"
#include "game/ui/windows/ScreenTemplates.h"
#include "shell/sdk/SDK.h"
#include "shell/ui/WindowTemplate.h"
#include "shell/ui/WindowWithIntent.h"
#include "shell/ui/WindowsController.h"
#include "tests/game/GameTestSupport.h"

namespace GameScripts::Testing {

// What a stand-in window is opened with.
struct StandInIntent final : Core::UI::EmptyIntent {
    explicit StandInIntent(GameScripts::Game& game) : game(game) {}
    // A reference, so the session must outlive the intent. LobbyWorld releases its windows before
    // `game`.
    GameScripts::Game& game;
    bool reward = false;  // the no-lives prompt's outcome
};

// The game screen's own ways out, counted.
struct RecordedGameScreens final : UI::Windows::GameScreens {
    int lobbies = 0;
    // Counts the request and opens nothing, so after leaving the game screen a test finds no new
    // lobby among the windows.
    void OpenLobby(Core::Interfaces::IWindowsController&, GameScripts::Game&) override {
        ++lobbies;
    }
    Engine::Task<> OpenSettingsWindow(Core::Interfaces::IWindowsController&,
                                      GameScripts::Game&) override {
        // Finishes without opening a window, so a caller that awaits the task is not held up.
        co_return;
    }
    void OpenTutorial(Engine::UI::Node&, GameScripts::Game&) override {}
    void CloseTutorial() override {}
};

// Windows with nothing in them, named like the real ones (so their screen ids match); the
// test closes them by hand.
class NoLiveWindow final : public Core::UI::WindowWithIntent<StandInIntent> {
public:
    using WindowWithIntent::WindowWithIntent;
};
class SettingsWindow final : public Core::UI::WindowWithIntent<StandInIntent> {
public:
    using WindowWithIntent::WindowWithIntent;
};
// Carries no session, unlike StandInIntent, so this window can be opened without a Game.
struct SplashStandInIntent final : Core::UI::EmptyIntent {};
class SplashWindow final : public Core::UI::WindowWithIntent<SplashStandInIntent> {
public:
    using WindowWithIntent::WindowWithIntent;
};
using NoLiveWindowStandIn = NoLiveWindow;
using SettingsWindowStandIn = SettingsWindow;

template <class TWindow>
Core::UI::WindowTemplate StandInTemplate(const char* name) {
    // The lambda keeps the pointer, not a copy of the text, so `name` must live as long as the
    // template. The callers here pass string literals, which do.
    return Core::UI::WindowTemplate::Of<TWindow>([name](Engine::UI::Node& parent) -> TWindow& {
        Engine::UI::Node& root = parent.AddChild(name);
        root.Transform().StretchToParent();
        Engine::UI::Node& content = root.AddChild("content");
        auto& window = root.AddComponent<TWindow>();
        // The content node has to be handed over before the window is returned to the manager that
        // asked for it.
        window.SetContent(&content);
        return window;
    });
}

// Owns everything a lobby test needs and doubles as the LobbyScreens the lobby calls. The
// templates and `services` hold `this`, so the object must stay at one address for its whole life.
class LobbyWorld : public UI::LobbyScreens {
public:
    // `lobbyPosition` is the template start-up would register: 0 standard, 1 the map, -1
    // none (start-up registers it).
    // Unless `loadStore` is false, the config store is loaded before the test begins.
    explicit LobbyWorld(int lobbyPosition = GameScripts::LobbyLayout::Standard,
                        bool loadStore = true) {
        // The files must exist before the SDK is initialized below, since that is what reads the
        // config.
        world.assets.Write("RemoteConfig.json", StandardConfig);
        WritePlayableLevels(world.assets, 30);
        // A fixed time of day makes anything reckoned from the clock the same on each run.
        world.frames.clock.SetUtcNow(GameWorld::Noon());
        relay.Awake();
        relay.AttachTo(world.frames.loop);
        tweens.Attach(world.frames.loop);
        canvas.Attach(world.frames.loop);
        audio.Awake();
        audio.OnEnable();
        if (loadStore) {
            sdk.Initialize();
            // Simulated time, not real waiting: it gives the load the frames it needs to finish
            // before the test body starts.
            world.frames.driver.AdvanceSeconds(2.0);
        }

        Engine::UI::Node& root = canvas.Root();
        uiRoot = &root.AddChild("UiRoot");
        uiRoot->Transform().StretchToParent();
        Engine::UI::Node& windowRoot = uiRoot->AddChild("Windows");
        windowRoot.Transform().StretchToParent();
        // RegisterWindow picks by position in this list, so the standard lobby has to stay first
        // and the map second. New templates belong after these two.
        std::vector<Core::UI::WindowTemplate> templates;
        templates.push_back(Core::UI::WindowTemplate::Of<UI::LobbyWindow>(
            [this](Engine::UI::Node& parent) -> UI::LobbyWindow& {
                // `art` is read when the lobby is built, not when the template is added. A test
                // may therefore set its own pictures after making the world, as long as it does so
                // before the first OpenLobby.
                return UI::BuildLobbyWindow(parent, art, services);
            }));
        templates.push_back(Core::UI::WindowTemplate::Of<UI::LobbyWindow>(
            [this](Engine::UI::Node& parent) -> UI::LobbyWindow& {
                return UI::BuildMapLobbyWindow(parent, art, services);
            }));
        screenArt = UI::Windows::ScreenArt::Load(world.resources);
        for (auto& made : UI::Windows::ScreenWindowTemplates(screenArt, screenServices)) {
            templates.push_back(std::move(made));
        }
        templates.push_back(StandInTemplate<NoLiveWindowStandIn>("NoLiveWindow"));
        templates.push_back(StandInTemplate<SettingsWindowStandIn>("SettingsWindow"));
        templates.push_back(StandInTemplate<SplashWindow>("SplashWindow"));
        windows = std::make_unique<Core::UI::WindowsController>(
            windowRoot, *uiRoot, std::move(templates), &world.analytics);
        // A negative position registers neither lobby and leaves that choice to the code under
        // test.
        if (lobbyPosition >= 0) windows->RegisterWindow(lobbyPosition);
        // What the lobby leaves behind as the game screen starts opening.
        gameScreenOpenings.On(windows->WindowOpening, [this](Core::UI::WindowBase& window) {
            if (!dynamic_cast<UI::Windows::GameWindow*>(&window)) return;
            log.push_back("game screen");
            const bool lobbyOpen = OpenWindowOf<UI::LobbyWindow>() != nullptr;
            // Looks at the `game` pointer instead of calling Game(), so that observing an opening
            // never creates a session by itself.
            const auto level = game ? game->Level() : nullptr;
            log.push_back(std::string("lobby ") + (lobbyOpen ? "open" : "closed") + ", level " +
                          (level ? std::string(EnumMemberName(level->State())) : "none"));
        });
    }

    ~LobbyWorld() override {
        // Tweens stop first, so none is left to write to a node that Clear destroys. The nodes go
        // next, while the manager and the session they refer to still exist. Canvas and runner
        // leave the frame loop last; the loop is part of `world`, the first member declared, and
        // so is still alive.
        tweens.KillAll();
        canvas.Clear();
        windows.reset();
        game.reset();
        canvas.Detach();
        tweens.Detach();
    }

    // The session, made on first use (set up the save before).
    GameScripts::Game& Game() {
        if (!game) {
            auto made = GameScripts::Game::Create(sdk, relay, world.services);
            EXPECT_TRUE(made.Ok()) << made.ErrorMessage();
            game = std::move(made).Value();
        }
        return *game;
    }

    UI::LobbyWindow& OpenLobby() {
        // Goes through Game(), so the first call also creates the session. A lobby that was closed
        // and is opened again is the same window object, now with a new intent.
        return windows->Open<UI::LobbyWindow>(std::make_shared<UI::LobbyIntent>(Game()));
    }

    // A tap on the centre of `node`, as the player would make it.
    void Tap(const Engine::UI::Node& node) {
        // The centre is worked out from the node's current rectangle: x 100 and width 40 give 120.
        // Because the press goes through the canvas events and not straight to a button, a button
        // that is not interactable ignores it.
        const Engine::UI::Rect rect = node.Transform().WorldRect();
        const Engine::UI::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        using Type = Engine::UI::PointerInput::Type;
        canvas.Events().Process({Type::Down, 0, centre});
        // A frame passes after the press and another after the release, so two frames of game time
        // have gone by when Tap returns.
        world.frames.driver.Advance(1);
        canvas.Events().Process({Type::Up, 0, centre});
        world.frames.driver.Advance(1);
    }

    void Frames(int count) { world.frames.driver.Advance(count); }
    void Seconds(double seconds) { world.frames.driver.AdvanceSeconds(seconds); }

    template <class TWindow>
    TWindow* OpenWindowOf() const {
        for (Core::UI::WindowBase* window : windows->OpenedWindows()) {
            // Being in the manager's list is not enough: the window must also report itself open.
            // The first match wins, and null means that no such window is open.
            if (auto* typed = dynamic_cast<TWindow*>(window); typed && typed->IsOpened()) {
                return typed;
            }
        }
        return nullptr;
    }

    // LobbyScreens: the stand-ins, with a log of the calls.
    Engine::Task<bool> OpenNoLiveWindow(Core::Interfaces::IWindowsController& opener,
                                        GameScripts::Game& session) override {
        log.push_back("no lives");
        auto intent = std::make_shared<StandInIntent>(session);
        auto& window = opener.Open<NoLiveWindowStandIn>(intent);
        // The task stays suspended until the test closes the window. `reward` is read only after
        // that, so the test has to set it before calling Close(). The shared pointer keeps the
        // intent alive meanwhile.
        co_await window.CloseTask();
        co_return intent->reward;
    }
    void OpenSettingsWindow(Core::Interfaces::IWindowsController& opener,
                            GameScripts::Game& session) override {
        log.push_back("settings");
        // Returns at once, without waiting for the window to close.
        opener.Open<SettingsWindowStandIn>(std::make_shared<StandInIntent>(session));
    }
    void Quit() override { log.push_back("quit"); }

    // Stays first, because later members are built from its resources and store and must be
    // destroyed before it.
    GameWorld world;
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    Engine::UI::TweenRunner tweens;
    Engine::UI::ScopedTweenRunner tweenScope{tweens};
    Engine::UI::Canvas canvas;
    RecordingAudioSource music;
    RecordingAudioSource sound;
    GameScripts::Audio audio{music, sound, world.resources, world.store};
    Core::SDK::SDK sdk{world.resources};
    // The fixed seed repeats the same draws on each run.
    Engine::Random random{11};
    UI::LobbyArt art;  // no sprites: plain rectangles
    std::vector<std::string> restarts;
    UI::LobbyTemplateServices services{*this, random, world.store,
                                       [this] { restarts.push_back("Lobby"); }};
    Engine::UI::Node* uiRoot = nullptr;
    RecordedGameScreens gameScreens;
    UI::Windows::ScreenTemplateServices screenServices{gameScreens, world.store, world.haptics,
                                                       world.analytics};
    UI::Windows::ScreenArt screenArt;
    std::unique_ptr<Core::UI::WindowsController> windows;
    // Null until Game() is first called; tests that read it directly rely on a session having been
    // made.
    std::unique_ptr<GameScripts::Game> game;
    std::vector<std::string> log;
    Engine::Subscriptions gameScreenOpenings;
};

}  // namespace GameScripts::Testing
