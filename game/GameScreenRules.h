#pragma once

// The rules a screen applies around the level it shows (the game screen, the level preview),
// kept in one place so that every screen plays by the same ones.

namespace Engine {
class IHaptics;
}

namespace GameScripts {

class Game;
namespace Levels {
class LevelView;
}

namespace GameScreenRules {

// No hint once this many differences are found, whatever the level's own total.
inline constexpr int HintFindLimit = 5;
// Hints added when the stock is empty (the reward for watching an advert).
inline constexpr int HintRefill = 3;
// Time left at which the countdown turns red, the clock ticks and the phone buzzes.
inline constexpr float LowTimeSeconds = 10.0f;
// The pause after a win before the win sound plays and the win window opens.
inline constexpr int WinPauseMilliseconds = 3000;

enum class HintPress {
    Ignored,   // no level is being played, or HintFindLimit differences are found
    Refilled,  // the stock was empty: HintRefill hints were added and none is shown
    Shown,     // the board was asked for a hint and "use_hint" was sent
};

// Whether a hint press would do something now (the hint button is live).
bool HintAvailable(const Game& game);

// The hint button: see HintPress. "use_hint" goes out on every press that reaches the board,
// also when a hint is already showing and the board uses none.
HintPress PressHint(Game& game, Levels::LevelView& board);

}  // namespace GameScreenRules

// The low-time warning of the countdown shown: given once per level, when the time left first
// reaches GameScreenRules::LowTimeSeconds (at once for a level that starts with less).
class LowTimeWarning {
public:
    // True when this call gave the warning: the clock sound, and the warning pattern when the
    // vibration setting is on.
    bool Update(float timeLeft, Game& game);
    // For the next level's countdown.
    void Reset() { _given = false; }
    bool Given() const { return _given; }

private:
    bool _given = false;
};

}  // namespace GameScripts
