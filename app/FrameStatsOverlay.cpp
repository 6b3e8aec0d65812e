/*
 * Builds a dark panel with two text lines of frame timing figures and rewrites that text in place.
 * Build makes the nodes and stores the panel and text pointers that SetVisible and Refresh then
 * use, so a component has to come from Build before it is shown. While visible, Update adds up
 * frame time and calls Refresh each time the interval has passed.
 */
#include "app/FrameStatsOverlay.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {

using namespace Engine::UI;

FrameStatsOverlay::FrameStatsOverlay(Node& node, const FrameStats& stats)
    : Component(node), _stats(stats) {}

FrameStatsOverlay& FrameStatsOverlay::Build(Node& parent, const FrameStats& stats, bool visible) {
    Node& node = parent.AddChild("FrameStatsOverlay");
    node.Transform().StretchToParent();
    FrameStatsOverlay& overlay = node.AddComponent<FrameStatsOverlay>(stats);
    Node& panel = node.AddChild("Panel");
    // Top centre, between the screens' corner buttons (back, settings), which stay in sight.
    panel.Transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    panel.Transform().SetPivot({0.5f, 1});
    panel.Transform().SetAnchoredPosition({0, -12});
    panel.Transform().SetSizeDelta({640, 104});
    Image& background = panel.AddComponent<Image>();
    background.SetColor({0, 0, 0, 0.85f});
    background.SetRaycastTarget(false);  // figures, not a control: taps go through
    for (int i = 0; i < 2; ++i) {
        Node& line = panel.AddChild(i == 0 ? "Now" : "Percentiles");
        line.Transform().SetAnchors({0, 1}, {1, 1});
        line.Transform().SetPivot({0.5f, 1});
        // The lines start at -8 and -54; at 44 high they leave a gap of 2 and end 98 down, inside
        // the panel's 104.
        line.Transform().SetAnchoredPosition({0, -8.0f - 46.0f * static_cast<float>(i)});
        line.Transform().SetSizeDelta({-24, 44});
        Text& text = line.AddComponent<Text>();
        text.SetFontSize(30);
        text.SetAlignment(TextAlignment::Left);
        text.SetColor({0.6f, 1.0f, 0.6f, 1});
        text.SetRaycastTarget(false);
        overlay._lines[i] = &text;
    }
    overlay._panel = &panel;
    overlay._visible = !visible;  // so that SetVisible applies it
    overlay.SetVisible(visible);
    return overlay;
}

void FrameStatsOverlay::SetVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    _panel->SetActive(visible);
    if (visible) {
        GetNode().SetAsLastSibling();
        // Update stops counting while hidden, so without this the old figures would stay up until
        // the interval ran out.
        Refresh();
    }
}

void FrameStatsOverlay::Update(float deltaTime) {
    if (!_visible) return;
    _sinceRefresh += deltaTime;
    if (_sinceRefresh >= RefreshSeconds) Refresh();
}

void FrameStatsOverlay::Refresh() {
    // Time past the interval is dropped, not carried over, so one long frame causes a single
    // refresh.
    _sinceRefresh = 0;
    const FrameStats::Summary summary = _stats.Summarize(WindowFrames);
    // Calling back() on an empty container is undefined, so the figure is 0 until a frame has been
    // recorded.
    const double last = _stats.Frames().empty() ? 0 : _stats.Frames().back().busyMs;
    _lines[0]->SetText(
        fmt::format("frame {:.1f} ms   over 16.7: {}", last, summary.slowFrames.size()));
    _lines[1]->SetText(fmt::format("p50 {:.1f}  p95 {:.1f}  p99 {:.1f}  max {:.1f}", summary.p50,
                                   summary.p95, summary.p99, summary.max));
}

}  // namespace App
