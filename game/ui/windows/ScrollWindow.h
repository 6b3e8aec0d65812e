#pragma once

#include <functional>
#include <vector>

#include "engine/core/IKeyValueStore.h"
#include "engine/ui/Component.h"
#include "engine/ui/Tween.h"

namespace Engine::UI {
class RectTransform;
class ScrollView;
}  // namespace Engine::UI

namespace Core::UI {
class ObserveChildTransform;
}

namespace GameScripts::UI {
class LobbyWindow;
}

namespace GameScripts::UI::Windows {

// The level map of the map lobby: 25 slots on a winding path, the marker on the current
// level's slot, and a scroll that brings that slot into view at every opening of the lobby.
// From level 26 on the map has no slot left: the map lobby hands over to the standard lobby
// for good (it stores the choice and restarts the scene).
class ScrollWindow final : public Engine::UI::Component {
public:
    static constexpr int SlotCount = 25;
    static constexpr float ScrollDuration = 0.5f;

    struct Parts {
        Engine::UI::ScrollView* scroll = nullptr;
        Engine::UI::RectTransform* content = nullptr;
        Core::UI::ObserveChildTransform* observe = nullptr;
        Engine::UI::RectTransform* button = nullptr;     // the current-level marker
        std::vector<Engine::UI::RectTransform*> levels;  // the slots of levels 1 to 25
        // The locked stones under those slots, hidden once their slot shows (a slot fading at
        // the map's edge would let its lock show through); may be empty.
        std::vector<Engine::UI::RectTransform*> locked;
        // How far the current slot's centre stays from the view's bottom and top edges
        // (units), where the map fades out.
        float clearanceBelow = 0;
        float clearanceAbove = 0;
    };

    // Follows `lobby`'s Open event for its whole life. `restartScene` reloads the active
    // scene (at the end of the frame).
    ScrollWindow(Engine::UI::Node& node, LobbyWindow& lobby, Parts parts,
                 Engine::IKeyValueStore& store, std::function<void()> restartScene);
    ~ScrollWindow() override;

    void SetupLevel();
    void MoveToLevelButton(int level);

    // The slot (0-based) that shows level number `levelNumber` (1-based): the map wraps.
    static int SlotOf(int levelNumber);
    // The scroll view's vertical position that brings a slot at local height `slotY` into
    // view, for content of height `contentHeight` in a view of height `viewHeight`.
    static float ScrollTarget(float contentHeight, float viewHeight, float slotY);
    // `target` moved as little as it takes to keep that slot's centre `below` units or more
    // above the view's bottom edge and `above` units or more below its top edge (halfway
    // between in a view too short for both), then kept within the ends of the map (0 to 1).
    static float KeepClear(float target, float contentHeight, float viewHeight, float slotY,
                           float below, float above);

    const Parts& GetParts() const { return _parts; }
    const Engine::UI::Tween& ScrollTween() const { return _scrollTween; }

private:
    LobbyWindow& _lobby;
    Parts _parts;
    Engine::IKeyValueStore& _store;
    std::function<void()> _restartScene;
    Engine::UI::Tween _scrollTween;
};

}  // namespace GameScripts::UI::Windows
