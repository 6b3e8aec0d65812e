#pragma once

#include <cstdint>

namespace GameScripts::UI::Windows {

// The outcome of the lose window.
enum class LoseWindowResult : std::int32_t {
    Close = 0,         // give up: back to the lobby
    RestartGame = 1,   // play the same level again
    ShowSolution = 2,  // reveal the differences; the level counts as won
};

}  // namespace GameScripts::UI::Windows
