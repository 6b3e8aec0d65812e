#pragma once

#include "game/ui/WindowKit.h"

namespace Engine::UI {
class Node;
}

namespace GameScripts::UI {

class Tutorial;

// The help panel over `parent` (the game screen's content): a blocker that dims the board and
// keeps taps off it (`HelpBlocker`), and a panel that shows how to find a difference, how to
// pinch to zoom and what the hint does, with the "Got it!" button `Close` that dismisses it on
// its press. Built hidden; the game screen calls OpenPanel on it.
Tutorial& BuildTutorial(Engine::UI::Node& parent, const WindowArt& art, const ModeColors& colors,
                        bool isDarkMode);

}  // namespace GameScripts::UI
