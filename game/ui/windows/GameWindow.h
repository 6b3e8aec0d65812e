#pragma once

// The game screen: the board and its HUD (level number, countdown, hint button, level path,
// skip, back and settings), and every flow that starts here: the end of a level (win, loss,
// no lives left), the quit prompt, the settings, skipping a level and the way back to the
// lobby.
//
// A level is shown from Game.LevelStarted until it is won, lost or skipped; only then does the
// screen follow its countdown and finds ("Subscribe"/"Unsubscribe" in the debug log). After a
// win the screen waits 3 s before the win window; if the screen closes in that time (the back
// button goes straight to the lobby once every difference is found) the win window is not
// opened. A hint showing when a level is lost is hidden with the loss, so the next attempt
// starts clean.
//
// Back key: the back button.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "game/ui/windows/GameIntent.h"
#include "shell/ui/WindowWithIntent.h"

namespace Engine {
class IKeyValueStore;
}

namespace Core::Interfaces {
class IWindowsController;
}

namespace Engine::UI {
class Button;
class Graphic;
class Node;
class Text;
}  // namespace Engine::UI

namespace Quorvel::Foundation::Analytics {
class IAnalytics;
}

namespace GameScripts::Levels {
class Level;
class LevelView;
}  // namespace GameScripts::Levels

namespace GameScripts::UI::HUD {
class CountdownLabel;
class HintButton;
class LevelPath;
}  // namespace GameScripts::UI::HUD

namespace GameScripts::UI::Windows {

class GameScreens;

class GameWindow final : public Core::UI::WindowWithIntent<GameIntent> {
public:
    static constexpr std::string_view TutorialKey = "Tutorial";
    static constexpr int WinWindowDelayMilliseconds = 3000;
    static constexpr int HintsForAnAdvert = 3;
    // The screen's guards are made for levels of five differences.
    static constexpr int FullCount = 5;
    // How far apart two fingers must spread, in reference units, to zoom the board from 1 to
    // 2. The pictures' own default sensitivity is per screen pixel and too small on a phone.
    static constexpr float PinchSpreadForFullZoom = 600;

    // What the screen says when a level's pictures could not be fetched.
    static constexpr std::string_view PicturesMissingTitle = "This level could not be loaded";
    static constexpr std::string_view PicturesMissingHint =
        "Connect once to fetch it. No life is lost.";

    // What the template hands over; all must be set.
    struct Parts {
        Engine::UI::Button* backButton = nullptr;
        Engine::UI::Button* settingsButton = nullptr;
        HUD::LevelPath* levelPath = nullptr;
        // Take the mode's colour, as does the canvas's background behind the screen.
        std::vector<Engine::UI::Graphic*> images;
        std::vector<Engine::UI::Graphic*> imagesInvert;  // take the opposite mode's colour
        std::vector<Engine::UI::Graphic*> texts;         // labels in the opposite mode's colour
        Engine::UI::Text* levelNumber = nullptr;
        Engine::UI::Button* skipLevelButton = nullptr;
        HUD::HintButton* useHintButton = nullptr;  // with its count and badges
        Levels::LevelView* levelView = nullptr;
        HUD::CountdownLabel* timer = nullptr;
        // The red flash of the time a wrong tap costs; optional.
        Engine::UI::Text* penaltyFlash = nullptr;
        // Shown instead of the board when the level's pictures could not be fetched, with its
        // way back to the lobby; optional.
        Engine::UI::Node* picturesMissing = nullptr;
        Engine::UI::Button* picturesMissingBack = nullptr;
        // The reason a level cannot be played, on a panel over the board that the screen
        // shows while the next level takes its place; optional (both or neither).
        Engine::UI::Node* levelNoticePanel = nullptr;
        Engine::UI::Text* levelNotice = nullptr;
    };

