#include "game/ui/windows/ScrollWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Tweens.h"
#include "game/Game.h"
#include "game/LobbyLayout.h"
#include "game/ui/windows/LobbyWindow.h"
#include "shell/ui/ObserveChildTransform.h"

namespace GameScripts::UI::Windows {

ScrollWindow::ScrollWindow(Engine::UI::Node& node, LobbyWindow& lobby, Parts parts,
                           Engine::IKeyValueStore& store, std::function<void()> restartScene)
    : Component(node),
      _lobby(lobby),
      _parts(std::move(parts)),
      _store(store),
      _restartScene(std::move(restartScene)) {
    // The content is hidden while the lobby is closed, and the lobby raises Open before it
    // shows it: the map listens from its creation on, not from when it first shows.
    ForLife().On(_lobby.Open, this, &ScrollWindow::SetupLevel);
}

ScrollWindow::~ScrollWindow() = default;

int ScrollWindow::SlotOf(int levelNumber) {
    const int slot = (levelNumber - 1) % SlotCount;
    return slot < 0 ? slot + SlotCount : slot;
}

float ScrollWindow::ScrollTarget(float contentHeight, float viewHeight, float slotY) {
    const float a = contentHeight;
    const float v = viewHeight;
    const float b = a * 0.5f + (slotY + v * -0.25f);
    return (b + v * (b / a)) / a;
}

float ScrollWindow::KeepClear(float target, float contentHeight, float viewHeight, float slotY,
                              float below, float above) {
    const float hidden = contentHeight - viewHeight;
    if (hidden <= 0) return 0;
    // The slot's height above the view's bottom edge at a position t is its height above the
    // map's bottom less t times the map's hidden height.
    const float height = contentHeight * 0.5f + slotY;
    const float low = below;
    const float high = viewHeight - above;
    const float wanted =
        low <= high ? std::clamp(height - target * hidden, low, high) : (low + high) * 0.5f;
    return std::clamp((height - wanted) / hidden, 0.0f, 1.0f);
}

void ScrollWindow::SetupLevel() {
    const int levelNumber = _lobby.Game().LevelNumber();
    if (levelNumber > SlotCount) {
        _store.SetInt(GameScripts::LobbyLayout::Key, GameScripts::LobbyLayout::Standard);
        Engine::Log::Info(
            "Lobby: level {} is past the map's {} slots; the standard lobby takes over",
            levelNumber, SlotCount);
        if (_restartScene) _restartScene();
    }
    const int level = SlotOf(levelNumber);
    if (level >= static_cast<int>(_parts.levels.size())) {
        Engine::Log::Error("Lobby: the map has {} slots, none for level {}", _parts.levels.size(),
                           levelNumber);
        return;
    }
    MoveToLevelButton(level);
    Engine::UI::RectTransform& slot = *_parts.levels[level];
    _parts.button->SetPosition(slot.Position());
    slot.GetNode().SetActive(true);
    if (slot.GetNode().ChildCount() > 0) slot.GetNode().Child(0).SetActive(false);
    for (int i = 0; i < level; ++i) {
        Engine::UI::Node& before = _parts.levels[i]->GetNode();
        before.SetActive(true);
        // A kept lobby may have shown this slot as the current one at an earlier opening.
        if (before.ChildCount() > 0) before.Child(0).SetActive(true);
    }
    for (std::size_t i = 0; i < _parts.locked.size(); ++i) {
        _parts.locked[i]->GetNode().SetActive(static_cast<int>(i) > level);
    }
}

void ScrollWindow::MoveToLevelButton(int level) {
    _parts.observe->Play();
    const float a = _parts.content->Size().y;
    const float v = _parts.scroll->Transform().Size().y;
    const float y = _parts.levels[level]->LocalPosition().y;
    // The first and last slots would ask for a position past the ends of the map, which
    // would show empty ground: the scroll stops at the ends.
    const float t =
        KeepClear(ScrollTarget(a, v, y), a, v, y, _parts.clearanceBelow, _parts.clearanceAbove);
    _scrollTween.Kill();
    _scrollTween = Engine::UI::Tweens::NormalizedPos(*_parts.scroll, {0.5f, t}, ScrollDuration);
}

}  // namespace GameScripts::UI::Windows
