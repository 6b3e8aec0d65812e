#include "app/scenes/PreviewLevelScene.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

#include "app/SceneRegistry.h"
#include "app/scenes/FrameOutlines.h"
#include "app/scenes/PreviewHud.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/ErrorAnimator.h"
#include "game/Game.h"
#include "game/GamePreferences.h"
#include "game/GameScreenRules.h"
#include "game/GameServices.h"
#include "game/PlayerPreferences.h"
#include "game/levels/BoardTemplates.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "service_host/AppHost.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/sdk/RemoteConfig.h"
#include "shell/installers/ServiceHostStartup.h"
#include "shell/scenes/SceneContext.h"
#include "shell/ui/WindowsController.h"
#include "shell/sdk/RemoteConfig.h"
#include "shell/sdk/SDK.h"

namespace App {

namespace {

using GameScripts::Audio;
using GameScripts::GamePreferences;
using GameScripts::Levels::Level;
namespace Rules = GameScripts::GameScreenRules;

// Whether a key name (SDL's, e.g. "H") is `letter`, in either case.
bool IsKey(std::string_view key, char letter) {
    return key.size() == 1 && (key[0] == letter || key[0] == letter - 'a' + 'A');
}

}  // namespace

PreviewLevelScene::PreviewLevelScene(PreviewLevelOptions options) : _options(options) {}

PreviewLevelScene::~PreviewLevelScene() = default;

Level* PreviewLevelScene::CurrentLevel() const {
    return _level.get();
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
    // The first-run defaults where the player has saved nothing. The sound player, made next,
    // reads them as it starts.
    const GamePreferences preferences(_store);
    Core::Installers::StartServiceHost(context.resources.Root(), context.launch.logModules);
    _sdk = std::make_unique<Core::SDK::SDK>(context.resources);
    _sdk->Initialize();

    _audio = std::make_unique<Audio>(context.music, context.effects, context.resources, _store);
    _audio->Awake();
    _audio->OnEnable();

    _services = std::make_unique<GameScripts::GameServices>(
        GameScripts::GameServices{_store, context.resources, context.haptics, context.clock,
                                  context.scheduler, *Quorvel::Foundation::AppHost::Analytics()});
    Engine::UI::Node& root = context.canvas.Root();
    root.SetName("PreviewLevel");
    context.canvas.SetBackgroundColor(Engine::UI::Color::White());
    _boardLayer = &root.AddChild("Board");
    _boardLayer->Transform().StretchToParent();
    _boardInput = &_boardLayer->AddComponent<Engine::UI::CanvasGroup>();
    _hud = std::make_unique<PreviewHud>(root, context.resources, Engine::UI::Color::Black());
    _effectsLayer = &root.AddChild("Effects");
    _effectsLayer->Transform().StretchToParent();
    // No window is registered: nothing opens over the preview.
    Engine::UI::Node& windows = root.AddChild("Windows");
    windows.Transform().StretchToParent();
    _windows = std::make_unique<Core::UI::WindowsController>(windows, windows,
                                                             std::vector<Core::UI::WindowTemplate>{});
    _hud->SetTitle(fmt::format("LVL {}", _options.levelNumber));
    _hud->SetStatus("Loading the config...");
    _hud->HintClicked().Add(this, &PreviewLevelScene::OnUseHint);
    _hud->Root().Find("Play")->SetActive(false);

    context.keys.KeyPressed.Add(this, &PreviewLevelScene::OnKey);
    context.keys.Back.Add(this, &PreviewLevelScene::OnBack);
    Engine::Log::Info("Preview of level {}: waiting for the config store", _options.levelNumber);
}

void PreviewLevelScene::Update(float /*deltaTime*/) {
    // The session ticks the level from the relay's OnUpdate, under its pause conditions.
    if (!_boardShown && _sdk && _sdk->RemoteConfig().Initialized()) ShowBoard();
    if (_board) UpdateZoomSensitivity();
}

void PreviewLevelScene::ShowBoard() {
    _boardShown = true;
    Core::Scenes::SceneContext& context = *_context;

    auto made =
        GameScripts::Game::Create(*_windows, *_sdk, context.eventsBroadcaster, *_services);
    if (!made) {
        ShowFailure(made.ErrorMessage());
        return;
    }
    _game = std::move(made).Value();
    GameScripts::Game& game = *_game;
    const bool dark = game.Settings().DarkModeEnabled();
    const Engine::UI::Color mode =
        dark ? game.Configurations().DarkModeColor() : game.Configurations().LightModeColor();
    if (mode.a > 0) context.canvas.SetBackgroundColor(mode);

    const int catalogueSize = static_cast<int>(game.Configurations().LevelConfigs().size());
    if (_options.levelNumber > catalogueSize) {
        Engine::Log::Warning(
            "Preview: the catalogue has {} levels; level {} is level {} again, "
            "as the game would play it",
            catalogueSize, _options.levelNumber, (_options.levelNumber - 1) % catalogueSize + 1);
    }
    game.PlayerPreferences().SetCurrentLevel(_options.levelNumber - 1);
    game.CreateNewLevel();
    _level = game.Level();
    for (const auto& picture : {_level->TopImage(), _level->BottomImage()}) {
        if (picture) {
            // A headless run decodes each picture at its first draw, so that every frame (and
            // screenshot) shows what it should; a prefetch would leave those frames blank
            // until the worker is done.
            if (!context.launch.headless) context.prefetchPicture(*picture);
        } else {
            Engine::Log::Error(
                "Preview: level {} has no picture pair under Images/{}_top and "
                "_bottom; the board shows blank pictures",
                _level->LevelId(), _level->LevelId());
        }
    }

    const GameScripts::Levels::BoardArt art =
        GameScripts::Levels::BoardArt::Load(context.resources);
    _board = &GameScripts::Levels::BuildLevelView(*_boardLayer, art, _store);
    _errorAnimator =
        &GameScripts::Levels::BuildErrorAnimator(*_effectsLayer, art, _hud->TimerFlash(), *_board);
    _board->Initialize(*_level);
    UpdateZoomSensitivity();
    if (_options.showFrames) {
        for (GameScripts::Levels::ZoomableImage* image :
             {&_board->TopImage(), &_board->BottomImage()}) {
            const auto& picture =
                image == &_board->TopImage() ? _level->TopImage() : _level->BottomImage();
            AddFrameOutlines(image->Content().GetNode(), _level->Frames(),
                             picture ? picture->Width() : 1928, picture ? picture->Height() : 1066);
        }
    }

    _hud->Root().Find("Play")->SetActive(true);
    _hud->SetTitle(fmt::format("LVL {}  -  id \"{}\"", _level->LevelNumber(), _level->LevelId()));
    _hud->SetStatus("Find the differences");
    _hud->SetTimerWarning(false);
    _hud->SetPenalty(_level->TimerParameters().TimePenalty);
    _lowTime.Reset();

    game.LevelWin.Add(this, &PreviewLevelScene::OnLevelWin);
    game.LevelLose.Add(this, &PreviewLevelScene::OnLevelLose);
    _level->BindViewToLevel(*_board);
    _level->TimerChanged.Add(this, &PreviewLevelScene::OnTimerChanged);
    _level->DifferentCountChanged.Add(this, &PreviewLevelScene::OnDifferentCountChanged);
    _board->Subscribe();
    _levelSubscribed = true;
    OnTimerChanged(_level->Timer());
    OnDifferentCountChanged(_level->DifferentCount());
    game.StartLevel();
    RefreshHintButton();
    Engine::Log::Info("Preview: level {} ('{}') started with {:.0f} s on the clock",
                      _level->LevelNumber(), _level->LevelId(), _level->Timer());
}

void PreviewLevelScene::ShowFailure(const std::string& message) {
    Engine::Log::Error("Preview: nothing to play: {}", message);
    _hud->ShowFailure("No level to play", message);
}

void PreviewLevelScene::UpdateZoomSensitivity() {
    const float scale = _context->canvas.ScaleFactor();
    if (scale == _sensitivityScale || scale <= 0) return;
    _sensitivityScale = scale;
    // The pictures measure the spread of the fingers in screen pixels.
    const float sensitivity = 1.0f / (PinchSpreadForFullZoom * scale);
    _board->TopImage().SetZoomSencivity(sensitivity);
    _board->BottomImage().SetZoomSencivity(sensitivity);
}

void PreviewLevelScene::UnsubscribeLevel() {
    if (!_levelSubscribed) return;
    _levelSubscribed = false;
    _level->TimerChanged.Remove(this, &PreviewLevelScene::OnTimerChanged);
    _level->DifferentCountChanged.Remove(this, &PreviewLevelScene::OnDifferentCountChanged);
    _board->Unsubscribe();
}

void PreviewLevelScene::OnTimerChanged(float timer) {
    if (_lowTime.Update(timer, *_game)) _hud->SetTimerWarning(true);
    _hud->SetTimer(timer);
}

void PreviewLevelScene::OnDifferentCountChanged(int count) {
    _hud->SetFound(count, static_cast<int>(_level->Frames().size()));
    RefreshHintButton();
}

void PreviewLevelScene::OnLevelWin(Level& level) {
    _board->Win();
    UnsubscribeLevel();
    _hud->SetFound(level.DifferentCount(), static_cast<int>(level.Frames().size()));
    _hud->SetStatus("Level complete!  R plays it again");
    RefreshHintButton();
    Engine::Forget(PlayWinSoundLater(), "the preview's win sound");
}

Engine::Task<> PreviewLevelScene::PlayWinSoundLater() {
    co_await Engine::Delay(Rules::WinPauseMilliseconds, _routines.Token());
    if (Audio* audio = Audio::Instance()) audio->PlaySound(Audio::Track::GameWin);
}

void PreviewLevelScene::OnLevelLose(Level& /*level*/) {
    // On the game screen the lose window covers the board; here the board stops taking taps
    // (a lost level would still count finds) until the level is played again.
    _boardInput->SetInteractable(false);
    _boardInput->SetBlocksRaycasts(false);
    _level->UnbindView();
    Engine::Forget(_board->SetupZoom(), "the preview's closing zoom-out");
    if (Audio* audio = Audio::Instance()) audio->PlaySound(Audio::Track::GameLose);
    UnsubscribeLevel();
    _hud->SetTimer(0);
    _hud->SetStatus("Time is up.  R plays it again");
    RefreshHintButton();
}

void PreviewLevelScene::OnUseHint() {
    if (!_game || !_board) return;
    Rules::PressHint(*_game, *_board);
    RefreshHintButton();
}

void PreviewLevelScene::RefreshHintButton() {
    if (!_game || !_level) return;
    _hud->SetHints(_game->PlayerPreferences().Hints(), Rules::HintAvailable(*_game));
}

void PreviewLevelScene::OnKey(std::string_view key) {
    if (IsKey(key, 'h')) {
        OnUseHint();
    } else if (IsKey(key, 'r')) {
        Engine::Log::Info("Preview: playing level {} again", _options.levelNumber);
        _context->requestReload("");
    }
}

void PreviewLevelScene::OnBack() {
    _context->requestQuit();
}

void PreviewLevelScene::Teardown() {
    if (!_context) return;
    Core::Scenes::SceneContext& context = *_context;
    _routines.Cancel();
    context.keys.KeyPressed.Remove(this, &PreviewLevelScene::OnKey);
    context.keys.Back.Remove(this, &PreviewLevelScene::OnBack);
    if (_level) {
        UnsubscribeLevel();
        _level->UnbindView();
        _level.reset();
    }
    if (_game) {
        _game->LevelWin.Remove(this, &PreviewLevelScene::OnLevelWin);
        _game->LevelLose.Remove(this, &PreviewLevelScene::OnLevelLose);
    }
    _game.reset();
    _windows.reset();  // before the nodes it holds
    // The board's nodes hold the store, the tweens and the sound player: they go first.
    context.canvas.Clear();
    _board = nullptr;
    _errorAnimator = nullptr;
    _boardLayer = _effectsLayer = nullptr;
    _boardInput = nullptr;
    _hud.reset();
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
