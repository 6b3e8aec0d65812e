#include "game/installers/MainScene.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/Cheats.h"
#include "game/Game.h"
#include "game/installers/GameApplicationController.h"
#include "game/installers/GameScreenInstaller.h"
#include "game/levels/Level.h"
#include "game/ui/TextLines.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/LobbyWindow.h"
#include "game/ui/windows/SettingsIntent.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/SettingsWindowTemplate.h"
#include "game/ui/windows/SplashIntent.h"
#include "game/ui/windows/SplashWindow.h"
#include "game/ui/windows/SplashWindowTemplate.h"
#include "service_host/AppHost.h"
#include "shell/installers/ServiceHostStartup.h"
#include "shell/scenes/SceneContext.h"
#include "shell/sdk/RemoteConfig.h"
#include "shell/sdk/SDK.h"
#include "shell/ui/WindowTemplate.h"
#include "shell/ui/WindowsController.h"

namespace GameScripts::Installers {

using Engine::UI::Node;

MainScene::MainScene() = default;

MainScene::MainScene(int levelNumber) : _levelNumber(std::max(1, levelNumber)) {}

MainScene::~MainScene() = default;

void MainScene::Build(Core::Scenes::SceneContext& context) {
    _context = &context;
    _tweens = std::make_unique<Engine::UI::TweenRunner>();
    _tweens->Attach(context.frameLoop);
    _tweenScope = std::make_unique<Engine::UI::ScopedTweenRunner>(*_tweens);

    // The service host is process-wide: only the first build of the scene configures it.
    // The controller brings it up.
    Core::Installers::ConfigureServiceHost(context.resources.Root(), context.launch.logModules);

    // The config store's owner, created at once (its load starts in Initialize).
    _sdk = std::make_unique<Core::SDK::SDK>(context.resources);

    _audio =
        std::make_unique<Audio>(context.music, context.effects, context.resources, context.store);
    _audio->Awake();
    _audio->OnEnable();

    _services = std::make_unique<GameServices>(GameServices{
        context.store, context.resources, context.haptics, context.clock, context.scheduler,
        *Quorvel::Foundation::AppHost::Analytics(), context.fetchFile});

    // The window manager over its two roots, with the template list.
    Node& root = context.canvas.Root();
    root.SetName("MainScene");
    _uiRoot = &root.AddChild("UiRoot");
    _uiRoot->Transform().StretchToParent();
    _uiWindowRoot = &_uiRoot->AddChild("Windows");
    _uiWindowRoot->Transform().StretchToParent();
    _lobbyArt = UI::LobbyArt::Load(context.resources);
    _windowArt = UI::WindowArt::Load(context.resources);
    _lobbyServices = std::make_unique<UI::LobbyTemplateServices>(
        UI::LobbyTemplateServices{*this, context.random, context.store,
                                  [request = context.requestReload] { request(SceneName); }});
    std::function<void()> insteadOfLobby;
    if (_levelNumber > 0) insteadOfLobby = [this] { EndInsteadOfLobby(); };
    _gameScreens = std::make_unique<GameScreenInstaller>(
        context.resources, context.store, context.haptics,
        *Quorvel::Foundation::AppHost::Analytics(), std::move(insteadOfLobby));
    _windows = std::make_unique<Core::UI::WindowsController>(*_uiWindowRoot, *_uiRoot, Templates());

    _sceneEvents.On(context.keys.Back, this, &MainScene::OnBack);
    // A window's art and labels are readied as it opens, hidden parts included, at the sizes
    // it comes to rest at (a pop-up scaling in is drawn from them at every step), over a few
    // frames while it stays hidden, so that no frame pays for all of it.
    _sceneEvents.On(_windows->WindowOpening, this, &MainScene::ShowWhenReady);

    // The testers' commands, for as long as this scene lives.
    if (context.console != nullptr) {
        Cheats::Hooks hooks;
        hooks.store = &context.store;
        hooks.reloadActiveScene = [request = context.requestReload] { request(SceneName); };
        hooks.lobbyLives = [this]() -> LiveController* {
            for (Core::UI::WindowBase* window : _windows->OpenedWindows()) {
                if (auto* lobby = dynamic_cast<UI::LobbyWindow*>(window))
                    return &lobby->Game().LiveController();
            }
            return nullptr;
        };
        root.AddChild("Cheats").AddComponent<Cheats>(*context.console, std::move(hooks));
    }

    _controller = std::make_unique<GameApplicationController>(
        *_sdk, *_windows, context.eventsBroadcaster,
        GameApplicationController::Services{
            *this, *this, *_services, context.random,
            [] { return Quorvel::Foundation::AppHost::Initialize(); },
            [this](const std::string& message) { ShowStartupError(message); }});
    _controller->Initialize();
}

void MainScene::Update(float /*deltaTime*/) {
    // The relay's OnUpdate ticks the session; here only the chosen level's opening.
    LeaveOutUndecodableLevels();
    if (_levelWaiting && PicturesReady(*_levelWaiting)) {
        PlayChosenLevel(*std::exchange(_levelWaiting, nullptr));
    }
}

void MainScene::Teardown() {
    if (!_context) return;
    _sceneEvents.Clear();
    _levelWaiting = nullptr;
    // The windows go first: they follow the game session and the settings until they die.
    _tweens->KillAll();
    _context->canvas.Clear();
    _prefetching.Reset();
    _prefetchedGame = nullptr;
    _windows.reset();
    _gameScreens.reset();
    _controller.reset();
    _services.reset();
    _audio.reset();
    _sdk.reset();
    _tweenScope.reset();
    _tweens->Detach();
    _tweens.reset();
    _context = nullptr;
}

// The saved main screen is a position in this list, so nothing may be put in front of the two
// lobbies or between them.
std::vector<Core::UI::WindowTemplate> MainScene::Templates() {
    // These references name members, so the builders that capture them stay valid after this
    // method returns, for as long as the scene keeps _lobbyArt and _lobbyServices.
    const UI::LobbyArt& art = _lobbyArt;
    const UI::LobbyTemplateServices& lobby = *_lobbyServices;
    std::vector<Core::UI::WindowTemplate> templates;
    // Positions 0 and 1: the two main screens, of which start-up registers one.
    templates.push_back(Core::UI::WindowTemplate::Of<UI::LobbyWindow>(
        [&art, &lobby](Node& parent) -> UI::LobbyWindow& {
            return UI::BuildLobbyWindow(parent, art, lobby);
        }));
    templates.push_back(Core::UI::WindowTemplate::Of<UI::LobbyWindow>(
        [&art, &lobby](Node& parent) -> UI::LobbyWindow& {
            return UI::BuildMapLobbyWindow(parent, art, lobby);
        }));
    _gameScreens->AddTemplates(templates);
    templates.push_back(UI::Windows::SplashWindowTemplate(_windowArt, _context->store));
    templates.push_back(UI::Windows::SettingsWindowTemplate(_windowArt));
    return templates;
}

void MainScene::ShowStartupError(const std::string& message) {
    Node& panel = _uiRoot->AddChild("StartupError");
    panel.Transform().StretchToParent();
    const std::vector<std::string> lines = UI::WrapLines(message, 40);
    constexpr float LineHeight = 64;
    // The two extra rows are the title and a gap below it. Three lines give 64 * 5 / 2 = 160: the
    // title sits at 160 and the lines at 32, -32 and -96.
    const float top = LineHeight * static_cast<float>(lines.size() + 2) / 2;
    auto addLine = [&panel](const std::string& text, float y, float size) {
        Node& line = panel.AddChild("Line");
        auto& t = line.Transform();
        t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // A body line is 44 * 1.4 = 61.6 high, which fits within the 64 step between rows.
        t.SetSizeDelta({1000, size * 1.4f});
        t.SetAnchoredPosition({0, y});
        auto& label = line.AddComponent<Engine::UI::Text>(text);
        label.SetFontSize(size);
        label.SetColor({0.17f, 0.18f, 0.26f, 1});
    };
    addLine("Nothing to play", top, 64);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        addLine(lines[i], top - LineHeight * static_cast<float>(i + 2), 44);
    }
    _context->canvas.SetBackgroundColor(UI::ModeColors::StockLight);
}

