#include "game/ui/windows/WinWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/Game.h"
#include "game/ui/windows/ModeColors.h"

namespace GameScripts::UI::Windows {

namespace {
// Seconds: the panel's own pop comes first, then the rewards one after another.
constexpr float RewardFirstDelay = 0.25f;
constexpr float RewardStagger = 0.15f;
constexpr float RewardPopTime = 0.35f;
}  // namespace

WinWindow::WinWindow(Engine::UI::Node& node, Parts parts)
    : PopupWindow(node, parts.animationController), _parts(parts) {
    if (_parts.nextLevelButton)
        ForLife().On(_parts.nextLevelButton->Clicked, this, &WinWindow::OnNextClicked);
}

void WinWindow::OnOpening() {
    _leaving = false;
    GameScripts::Game& game = Game();
    // Still the level just won: the next one is made only when the player goes on.
    if (_parts.levelNumber && game.Level()) {
        _parts.levelNumber->SetText(std::to_string(game.Level()->LevelNumber()));
    }
    ShowRewards(!(game.Level() && game.Level()->SolutionShown()));
    // The progress has moved on: while the window shows, the pictures of the level its button
    // starts, and of the one after, are fetched.
    game.PrefetchUpcomingLevels();
    WhileOpen().On(game.Settings().DarkModeEnabledChanged, this, &WinWindow::SetColorMode);
    SetColorMode(game.Settings().DarkModeEnabled());
}

void WinWindow::ShowRewards(bool earned) {
    if (_parts.title) _parts.title->SetText(std::string(earned ? WonTitle : HelpedTitle));
    if (_parts.caption) _parts.caption->SetText(std::string(earned ? WonCaption : HelpedCaption));
    if (_parts.helpedMark) _parts.helpedMark->SetActive(!earned);
    for (Engine::UI::Tween& tween : _rewardTweens) tween.Kill();
    _rewardTweens.clear();
    float delay = RewardFirstDelay;
    for (Engine::UI::Node* reward : _parts.rewards) {
        reward->SetActive(earned);
        if (!earned) continue;
        // Each pops in after the one before, overshooting a little.
        reward->Transform().SetLocalScale({0, 0, 1});
        _rewardTweens.push_back(Engine::UI::Tweens::Scale(reward->Transform(), 1.0f, RewardPopTime)
                                    .SetEase(Engine::UI::Ease::OutBack)
                                    .SetDelay(delay));
        delay += RewardStagger;
    }
}

void WinWindow::SetColorMode(bool isDarkMode) {
    // Game() dereferences the intent, so it must be tested first.
    if (!_parts.background || !Intent()) return;
    _parts.background->SetColor(ModeColor(Game().Configurations(), isDarkMode));
}

void WinWindow::OnNextClicked() {
    Engine::Forget(OnNewLevelButtonClick(), "the win window's next level");
}

Engine::Task<> WinWindow::OnNewLevelButtonClick() {
    // One next level per win, however often the button is tapped while the window goes.
    if (_leaving || !IsOpened()) co_return;
    // Set before the wait, so a second tap during closing returns at once; OnOpening clears it.
    _leaving = true;
    // Fetched before closing, so the steps after the wait do not depend on Intent().
    GameScripts::Game& game = Game();
    Close();
    co_await CloseTask();
    game.CreateNewLevel();
    game.StartLevel();
}

bool WinWindow::OnBackKey() {
    OnNextClicked();
    return true;
}

}  // namespace GameScripts::UI::Windows
