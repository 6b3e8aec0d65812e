#pragma once

#include "engine/core/Event.h"
#include "engine/ui/PointerInput.h"

namespace GameScripts::Levels {

// What a Level needs of the board it is bound to. The board's LevelView derives from it.
class ILevelView {
public:
    // Bound levels hear ViewDestroyed and let go of the board.
    virtual ~ILevelView() { ViewDestroyed.Raise(); }

    // A tap hit no difference; the screen position in pixels.
    Engine::Event<Engine::UI::Vector2> WrongPlaceClicked;
    // A difference that was not found before has just been found.
    Engine::Event<> DifferentClicked;
    // Raised as the board goes away.
    Engine::Event<> ViewDestroyed;

    // Marks every difference not yet found as found, without raising DifferentClicked.
    virtual void ShowSolution() = 0;
};

}  // namespace GameScripts::Levels
