#include "app/scenes/FrameOutlines.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {

namespace {

using Engine::UI::Color;
using Engine::UI::Node;
using Engine::UI::Vector2;

constexpr Color OutlineColor{1, 0.1f, 0.75f, 0.95f};
constexpr float Thickness = 4;  // content units, so the outline thickens as the picture zooms

// Where the two anchors differ, sizeDelta adds to the edge's length; where they coincide, it is
// the bar's whole thickness. A 100-unit edge thus gets a bar 104 long and 4 thick, which fills the
// corners.
void AddBar(Node& outline, const char* name, Vector2 anchorMin, Vector2 anchorMax,
            Vector2 sizeDelta) {
    Node& bar = outline.AddChild(name);
    bar.Transform().SetAnchors(anchorMin, anchorMax);
    bar.Transform().SetSizeDelta(sizeDelta);
    Engine::UI::Image& image = bar.AddComponent<Engine::UI::Image>();
    image.SetColor(OutlineColor);
    image.SetRaycastTarget(false);
}

}  // namespace

void AddFrameOutlines(Node& content,
                      std::span<const GameScripts::Configs::LevelConfig::Frame> frames,
                      int pictureWidth, int pictureHeight) {
    // A level started again, or the next one, replaces the outlines of the last.
    if (Node* old = content.Find("FrameOutlines"); old && !old->DestroyPending()) old->Destroy();
    if (pictureWidth <= 0 || pictureHeight <= 0) return;
    Node& layer = content.AddChild("FrameOutlines");
    layer.Transform().StretchToParent();
    const float w = static_cast<float>(pictureWidth), h = static_cast<float>(pictureHeight);
    int index = 0;
    for (const auto& frame : frames) {
        ++index;
        // Frames count from the picture's top-left with y down; anchors from the bottom-left.
        const Vector2 min{static_cast<float>(frame[0]) / w,
                          1 - static_cast<float>(frame[1] + frame[3]) / h};
        const Vector2 max{static_cast<float>(frame[0] + frame[2]) / w,
                          1 - static_cast<float>(frame[1]) / h};
        Node& outline = layer.AddChild("Frame" + std::to_string(index));
        outline.Transform().SetAnchors(min, max);
        outline.Transform().SetSizeDelta({0, 0});
        // Each bar is centred on its edge: half inside the frame, half outside.
        AddBar(outline, "Left", {0, 0}, {0, 1}, {Thickness, Thickness});
        AddBar(outline, "Right", {1, 0}, {1, 1}, {Thickness, Thickness});
        AddBar(outline, "Top", {0, 1}, {1, 1}, {Thickness, Thickness});
        AddBar(outline, "Bottom", {0, 0}, {1, 0}, {Thickness, Thickness});

        Node& label = outline.AddChild("Number");
        label.Transform().SetAnchors({0, 1}, {0, 1});
        label.Transform().SetPivot({0, 1});
        label.Transform().SetAnchoredPosition({6, -4});
        label.Transform().SetSizeDelta({60, 34});
        Engine::UI::Text& text = label.AddComponent<Engine::UI::Text>(std::to_string(index));
        text.SetFontSize(28);
        text.SetColor(OutlineColor);
        text.SetAlignment(Engine::UI::TextAlignment::Left);
        text.SetRaycastTarget(false);
    }
}

}  // namespace App
