#pragma once

#include <string_view>

namespace GameScripts {

// Which of the two lobby templates start-up opens, as the save holds it: the window manager's
// template position 0 or 1. Anything else stored is read as the standard lobby.
struct LobbyLayout {
    static constexpr std::string_view Key = "Lobby";
    static constexpr int Standard = 0;
    static constexpr int Map = 1;
};

}  // namespace GameScripts