    static constexpr std::string_view UnplayableTitle = "This level can't be played";
    // How long the notice shows before the next level starts.
    static constexpr int UnplayableNoticeMilliseconds = 2500;

    GameWindow(Engine::UI::Node& node, Parts parts, GameScreens& screens,
               Engine::IKeyValueStore& store,
               Quorvel::Foundation::Analytics::IAnalytics& analytics);
    ~GameWindow() override;

    // The way into a level from outside the screen (the lobby's Play, a level chosen at
    // launch): makes the session's current level, opens the screen on it and starts it.
    static GameWindow& OpenOn(Core::Interfaces::IWindowsController& windows,
                              GameScripts::Game& game);

    GameScripts::Game& Game() const { return Intent()->Game; }
    const Parts& GetParts() const { return _parts; }
    // The level shown (or last shown); null before the first.
    const std::shared_ptr<Levels::Level>& ShownLevel() const { return _level; }
    bool LevelSubscribed() const { return !_levelEvents.Empty(); }
    bool IsDarkMode() const { return _isDarkMode; }

    void OnLevelStarted(Levels::Level& level);
    // The level's pictures could not be fetched: the screen says so, and leads back.
    void OnLevelPicturesMissing(Levels::Level& level);
    bool PicturesMissingShown() const;
    Engine::Task<> OnLevelWin(Levels::Level& level);
    Engine::Task<> OnLevelLose(Levels::Level& level);
    Engine::Task<> OpenNoLiveWindow();
    Engine::Task<> OpenLoseWindow();
    Engine::Task<> OnBackButtonClick();
    Engine::Task<> OnSettingsButtonClick();
    Engine::Task<> OpenLobby();
    void OnSkipButtonClick();
    void OnUseHintsButtonClick();
    void AddHintOnWatchAd();
    void HintAnalytic();
    void StartNewLevel();
    void ShowLevelSolution();
    void UpdateTimer(float timer);
    void UpdateLevelNumber(int levelNumber);
    // The flash of a wrong tap says what the level's tuning takes off.
    void UpdatePenaltyFlash(float penaltySeconds);
    void UpdateHintButton(int hints);
    void SetColorMode(bool isDarkMode);
    void SetTimer();
    // The help panel at the first opening of the screen ever (whatever the level), never again.
    void ShowTutorialOnce();
    void RefreshHint();
    void OnDifferentCountChanged(int count);
    // The level in play gave way (Game::LevelUnplayable): no loss, no window; the notice says
    // why, and the next level starts once it has been read.
    Engine::Task<> OnLevelUnplayable(std::string reason);

    bool OnBackKey() override;

protected:
    void OnOpening() override;
    void OnClosing() override;
    // Keeps the pinch sensitivity right for the canvas's scale.
    void Update(float deltaTime) override;

private:
    void ShowPicturesMissing(bool shown);
    // The level's countdown, finds and wrong taps, from its start to its end.
    void FollowLevel();
    void StopFollowingLevel();
    int DifferentCount() const;
    // Handlers for events that take no task.
    void OnBackClicked();
    void OnSettingsClicked();
    void OnWin(Levels::Level& level);
    void OnLose(Levels::Level& level);
    void OnUnplayable(const std::string& reason);
    void ShowNotice(const std::string& reason);
    void OnDifferentClicked();

    Parts _parts;
    GameScreens& _screens;
    Engine::IKeyValueStore& _store;
    Quorvel::Foundation::Analytics::IAnalytics& _analytics;
    std::shared_ptr<Levels::Level> _level;
    bool _isDarkMode = false;
    bool _leavingForLobby = false;  // OpenLobby is closing the windows above
    float _sensitivityScale = 0;    // the canvas scale the pinch sensitivity was set for
    // Cancelled when the screen closes: a flow still waiting (the pause after a win) ends.
    Engine::CancellationTokenSource _flows;
    Engine::Subscriptions _levelEvents;
};

}  // namespace GameScripts::UI::Windows
