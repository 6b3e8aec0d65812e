#include "app/scenes/PreviewLevelScene.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

#include "app/SceneRegistry.h"
#include "app/scenes/FrameOutlines.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/GamePreferences.h"
#include "game/GameServices.h"
#include "game/PlayerPreferences.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "game/ui/TextLines.h"
#include "game/ui/windows/GameIntent.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/SettingsIntent.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/SettingsWindowTemplate.h"
#include "service_host/AppHost.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/installers/ServiceHostStartup.h"
#include "shell/scenes/SceneContext.h"
#include "shell/sdk/RemoteConfig.h"
#include "shell/sdk/SDK.h"
#include "shell/ui/EmptyIntent.h"
#include "shell/ui/WindowWithIntent.h"
#include "shell/ui/WindowsController.h"

namespace App {

namespace {

using GameScripts::Audio;
using GameScripts::GamePreferences;
using GameScripts::Levels::Level;
using GameScripts::UI::Windows::GameWindow;

// Holds the two main-screen places of the window manager's list: the preview has no lobby.
class NoMainScreen final : public Core::UI::WindowWithIntent<Core::UI::EmptyIntent> {
public:
    using WindowWithIntent::WindowWithIntent;
};

// Whether a key name (SDL's, e.g. "H") is `letter`, in either case.
bool IsKey(std::string_view key, char letter) {
    return key.size() == 1 && (key[0] == letter || key[0] == letter - 'a' + 'A');
}

}  // namespace

PreviewLevelScene::PreviewLevelScene(PreviewLevelOptions options) : _options(options) {}

PreviewLevelScene::~PreviewLevelScene() = default;

GameScripts::Levels::LevelView* PreviewLevelScene::Board() const {
    return _screen ? _screen->GetParts().levelView : nullptr;
}

Level* PreviewLevelScene::CurrentLevel() const {
    return _game ? _game->Level().get() : nullptr;
}

void PreviewLevelScene::Build(Core::Scenes::SceneContext& context) {
    _context = &context;
    // Asked for by name (--scene preview-level) without a level: the first one.
    if (_options.levelNumber <= 0) _options.levelNumber = std::max(1, context.launch.previewLevel);
    _tweens = std::make_unique<Engine::UI::TweenRunner>();
    _tweens->Attach(context.frameLoop);
    _tweenScope = std::make_unique<Engine::UI::ScopedTweenRunner>(*_tweens);

    // The preview's save: the player's on/off settings, nothing of their progress.
    for (std::string_view key :
         {GamePreferences::SOUNDS_ENABLED_KEY, GamePreferences::MUSIC_ENABLED_KEY,
          GamePreferences::VIBRO_ENABLED_KEY, GamePreferences::DARK_MODE_ENABLED_KEY}) {
        if (context.store.HasKey(key)) _store.SetInt(key, context.store.GetInt(key, 0));
    }
    _store.SetInt(GameWindow::TutorialKey, 1);
    // The first-run defaults where the player has saved nothing. The sound player, made next,
    // reads them as it starts.
    const GamePreferences preferences(_store);
    Core::Installers::StartServiceHost(context.resources.Root(), context.launch.logModules);
    _sdk = std::make_unique<Core::SDK::SDK>(context.resources);
    _sdk->Initialize();

    _audio = std::make_unique<Audio>(context.music, context.effects, context.resources, _store);
    _audio->Awake();
    _audio->OnEnable();

    Quorvel::Foundation::Analytics::IAnalytics& analytics =
        *Quorvel::Foundation::AppHost::Analytics();
    _services = std::make_unique<GameScripts::GameServices>(GameScripts::GameServices{
        _store, context.resources, context.haptics, context.clock, context.scheduler, analytics});

    Engine::UI::Node& root = context.canvas.Root();
    root.SetName("PreviewLevel");
    context.canvas.SetBackgroundColor(GameScripts::UI::ModeColors::StockLight);
    Engine::UI::Node& windows = root.AddChild("Windows");
    windows.Transform().StretchToParent();
    _windowArt = GameScripts::UI::WindowArt::Load(context.resources);
    _art = GameScripts::UI::Windows::ScreenArt::Load(context.resources);
    _screenServices = std::make_unique<GameScripts::UI::Windows::ScreenTemplateServices>(
        GameScripts::UI::Windows::ScreenTemplateServices{*this, _store, context.haptics,
                                                         analytics});
    std::vector<Core::UI::WindowTemplate> templates;
    for (int i = 0; i < 2; ++i) {
        templates.push_back(Core::UI::WindowTemplate::Of<NoMainScreen>(
            [](Engine::UI::Node& parent) -> NoMainScreen& {
                return parent.AddChild("NoMainScreen").AddComponent<NoMainScreen>();
            }));
    }
    for (auto& made : GameScripts::UI::Windows::ScreenWindowTemplates(_art, *_screenServices)) {
        templates.push_back(std::move(made));
    }
    templates.push_back(GameScripts::UI::Windows::SettingsWindowTemplate(_windowArt));
    _windows = std::make_unique<Core::UI::WindowsController>(windows, root, std::move(templates),
                                                             &analytics);

    _sceneEvents.On(context.keys.KeyPressed, this, &PreviewLevelScene::OnKey);
    _sceneEvents.On(context.keys.Back, this, &PreviewLevelScene::OnBack);
    Engine::Log::Info("Preview of level {}: waiting for the config store", _options.levelNumber);
}

void PreviewLevelScene::Update(float /*deltaTime*/) {
    // The session ticks the level from the relay's OnUpdate, under its pause conditions.
    // The session starts in the frame the config is in; the screen opens once the level's
    // pictures are decoded and uploaded, over the frames between; it is built and readied in
    // a frame of its own and shows from the next one.
    if (_revealNextFrame) {
        _revealNextFrame = false;
        if (_screen) _screen->GetNode().SetActive(true);
    }
    if (_boardShown || !_sdk || !_sdk->RemoteConfig().Initialized()) return;
    if (!_game) {
        StartSession();
    } else if (PicturesReady()) {
        ShowBoard();
    }
}

bool PreviewLevelScene::PicturesReady() const {
    if (!_context->pictureReady) return true;
    const Level& level = *_game->Level();
    for (const auto& picture : {level.TopImage(), level.BottomImage()}) {
        if (picture && !_context->pictureReady(*picture)) return false;
    }
    return true;
}

void PreviewLevelScene::StartSession() {
    Core::Scenes::SceneContext& context = *_context;

    auto made =
        GameScripts::Game::Create(*_sdk, context.eventsBroadcaster, *_services);
    if (!made) {
        _boardShown = true;
        ShowFailure(made.ErrorMessage());
        return;
    }
    _game = std::move(made).Value();
    GameScripts::Game& game = *_game;
    const int catalogueSize = static_cast<int>(game.Configurations().LevelConfigs().size());
    if (_options.levelNumber > catalogueSize) {
        Engine::Log::Warning(
            "Preview: the catalogue has {} levels; level {} is level {} again, "
            "as the game would play it",
            catalogueSize, _options.levelNumber, (_options.levelNumber - 1) % catalogueSize + 1);
    }
    game.PlayerPreferences().SetCurrentLevel(_options.levelNumber - 1);
    game.CreateNewLevel();
    const Level& level = *game.Level();
    // The art of the windows that open over the board later (the win window's trophy, the
    // lose window's hourglass) is decoded now, while nothing is shown yet.
    if (context.preparePictures) {
        const auto& a = _art;
        context.preparePictures({a.button.get(), a.roundButton.get(), a.panel.get(),
                                 a.panelShadow.get(), a.pill.get(), a.badge.get(),
                                 a.progressTrack.get(), a.progressFill.get(), a.back.get(),
                                 a.gear.get(), a.skip.get(), a.hint.get(), a.video.get(),
                                 a.close.get(), a.play.get(), a.heartFull.get(),
                                 a.heartEmpty.get(), a.pathPlaceholder.get(),
                                 a.pathCurrent.get(), a.pathCompleted.get(), a.trophy.get(),
                                 a.resultStar.get(), a.ribbon.get(), a.hourglass.get(),
                                 a.heartBroken.get()});
    }
    // Decoded on the worker and uploaded in bands over the next frames; the screen opens once
    // both are in, so that no frame shows the board without them or waits for them.
    for (const auto& picture : {level.TopImage(), level.BottomImage()}) {
        if (picture) {
            context.prefetchPicture(*picture);
        } else {
            Engine::Log::Error(
                "Preview: level {} has no picture pair under Images/{}_top and "
                "_bottom; the board shows blank pictures",
                level.LevelId(), level.LevelId());
        }
    }
}

void PreviewLevelScene::ShowBoard() {
    _boardShown = true;
    GameScripts::Game& game = *_game;
    const Level& level = *game.Level();
    _screen = &_windows->Open<GameWindow>(std::make_shared<GameScripts::UI::Windows::GameIntent>(game));
    game.StartLevel();
    if (_options.showFrames) {
        GameScripts::Levels::LevelView& board = *Board();
        for (GameScripts::Levels::ZoomableImage* image : {&board.TopImage(), &board.BottomImage()}) {
            const auto& picture = image == &board.TopImage() ? level.TopImage() : level.BottomImage();
            AddFrameOutlines(image->Content().GetNode(), level.Frames(),
                             picture ? picture->Width() : 1928, picture ? picture->Height() : 1066);
        }
    }
    // The screen's art and labels, its hidden parts too, are made now rather than on their
    // first show.
    if (_context->prepareScreen) _context->prepareScreen();
    _screen->GetNode().SetActive(false);
    _revealNextFrame = true;
    Engine::Log::Info("Preview: level {} ('{}') started with {:.0f} s on the clock",
                      level.LevelNumber(), level.LevelId(), level.Timer());
}

void PreviewLevelScene::ShowFailure(const std::string& message) {
    Engine::Log::Error("Preview: nothing to play: {}", message);
    Engine::UI::Node& panel = _context->canvas.Root().AddChild("Failure");
    panel.Transform().StretchToParent();
    const std::vector<std::string> lines = GameScripts::UI::WrapLines(message, 44);
    constexpr float LineHeight = 56;
    auto addLine = [&panel](const std::string& text, float y, float size) {
        Engine::UI::Node& line = GameScripts::UI::Place(panel, "Line", {0.5f, 0.5f}, {0, y},
                                                        {1000, size * 1.4f});
        GameScripts::UI::AddLabel(line, text, size, GameScripts::UI::ModeColors::StockDark);
    };
    addLine("No level to play", 200, 64);
    for (std::size_t i = 0; i < lines.size() && i < 8; ++i) {
        addLine(lines[i], 80 - LineHeight * static_cast<float>(i), 38);
    }
}

void PreviewLevelScene::OnKey(std::string_view key) {
    if (IsKey(key, 'h')) {
        if (_screen && _screen->IsOpened()) _screen->OnUseHintsButtonClick();
    } else if (IsKey(key, 'r')) {
        Engine::Log::Info("Preview: playing level {} again", _options.levelNumber);
        _context->requestReload("");
    }
}

void PreviewLevelScene::OnBack() {
    // The topmost window answers as in the game; with none open the preview ends.
    if (!_windows || !_windows->HandleBackKey()) _context->requestQuit();
}

void PreviewLevelScene::OpenLobby(Core::Interfaces::IWindowsController& /*windows*/,
                                  GameScripts::Game& /*game*/) {
    Engine::Log::Info("Preview: back to the lobby ends the preview");
    _context->requestQuit();
}

Engine::Task<> PreviewLevelScene::OpenSettingsWindow(Core::Interfaces::IWindowsController& windows,
                                                     GameScripts::Game& game) {
    auto& window = windows.Open<GameScripts::UI::Windows::SettingsWindow>(
        std::make_shared<GameScripts::UI::Windows::SettingsIntent>(game.Settings(), game));
    co_await window.CloseTask();
}

void PreviewLevelScene::OpenTutorial(Engine::UI::Node& /*screen*/, GameScripts::Game& /*game*/) {}

void PreviewLevelScene::Teardown() {
    if (!_context) return;
    Core::Scenes::SceneContext& context = *_context;
    _sceneEvents.Clear();
    // The windows follow the session and the settings until they die: they go first.
    _tweens->KillAll();
    context.canvas.Clear();
    _screen = nullptr;
    _windows.reset();
    _game.reset();
    _screenServices.reset();
    _tweenScope.reset();
    _tweens.reset();
    _audio.reset();
    _services.reset();
    _sdk.reset();
    _context = nullptr;
}

void RegisterPreviewLevelScene(SceneRegistry& registry) {
    // The parsed option lives as long as the registry's entry.
    auto showFrames = std::make_shared<bool>(false);
    registry.Add({"preview-level",
                  [showFrames](CLI::App& cli) {
                      cli.add_flag("--show-frames", *showFrames,
                                   "With --preview-level: outline every difference's frame");
                  },
                  [](const Core::Scenes::LaunchOptions& launch) { return launch.previewLevel > 0; },
                  [showFrames] {
                      return std::make_unique<PreviewLevelScene>(PreviewLevelOptions{0, *showFrames});
                  }});
}

}  // namespace App
