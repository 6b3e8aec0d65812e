#pragma once

#include <cstdint>

namespace GameScripts::UI::Windows {

// The outcome of the no-lives window and of the quit prompt.
enum class WindowResult : std::int32_t {
    Close = 0,   // leave: back to the lobby
    Reward = 1,  // take the offer: a life (no-lives window) or stay in the level (quit prompt)
};

}  // namespace GameScripts::UI::Windows