// The windows get the key first; the app quits when none of them has handled it.
void MainScene::OnBack() {
    if (!_windows->HandleBackKey()) Quit();
}

Engine::Task<bool> MainScene::OpenNoLiveWindow(Core::Interfaces::IWindowsController& windows,
                                               GameScripts::Game& game) {
    return GameScreenInstaller::OpenNoLiveWindow(windows, game);
}

void MainScene::OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                                   GameScripts::Game& game) {
    windows.Open<UI::Windows::SettingsWindow>(
        std::make_shared<UI::Windows::SettingsIntent>(game.Settings(), game));
}

void MainScene::Quit() {
    if (_context) _context->requestQuit();
}

Engine::Task<> MainScene::OpenSplashWindow(Core::Interfaces::IWindowsController& windows,
                                           Engine::Task<bool> remoteConfigInitTask) {
    if (_levelNumber > 0) {
        // A chosen level shows nothing until its screen opens.
        co_await remoteConfigInitTask;
        co_return;
    }
    auto& splash = windows.Open<UI::Windows::SplashWindow>(
        std::make_shared<UI::Windows::SplashIntent>(std::move(remoteConfigInitTask)));
    // The splash waits for the config store anyway: the art and labels built so far are
    // readied now, the hidden ones too, and the rest of the interface art goes to the worker.
    PrepareScreen();
    PrefetchInterfaceArt();
    co_await splash.CloseTask();
}

