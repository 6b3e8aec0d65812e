/*
 * Drives the game screen from opening to the way back to the lobby. OnOpening connects the buttons
 * and session events for as long as the screen is open, while a second set, _levelEvents, lives
 * only while a level is in play and doubles as the test for whether skip and hint taps count.
 * LevelStarted fills the board and HUD and starts the following; a win, loss, skip or unplayable
 * level ends it. The longer flows are coroutines that open a window, wait for it to close and act
 * on the result in its intent, and _flows cancels the timed waits when the screen goes.
 */
#include "game/ui/windows/GameWindow.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/IKeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "game/ui/hud/CountdownLabel.h"
#include "game/ui/hud/HintButton.h"
#include "game/ui/hud/LevelPath.h"
#include "game/ui/windows/CloseWindow.h"
#include "game/ui/windows/GameScreens.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/ModeColors.h"
#include "game/ui/windows/NoLiveWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/interfaces/IWindowsController.h"

namespace GameScripts::UI::Windows {

using Levels::Level;

namespace {

void Play(Audio::Track track) {
    // Without an Audio instance the sound is skipped and the flow goes on.
    if (Audio* audio = Audio::Instance()) audio->PlaySound(track);
}

}  // namespace

GameWindow::GameWindow(Engine::UI::Node& node, Parts parts, GameScreens& screens,
                       Engine::IKeyValueStore& store,
                       Quorvel::Foundation::Analytics::IAnalytics& analytics)
    : WindowWithIntent(node),
      _parts(std::move(parts)),
      _screens(screens),
      _store(store),
      _analytics(analytics) {
    // The button asks for the count whenever it needs it, so it follows _level from one level to
    // the next and reads 0 before the first.
    _parts.useHintButton->SetDifferentCount([this] { return DifferentCount(); });
}

GameWindow::~GameWindow() {
    // The timed flows test their token before touching any member, so cancelling here keeps a late
    // one away from a destroyed screen.
    _flows.Cancel();
}

GameWindow& GameWindow::OpenOn(Core::Interfaces::IWindowsController& windows,
                               GameScripts::Game& game) {
    // The order matters. The level is made first so that OnOpening finds it, still not started,
    // and leaves the board to LevelStarted. It is started last so that the screen is already
    // listening when that event comes.
    game.CreateNewLevel();
    GameWindow& screen = windows.Open<GameWindow>(std::make_shared<GameIntent>(game));
    game.StartLevel();
    return screen;
}

void GameWindow::Update(float /*deltaTime*/) {
    const Engine::UI::Canvas* canvas = GetNode().GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // _sensitivityScale begins at 0, so the first positive scale is always applied; after that the
    // pictures are touched only when the scale changes. A scale of 0 or less would break the
    // division below.
    if (scale == _sensitivityScale || scale <= 0) return;
    _sensitivityScale = scale;
    // The pictures measure the spread of the fingers in screen pixels.
    const float sensitivity = 1.0f / (PinchSpreadForFullZoom * scale);
    // With a scale of 2 the value is 1 / 1200: fingers must spread 1200 screen pixels, which is
    // 600 reference units. Both pictures get the same value so that they zoom alike.
    _parts.levelView->TopImage().SetZoomSencivity(sensitivity);
    _parts.levelView->BottomImage().SetZoomSencivity(sensitivity);
}

int GameWindow::DifferentCount() const {
    // _level is kept after its level ends, so this goes on giving the last level's count until the
    // next one starts.
    return _level ? _level->DifferentCount() : 0;
}

void GameWindow::OnOpening() {
    GameScripts::Game& game = Game();
    // OnClosing cancelled the previous source, and a cancelled one would end every timed flow of
    // this opening at once.
    _flows = Engine::CancellationTokenSource();
    _leavingForLobby = false;
    Engine::Subscriptions& open = WhileOpen();
    open.On(_parts.backButton->Clicked, this, &GameWindow::OnBackClicked);
    open.On(_parts.settingsButton->Clicked, this, &GameWindow::OnSettingsClicked);
    open.On(_parts.skipLevelButton->Clicked, this, &GameWindow::OnSkipButtonClick);
    open.On(_parts.useHintButton->Button().Clicked, this, &GameWindow::OnUseHintsButtonClick);
    open.On(game.LevelWin, this, &GameWindow::OnWin);
    open.On(game.LevelLose, this, &GameWindow::OnLose);
    open.On(game.LevelStarted, this, &GameWindow::OnLevelStarted);
    open.On(game.LevelPicturesMissing, this, &GameWindow::OnLevelPicturesMissing);
    if (_parts.picturesMissingBack) {
        open.On(_parts.picturesMissingBack->Clicked, [this] {
            Engine::Forget(OpenLobby(), "the way back from a level that could not be loaded");
        });
    }
    ShowPicturesMissing(false);
    open.On(game.LevelUnplayable, this, &GameWindow::OnUnplayable);
    ShowNotice("");
    open.On(game.Settings().DarkModeEnabledChanged, this, &GameWindow::SetColorMode);

    // A level about to start is loaded by its LevelStarted; one already under way (the screen
    // reopened over it) is loaded now. Either way the board is loaded once per level start.
    if (game.Level() && game.Level()->State() != Level::LevelState::None) {
        _parts.levelView->Initialize(*game.Level());
    }
    _parts.levelPath->ResetPath();
    // Before any level exists the number comes from the session itself.
    const int levelNumber = game.Level() ? game.Level()->LevelNumber() : game.LevelNumber();
    UpdateLevelNumber(levelNumber);
    UpdateHintButton(game.PlayerPreferences().Hints());
    // This must come before SetTimer, which picks the countdown's ink from the _isDarkMode stored
    // here.
    SetColorMode(game.Settings().DarkModeEnabled());
    SetTimer();
    ShowTutorialOnce();
}

void GameWindow::OnClosing() {
    // A flow still waiting (the pause before the win window) must not act on a closed screen.
    _flows.Cancel();
}

void GameWindow::OnLevelStarted(Level& level) {
    // A level left through the lobby is still followed; let it go before the new one.
    if (LevelSubscribed()) StopFollowingLevel();
    const std::shared_ptr<Level>& current = Game().Level();
    // Normally the event's level is the session's current one and _level shares its ownership.
    // Otherwise the aliasing constructor makes a pointer to `level` that holds a share in
    // `current` instead, so it does not itself keep `level` alive.
    _level = current.get() == &level ? current : std::shared_ptr<Level>(current, &level);
    ShowPicturesMissing(false);
    _parts.levelView->Initialize(level);
    _parts.levelView->HideHint();
    _parts.levelPath->ResetPath();
    ShowNotice("");
    UpdateHintButton(Game().PlayerPreferences().Hints());
    UpdateTimer(level.Timer());
    UpdateLevelNumber(level.LevelNumber());
    UpdatePenaltyFlash(level.TimerParameters().TimePenalty);
    level.BindViewToLevel(*_parts.levelView);
    // Comes last, when the board and HUD already show this level. From here LevelSubscribed is
    // true, and skip and hint taps are accepted.
    FollowLevel();
}

void GameWindow::OnLevelPicturesMissing(Level& level) {
    Engine::Log::Info(
        "Level {} could not be loaded: the screen says so and leads back to the lobby",
        level.LevelNumber());
    // A level waiting for its pictures was never started: nothing of it is followed.
    if (LevelSubscribed()) StopFollowingLevel();
    _screens.CloseTutorial();
    UpdateLevelNumber(level.LevelNumber());
    SetTimer();
    ShowPicturesMissing(true);
}

void GameWindow::ShowPicturesMissing(bool shown) {
    if (_parts.picturesMissing) _parts.picturesMissing->SetActive(shown);
}

bool GameWindow::PicturesMissingShown() const {
    return _parts.picturesMissing && _parts.picturesMissing->ActiveSelf();
}

// Whatever should end with the level belongs in _levelEvents, not in WhileOpen, which lasts until
// the screen closes. LevelSubscribed is true exactly while this set has entries.
void GameWindow::FollowLevel() {
    Engine::Log::Debug("Subscribe");
    _levelEvents.On(_level->TimerChanged, this, &GameWindow::UpdateTimer);
    _levelEvents.On(_level->DifferentCountChanged, this, &GameWindow::OnDifferentCountChanged);
    _parts.levelView->ForwardWrongPlaces(true);
    _levelEvents.On(_parts.levelView->DifferentClicked, this, &GameWindow::OnDifferentClicked);
    RefreshHint();
}

void GameWindow::StopFollowingLevel() {
    Engine::Log::Debug("Unsubscribe");
    // Emptying the set also makes LevelSubscribed false, which turns away skip and hint taps until
    // the next level starts.
    _levelEvents.Clear();
    _parts.levelView->ForwardWrongPlaces(false);
    _parts.useHintButton->StopBouncing();
}

void GameWindow::OnWin(Level& level) {
    Engine::Forget(OnLevelWin(level), "the game screen's win flow");
}

void GameWindow::OnLose(Level& level) {
    Engine::Forget(OnLevelLose(level), "the game screen's lose flow");
}

Engine::Task<> GameWindow::OnLevelWin(Level& /*level*/) {
    _parts.levelView->Win();
    // Done before the pause, so that a tap on skip or hint during those three seconds does
    // nothing.
    StopFollowingLevel();
    // The token is taken before the wait because OnOpening replaces _flows. If the screen is
    // closed and opened again during the pause, this flow still holds the cancelled token and
    // ends, although IsOpened is true again.
    const Engine::CancellationToken token = _flows.Token();
    co_await Engine::Delay(WinWindowDelayMilliseconds, token);
    // The screen closed during the pause (back to the lobby): no win window over the lobby.
    if (token.IsCancellationRequested() || !IsOpened()) co_return;
    Play(Audio::Track::GameWin);
    WindowsController()->Open<WinWindow>(std::make_shared<WinWindowIntent>(Game()));
    // Puts the countdown back to its plain state and ink behind the win window.
    SetTimer();
}

Engine::Task<> GameWindow::OnLevelLose(Level& /*level*/) {
    // Not awaited: the sound and the window that follows do not wait for the zoom to finish.
    Engine::Forget(_parts.levelView->SetupZoom(), "the zoom-out after a loss");
    Play(Audio::Track::GameLose);
    StopFollowingLevel();
    // The next attempt (or the solution) starts without a highlight left from this one.
    _parts.levelView->HideHint();
    // With no lives left a retry cannot be offered, so the no-lives window takes the place of the
    // lose window.
    if (Game().LiveController().IsEmpty()) {
        co_await OpenNoLiveWindow();
    } else {
        co_await OpenLoseWindow();
    }
}

void GameWindow::OnUnplayable(const std::string& reason) {
    Engine::Forget(OnLevelUnplayable(reason), "the game screen's unplayable-level flow");
}

// The reason is taken by value because a coroutine stores a reference parameter as a reference,
// and the event's string may be gone once the flow has waited.
Engine::Task<> GameWindow::OnLevelUnplayable(std::string reason) {
    StopFollowingLevel();
    _parts.levelView->HideHint();
    ShowNotice(reason);
    const Engine::CancellationToken token = _flows.Token();
    co_await Engine::Delay(UnplayableNoticeMilliseconds, token);
    if (token.IsCancellationRequested() || !IsOpened()) co_return;
    // The session has made the next level already; with none left the notice stays.
    const std::shared_ptr<Level>& next = Game().Level();
    // Only a level that has not started is begun here, so one that got under way during the notice
    // is not replaced.
    if (next && next->State() == Level::LevelState::None) StartNewLevel();
}

void GameWindow::ShowNotice(const std::string& reason) {
    if (!_parts.levelNotice || !_parts.levelNoticePanel) return;
    _parts.levelNotice->SetText(reason);
    // An empty reason hides the panel, which is how OnOpening and OnLevelStarted clear an old
    // notice.
    _parts.levelNoticePanel->SetActive(!reason.empty());
}

Engine::Task<> GameWindow::OpenNoLiveWindow() {
    // The flow keeps its own share of the intent, so the result can still be read after the window
    // has closed.
    auto intent = std::make_shared<NoLiveIntent>(Game());
    auto& window = WindowsController()->Open<NoLiveWindow>(intent);
    co_await window.CloseTask();
    switch (intent->Result) {
        case WindowResult::Close:
            Engine::Forget(OpenLobby(), "the way back to the lobby");
            break;
        case WindowResult::Reward:
            StartNewLevel();
            break;
    }
}

Engine::Task<> GameWindow::OpenLoseWindow() {
    auto intent = std::make_shared<LoseIntent>(Game());
    auto& window = WindowsController()->Open<LoseWindow>(intent);
    co_await window.CloseTask();
    switch (intent->Result) {
        case LoseWindowResult::Close:
            Engine::Forget(OpenLobby(), "the way back to the lobby");
            break;
        case LoseWindowResult::RestartGame:
            StartNewLevel();
            break;
        case LoseWindowResult::ShowSolution:
            // The loss has already ended the following, so skip and hint taps stay without effect
            // while the solution is shown.
            ShowLevelSolution();
            break;
        default:
            throw std::out_of_range(
                fmt::format("LoseWindowResult {} is not a choice of the lose window",
                            static_cast<int>(intent->Result)));
    }
}

void GameWindow::StartNewLevel() {
    // Only the countdown is reset here; the board, path and labels are refilled by OnLevelStarted
    // when LevelStarted comes.
    SetTimer();
    Game().CreateNewLevel();
    Game().StartLevel();
}

void GameWindow::ShowLevelSolution() {
    if (const auto& level = Game().Level()) level->ShowSolution();
}

void GameWindow::OnBackClicked() {
    Engine::Forget(OnBackButtonClick(), "the game screen's back button");
}

Engine::Task<> GameWindow::OnBackButtonClick() {
    GameScripts::Game& game = Game();
    // A level won, or one that never started (its pictures did not come): nothing to give up.
    const std::shared_ptr<Level>& current = game.Level();
    // With 5 of 5 found the way leads straight to the lobby; with 4 the quit prompt opens. The
    // count comes from the level shown, the state from the session's current level.
    if (DifferentCount() == FullCount || !current || current->State() == Level::LevelState::None) {
        Engine::Forget(OpenLobby(), "the way back to the lobby");
        co_return;
    }
    // Dismissing the tutorial unpauses the level, so it has to happen before the Pause below or it
    // would undo it.
    _screens.CloseTutorial();
    // A copy, not the reference above, which follows the session's pointer. The level paused here
    // is then the one unpaused later, even if the session has moved to another meanwhile.
    const std::shared_ptr<Level> level = game.Level();
    if (level) level->Pause();
    auto intent = std::make_shared<CloseIntent>(game);
    auto& window = WindowsController()->Open<CloseWindow>(intent);
    co_await window.CloseTask();
    if (intent->Result == WindowResult::Reward) {
        // Only staying resumes the level; on the way to the lobby it is left paused.
        if (level) level->Unpause();
    } else {
        Engine::Forget(OpenLobby(), "the way back to the lobby");
    }
}

void GameWindow::OnSettingsClicked() {
    Engine::Forget(OnSettingsButtonClick(), "the game screen's settings");
}

Engine::Task<> GameWindow::OnSettingsButtonClick() {
    GameScripts::Game& game = Game();
    // As with the quit prompt, this unpauses the level and so must precede Pause.
    _screens.CloseTutorial();
    const std::shared_ptr<Level> level = game.Level();
    if (level) level->Pause();
    co_await _screens.OpenSettingsWindow(*WindowsController(), game);
    if (level) level->Unpause();
}

Engine::Task<> GameWindow::OpenLobby() {
    // One way back at a time: a pop-up closed on the way may ask for the lobby too (the lose
    // window's close choice does), and a second walk would close the lobby the first opened.
    if (!IsOpened() || _leavingForLobby) co_return;
    _leavingForLobby = true;
    // Taken while the screen is open, so that opening the lobby after Close does not have to go
    // through this screen's controller or intent.
    Core::Interfaces::IWindowsController& windows = *WindowsController();
    GameScripts::Game& game = Game();
    // The windows above this screen, the most recent first, each closed before the next.
    while (!windows.OpenedWindows().empty() && windows.OpenedWindows().back() != this) {
        // The list is read afresh on each pass, because windows can come and go while the close is
        // awaited.
        Core::UI::WindowBase* top = windows.OpenedWindows().back();
        top->Close();
        co_await top->CloseTask();
    }
    _leavingForLobby = false;
    // The screen may itself have been closed during the waits above; closing it again and opening
    // a lobby would then be wrong.
    if (!IsOpened()) co_return;
    Close();
    _screens.OpenLobby(windows, game);
}

void GameWindow::OnSkipButtonClick() {
    // Only a level being played can be skipped: a won one has moved the progress on already.
    if (!LevelSubscribed()) return;
    // The old level is let go before SkipLevel. If the next level starts inside that call,
    // OnLevelStarted follows it, and stopping afterwards would cut off the new level.
    StopFollowingLevel();
    _parts.levelView->HideHint();
    SetTimer();
    Game().SkipLevel();
}

void GameWindow::OnUseHintsButtonClick() {
    // Only a level in play takes a hint: not one lost, won or skipped.
    if (!_level || !LevelSubscribed() || DifferentCount() >= FullCount) return;
    // A tap with no hints left only raises the count, from 0 to 3; showing a hint takes another
    // tap.
    if (Game().PlayerPreferences().Hints() <= 0) {
        AddHintOnWatchAd();
        return;
    }
    _parts.levelView->HintUsed();
    HintAnalytic();
    // The count is read again after HintUsed rather than worked out here, so the button shows what
    // the preferences hold.
    UpdateHintButton(Game().PlayerPreferences().Hints());
}

void GameWindow::AddHintOnWatchAd() {
    PlayerPreferences& preferences = Game().PlayerPreferences();
    preferences.SetHints(preferences.Hints() + HintsForAnAdvert);
    UpdateHintButton(preferences.Hints());
}

void GameWindow::HintAnalytic() {
    // Needs a level: _level is null before the first start, which OnUseHintsButtonClick rules out
    // before calling.
    _analytics.CreateEvent("use_hint")->AddParameter("level_id", _level->LevelId()).Send();
}

void GameWindow::UpdateTimer(float timer) {
    _parts.timer->UpdateTimer(timer);
}

void GameWindow::UpdateLevelNumber(int levelNumber) {
    _parts.levelNumber->SetText(fmt::format("LVL {}", levelNumber));
}

void GameWindow::UpdatePenaltyFlash(float penaltySeconds) {
    // The penalty is shown as a deduction: 2.5 seconds reads "-2.5".
    if (_parts.penaltyFlash) _parts.penaltyFlash->SetText(fmt::format("-{}", penaltySeconds));
}

void GameWindow::UpdateHintButton(int hints) {
    _parts.useHintButton->UpdateHintButton(hints);
}

// Runs at each opening and again whenever the setting changes. The mode colour goes to the
// background and plain images, the ink to the inverted images and labels, so the two stay in
// contrast.
void GameWindow::SetColorMode(bool isDarkMode) {
    const Configs::Configurations& configurations = Game().Configurations();
    const Engine::UI::Color mode = ModeColor(configurations, isDarkMode);
    const Engine::UI::Color ink = InkColor(configurations, isDarkMode);
    if (Engine::UI::Canvas* canvas = GetNode().GetCanvas()) canvas->SetBackgroundColor(mode);
    for (Engine::UI::Graphic* image : _parts.images) image->SetColor(mode);
    for (Engine::UI::Graphic* image : _parts.imagesInvert) image->SetColor(ink);
    for (Engine::UI::Graphic* text : _parts.texts) text->SetColor(ink);
    // The countdown keeps its warning red; otherwise it would vanish into the new background,
    // so it takes the new ink too.
    if (!_parts.timer->Warned()) _parts.timer->Label().SetColor(ink);
    // Kept for SetTimer, which may run long after the change and needs the matching ink.
    _isDarkMode = isDarkMode;
}

void GameWindow::SetTimer() {
    _parts.timer->Reset(InkColor(Game().Configurations(), _isDarkMode));
}

void GameWindow::ShowTutorialOnce() {
    if (_store.HasKey(TutorialKey)) return;
    // Stored before the panel opens, so a tutorial cut short by leaving the game still counts as
    // shown.
    _store.SetInt(TutorialKey, 1);
    _screens.OpenTutorial(Content() ? *Content() : GetNode(), Game());
}

void GameWindow::RefreshHint() {
    // The time is set before the refresh, so that the refresh works with the configured value.
    // Both run when a level starts being followed and after each DifferentClicked.
    _parts.useHintButton->SetBounceTime(Game().Configurations().BounceHintTime());
    _parts.useHintButton->RefreshHint();
}

void GameWindow::OnDifferentClicked() {
    RefreshHint();
}

void GameWindow::OnDifferentCountChanged(int count) {
    // The path takes the total found so far, not a step. With five marks, two finds put the bar at
    // 2 / 4 = 0.5; the fourth fills it and the fifth leaves it full.
    _parts.levelPath->FoundDifferent(count);
}

bool GameWindow::OnBackKey() {
    OnBackClicked();
    return true;
}

}  // namespace GameScripts::UI::Windows
