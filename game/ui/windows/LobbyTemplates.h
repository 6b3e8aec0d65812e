#pragma once

#include <functional>
#include <memory>

#include "engine/core/IKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/Vector2.h"

namespace Engine::UI {
class Node;
}

namespace GameScripts::UI {

class LobbyWindow;
class LobbyScreens;

// The lobby's sprites, loaded once by the composition root. A missing sprite draws as a plain
// rectangle of its tint.
struct LobbyArt {
    std::shared_ptr<Engine::Picture> wallpaperMagnifier;
    std::shared_ptr<Engine::Picture> wallpaperTwinkle;
    std::shared_ptr<Engine::Picture> button;
    std::shared_ptr<Engine::Picture> roundButton;
    std::shared_ptr<Engine::Picture> livesPlate;
    std::shared_ptr<Engine::Picture> heartFull;
    std::shared_ptr<Engine::Picture> heartEmpty;
    std::shared_ptr<Engine::Picture> gear;
    std::shared_ptr<Engine::Picture> play;
    std::shared_ptr<Engine::Picture> likeHeart;
    std::shared_ptr<Engine::Picture> likeHeartLiked;
    std::shared_ptr<Engine::Picture> medal;
    std::shared_ptr<Engine::Picture> white;
    std::shared_ptr<Engine::Picture> lock;
    std::shared_ptr<Engine::Picture> mapSlot;
    std::shared_ptr<Engine::Picture> mapSlotDone;
    std::shared_ptr<Engine::Picture> mapMarker;
    std::shared_ptr<Engine::Picture> mapPathDot;

    static LobbyArt Load(Engine::Resources& resources);
};

// What the lobby templates need besides their art; every reference must outlive the windows.
struct LobbyTemplateServices {
    LobbyScreens& screens;
    Engine::Random& random;         // the like counter's number
    Engine::IKeyValueStore& store;  // the map lobby's hand-over to the standard lobby
    std::function<void()> restartScene;
};

// The standard lobby: level medal, lives, like counter, settings and play.
LobbyWindow& BuildLobbyWindow(Engine::UI::Node& parent, const LobbyArt& art,
                              const LobbyTemplateServices& services);
// The map lobby: lives, settings and play over the scrolling map of 25 levels.
LobbyWindow& BuildMapLobbyWindow(Engine::UI::Node& parent, const LobbyArt& art,
                                 const LobbyTemplateServices& services);

// Where the map puts the slot of level `slot + 1`, from the centre of the map (y up).
Engine::UI::Vector2 MapSlotPosition(int slot);
// The map's size in reference units.
Engine::UI::Vector2 MapSize();

}  // namespace GameScripts::UI