void MainScene::OpenLobbyWindow(Core::Interfaces::IWindowsController& windows,
                                GameScripts::Game& game) {
    if (_levelNumber > 0) {
        ChooseLevel(game);
        return;
    }
    PrefetchLevels(game);
    windows.Open<UI::LobbyWindow>(std::make_shared<UI::LobbyIntent>(game));
    // The game screen is built behind the lobby and readied over the lobby's frames, so that
    // Play opens it without composing its art in the tap's frame.
    _windows->BuildAhead<UI::Windows::GameWindow>();
    if (_context && _context->prepareScreenAhead) _context->prepareScreenAhead({});
}

void MainScene::ChooseLevel(GameScripts::Game& game) {
    const int catalogueSize = static_cast<int>(game.Configurations().LevelConfigs().size());
    if (_levelNumber > catalogueSize) {
        Engine::Log::Warning(
            "Level choice: the catalogue has {} levels; level {} is level {} again, as the game "
            "would play it",
            catalogueSize, _levelNumber, (_levelNumber - 1) % catalogueSize + 1);
    }
    game.PlayerPreferences().SetCurrentLevel(_levelNumber - 1);
    // The art of the windows that open over the board later (the win window's trophy, the
    // lose window's hourglass) is decoded now, while nothing is shown yet.
    if (_context->preparePictures) _context->preparePictures(_gameScreens->ArtPictures());
    for (const auto& picture : game.PicturesOfLevel(_levelNumber - 1)) {
        if (!picture) {
            Engine::Log::Error(
                "Level choice: level {} has a picture missing; the board shows it blank",
                _levelNumber);
        }
    }
    // Decoded on the worker and uploaded in bands over the next frames; the screen opens once
    // both are in, so that no frame shows the board without them or waits for them.
    PrefetchLevels(game);
    _levelWaiting = &game;
}

bool MainScene::PicturesReady(GameScripts::Game& game) const {
    // Pictures that cannot be fetched never get ready: the screen opens and says so.
    if (!_context->pictureReady || _currentPicturesMissing) return true;
    for (const auto& picture : game.PicturesOfLevel(game.PlayerPreferences().CurrentLevel())) {
        if (picture && !_context->pictureReady(*picture)) return false;
    }
    return true;
}

void MainScene::LeaveOutUndecodableLevels() {
    if (!_context->pictureFault || !_prefetchedGame) return;
    GameScripts::Game& game = *_prefetchedGame;
    // The level in play and the one about to be: their pictures were handed to the renderer
    // (prefetched or drawn), which says when one cannot be decoded. The catalogue never
    // decodes at start-up, so this is where such a level is found.
    bool leftOut = false;
    auto check = [&](const std::shared_ptr<Engine::Picture>& picture) {
        if (!picture) return;
        const std::optional<std::string> fault = _context->pictureFault(*picture);
        if (!fault) return;
        leftOut |= game.LevelCannotBePlayed(
            *picture,
            fmt::format("has a picture that cannot be decoded, {} ({})", picture->Name(), *fault),
            std::string(UnplayablePictureText));
    };
    if (const auto& level = game.Level()) {
        check(level->BottomImage());
        check(level->TopImage());
    }
    const int current = game.PlayerPreferences().CurrentLevel();
    for (const auto& picture : game.PicturesOfLevel(current)) check(picture);
    if (!leftOut) return;
    if (!game.AnyLevelPlayable()) {
        // Every level has been left out: nothing is offered that cannot be played.
        _prefetchedGame = nullptr;
        _levelWaiting = nullptr;
        const std::vector<Core::UI::WindowBase*> open = _windows->OpenedWindows();
        for (Core::UI::WindowBase* window : open) window->Close();
        ShowStartupError(
            "No level is left whose pictures can be shown; check the Images folder of the game's "
            "assets.");
        return;
    }
    // The place in the catalogue holds another level now: its pictures are wanted next.
    PrefetchLevel(current);
}

