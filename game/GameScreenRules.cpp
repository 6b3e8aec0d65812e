/*
 * Decides what a hint press does and when the low-time warning goes off. A press passes the
 * availability test, then the stock test, and only then reaches the board and analytics.
 */
#include "game/GameScreenRules.h"

#include "engine/core/IHaptics.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/levels/LevelView.h"

namespace GameScripts {

namespace GameScreenRules {

bool HintAvailable(const Game& game) {
    const auto& level = game.Level();
    return level && level->State() == Levels::Level::LevelState::Started &&
           level->DifferentCount() < HintFindLimit;
}

HintPress PressHint(Game& game, Levels::LevelView& board) {
    if (!HintAvailable(game)) return HintPress::Ignored;
    GameScripts::PlayerPreferences& preferences = game.PlayerPreferences();
    if (preferences.Hints() <= 0) {
        // This press ends with the refill: a stock of 0 becomes 3, and the player presses again to
        // see a hint.
        preferences.SetHints(preferences.Hints() + HintRefill);
        return HintPress::Refilled;
    }
    board.HintUsed();
    game.Services()
        .analytics.CreateEvent("use_hint")
        ->AddParameter("level_id", game.Level()->LevelId())
        .Send();
    return HintPress::Shown;
}

}  // namespace GameScreenRules

bool LowTimeWarning::Update(float timeLeft, Game& game) {
    // Exactly 10 seconds left already warns, as only a larger value returns here.
    if (_given || timeLeft > GameScreenRules::LowTimeSeconds) return false;
    // Set before the sound, so the warning counts as given even without a sound player.
    _given = true;
    if (Audio* audio = Audio::Instance()) audio->PlaySound(Audio::Track::Clock);
    if (game.Settings().VibroEnabled()) game.Services().haptics.Play(Engine::HapticPattern::Warning);
    return true;
}

}  // namespace GameScripts
