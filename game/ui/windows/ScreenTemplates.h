#pragma once

// The templates of the game screen and of the windows that end or interrupt a level, for the
// window manager's list. Node names follow the windows' fields without the underscore
// (`useHintButton`, `nextLevelButton`), so scripts can tap them by name.

#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "game/levels/BoardTemplates.h"
#include "shell/ui/WindowTemplate.h"

namespace Engine {
class IHaptics;
class IKeyValueStore;
}  // namespace Engine

namespace Engine::UI {
class Node;
}

namespace Quorvel::Foundation::Analytics {
class IAnalytics;
}

namespace GameScripts::UI::Windows {

class CloseWindow;
class GameScreens;
class GameWindow;
class LoseWindow;
class NoLiveWindow;
class WinWindow;

// The sprites of these windows, loaded once by the composition root. A missing sprite draws as
// a plain rectangle of its tint.
struct ScreenArt {
    std::shared_ptr<Engine::Picture> button;
    std::shared_ptr<Engine::Picture> roundButton;
    std::shared_ptr<Engine::Picture> panel;
    std::shared_ptr<Engine::Picture> panelShadow;
    std::shared_ptr<Engine::Picture> pill;
    std::shared_ptr<Engine::Picture> badge;
    std::shared_ptr<Engine::Picture> progressTrack;
    std::shared_ptr<Engine::Picture> progressFill;
    std::shared_ptr<Engine::Picture> back;
    std::shared_ptr<Engine::Picture> gear;
    std::shared_ptr<Engine::Picture> skip;
    std::shared_ptr<Engine::Picture> hint;
    std::shared_ptr<Engine::Picture> video;
    std::shared_ptr<Engine::Picture> close;
    std::shared_ptr<Engine::Picture> play;
    std::shared_ptr<Engine::Picture> heartFull;
    std::shared_ptr<Engine::Picture> heartEmpty;
    std::shared_ptr<Engine::Picture> pathPlaceholder;
    std::shared_ptr<Engine::Picture> pathCurrent;
    std::shared_ptr<Engine::Picture> pathCompleted;
    std::shared_ptr<Engine::Picture> trophy;
    std::shared_ptr<Engine::Picture> resultStar;
    std::shared_ptr<Engine::Picture> ribbon;
    std::shared_ptr<Engine::Picture> hourglass;
    std::shared_ptr<Engine::Picture> heartBroken;
    Levels::BoardArt board;

    static ScreenArt Load(Engine::Resources& resources);
};

// What the templates need besides their art; every reference must outlive the windows.
struct ScreenTemplateServices {
    GameScreens& screens;
    Engine::IKeyValueStore& store;  // the tutorial's key, the vibration flag, the hints
    Engine::IHaptics& haptics;      // the low-time warning
    Quorvel::Foundation::Analytics::IAnalytics& analytics;  // "use_hint"
};

// Seconds of the hint button's pulse: the scale at its top and one half of it.
inline constexpr float HintBounceSize = 1.12f;
inline constexpr float HintBounceDuration = 0.45f;

GameWindow& BuildGameWindow(Engine::UI::Node& parent, const ScreenArt& art,
                            const ScreenTemplateServices& services);
WinWindow& BuildWinWindow(Engine::UI::Node& parent, const ScreenArt& art);
LoseWindow& BuildLoseWindow(Engine::UI::Node& parent, const ScreenArt& art);
NoLiveWindow& BuildNoLiveWindow(Engine::UI::Node& parent, const ScreenArt& art);
CloseWindow& BuildCloseWindow(Engine::UI::Node& parent, const ScreenArt& art);

// The five templates above, for the window manager's list (in any place from position 2 on).
// `art` and `services` must outlive the manager.
std::vector<Core::UI::WindowTemplate> ScreenWindowTemplates(const ScreenArt& art,
                                                            const ScreenTemplateServices& services);

}  // namespace GameScripts::UI::Windows