void MainScene::PlayChosenLevel(GameScripts::Game& game) {
    // As the lobby's Play opens it.
    // Shown once readied, the level's content included (ShowWhenReady).
    UI::Windows::GameWindow::OpenOn(*_windows, game);
    const Levels::Level& level = *game.Level();
    Engine::Log::Info("Level {} ('{}') started with {:.0f} s on the clock", level.LevelNumber(),
                      level.LevelId(), level.Timer());
}

void MainScene::EndInsteadOfLobby() {
    Engine::Log::Info("Back to the lobby: a chosen level's session ends here");
    Quit();
}

UI::Windows::GameWindow* MainScene::Screen() const {
    if (!_windows) return nullptr;
    for (Core::UI::WindowBase* window : _windows->OpenedWindows()) {
        if (auto* screen = dynamic_cast<UI::Windows::GameWindow*>(window)) return screen;
    }
    return nullptr;
}

void MainScene::ShowWhenReady(Core::UI::WindowBase& window) {
    if (!_context || !_context->prepareScreenAhead) {
        PrepareScreen();
        return;
    }
    Engine::UI::Node& node = window.GetNode();
    node.SetActive(false);
    _context->prepareScreenAhead([&node, life = node.LifeToken()] {
        if (!life.expired()) node.SetActive(true);
    });
}

void MainScene::PrepareScreen() {
    // A window's art, its sliced and tinted forms and its labels, hidden parts included, are
    // made as it is built rather than on their first show.
    if (_context && _context->prepareScreen) _context->prepareScreen();
}

void MainScene::PrefetchLevels(GameScripts::Game& game) {
    if (_prefetchedGame == &game) return;
    _prefetchedGame = &game;
    _prefetching = game.LevelStarted.Subscribe(this, &MainScene::OnLevelStarted);
    PrefetchLevel(game.PlayerPreferences().CurrentLevel());
}

void MainScene::PrefetchInterfaceArt() {
    // The windows' art was loaded with the scene; the splash and the lobby have seconds to
    // spare, so the lobby's, the game screen's and the pop-ups' art is decoded on the worker
    // now and uploaded over their frames, rather than in the frame that opens them. Level
    // pictures come per level.
    if (!_context || !_context->prefetchPicture) return;
    for (const std::shared_ptr<Engine::Picture>& picture : _context->resources.LoadedPictures()) {
        if (static_cast<long long>(picture->Width()) * picture->Height() <= InterfaceArtPixels) {
            _context->prefetchPicture(*picture);
        }
    }
}

void MainScene::PrefetchLevel(int levelIndex) {
    if (!_context || !_context->prefetchPicture || !_prefetchedGame) return;
    // Decoded once their files are there (a page fetches them first); the game drops the
    // answer when it ends first.
    GameScripts::Game* game = _prefetchedGame;
    game->PrefetchLevel(levelIndex, [this, game, levelIndex](bool here) {
        if (!_context || _prefetchedGame != game) return;
        if (!here) {
            if (levelIndex == game->PlayerPreferences().CurrentLevel()) {
                _currentPicturesMissing = true;
            }
            return;
        }
        for (const std::shared_ptr<Engine::Picture>& picture : game->PicturesOfLevel(levelIndex)) {
            if (picture) _context->prefetchPicture(*picture);
        }
    });
}

void MainScene::OnLevelStarted(GameScripts::Levels::Level&) {
    // A win moves on to the next level; a loss plays this one again, which is decoded already.
    const int current = _prefetchedGame->PlayerPreferences().CurrentLevel();
    // While level index 4 is being played, the pictures of index 5 are fetched. The largest int is
    // left out because adding 1 to it would overflow. _prefetchedGame is set whenever this runs,
    // as the handler is registered only while it points to a game.
    if (current < std::numeric_limits<int>::max()) PrefetchLevel(current + 1);
}

void MainScene::SetTargetFrameRate(int framesPerSecond) {
    // The app paces its frames at 60 per second already; this records the wish.
    _targetFrameRate = framesPerSecond;
    Engine::Log::Info("Start-up: {} frames per second", framesPerSecond);
}

void MainScene::SetMultiTouchEnabled(bool enabled) {
    // Every finger is its own pointer in the event system; nothing to switch.
    _multiTouch = enabled;
}

}  // namespace GameScripts::Installers
