#pragma once

#include "app/FrameStats.h"
#include "engine/ui/Component.h"

namespace Engine::UI {
class Node;
class Text;
}  // namespace Engine::UI

namespace App {

// A small live panel of the frame timer's figures over the last couple of seconds, in the
// top-left corner above everything (F3 shows and hides it). It refreshes its text a few times
// a second, so it costs a steady frame nothing.
class FrameStatsOverlay : public Engine::UI::Component {
public:
    FrameStatsOverlay(Engine::UI::Node& node, const FrameStats& stats);

    // Builds the panel as the last child of `parent`, hidden unless `visible`.
    static FrameStatsOverlay& Build(Engine::UI::Node& parent, const FrameStats& stats,
                                    bool visible);

    void SetVisible(bool visible);
    bool Visible() const { return _visible; }

    static constexpr std::size_t WindowFrames = 120;
    static constexpr float RefreshSeconds = 0.25f;

protected:
    void Update(float deltaTime) override;

private:
    void Refresh();

    const FrameStats& _stats;
    Engine::UI::Node* _panel = nullptr;
    Engine::UI::Text* _lines[2] = {nullptr, nullptr};
    bool _visible = false;
    float _sinceRefresh = 0;
};

}  // namespace App
