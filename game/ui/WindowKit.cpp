/*
 * Provides the building blocks that templates call to make interface nodes. Place and Stretch
 * create a child and set its rect, then AddLabel, AddSprite and the round icon helpers put
 * components on it. The rect has to be set before a round icon is added, because the glyph is
 * sized from it. Pictures come from a WindowArt, which holds shared handles loaded by name.
 */
#include "game/ui/WindowKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/configs/Configurations.h"
#include "game/ui/windows/ModeColors.h"

namespace GameScripts::UI {

using Engine::UI::Color;
using Engine::UI::Node;
using Engine::UI::Vector2;

WindowArt WindowArt::Load(Engine::Resources& resources) {
    auto load = [&resources](const char* name) {
        // The name "panel" becomes "UI/panel@2x".
        return resources.LoadPicture(std::string("UI/") + name + "@2x");
    };
    WindowArt art;
    art.panel = load("panel");
    art.panelShadow = load("panel_shadow");
    art.button = load("button");
    art.roundButton = load("button_round");
    art.white = load("white");
    art.close = load("close");
    art.sound = load("sound");
    art.music = load("music");
    art.vibration = load("vibration");
    art.moon = load("moon");
    art.hint = load("hint");
    art.toggleTrack = load("toggle_track");
    art.toggleKnob = load("toggle_knob");
    art.tutorialTap = load("tutorial_tap");
    art.tutorialPinch = load("tutorial_pinch");
    art.splashLogo = load("splash_logo");
    return art;
}

ModeColors ModeColors::From(const Configs::Configurations& configurations) {
    ModeColors colors;
    colors.light = Windows::ModeColor(configurations, false);
    colors.dark = Windows::ModeColor(configurations, true);
    return colors;
}

void Layout(Node& node, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    auto& t = node.Transform();
    // Both anchors meet at one point, so the size delta set below is the node's full size and does
    // not follow the parent's.
    t.SetAnchors(anchor, anchor);
    t.SetPivot(pivot);
    t.SetAnchoredPosition(position);
    t.SetSizeDelta(size);
}

Node& Place(Node& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    Node& node = parent.AddChild(name);
    // With the anchor as pivot, offsets run from the matching edge: anchor {0.5, 1} and position
    // {0, -50} put the node's top edge 50 below the parent's top.
    Layout(node, anchor, anchor, position, size);
    return node;
}

Node& Stretch(Node& parent, const std::string& name) {
    Node& node = parent.AddChild(name);
    node.Transform().StretchToParent();
    return node;
}

Engine::UI::Text& AddLabel(Node& node, const std::string& text, float fontSize, Color color) {
    auto& label = node.AddComponent<Engine::UI::Text>(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    // Keeps a label laid over a button from taking the button's presses.
    label.SetRaycastTarget(false);
    return label;
}

Engine::UI::Image& AddSprite(Node& node, const std::shared_ptr<Engine::Picture>& picture,
                             Color color, float border, bool hit) {
    auto& image = node.AddComponent<Engine::UI::Image>();
    image.SetPicture(picture);
    image.SetColor(color);
    image.SetRaycastTarget(hit);
    if (picture && border > 0) {
        // The sprites are at double density: borders in source pixels are twice the 1x ones.
        image.SetBorder(border * 2, border * 2, border * 2, border * 2);
        // Halves the doubled border again when drawn: a border of 52 cuts 104 source pixels and
        // shows as 52 units.
        image.SetBorderScale(0.5f);
    }
    return image;
}

void AddRoundIcon(Node& node, const WindowArt& art, const std::shared_ptr<Engine::Picture>& icon,
                  Color color) {
    AddSprite(node, art.roundButton, color, 0, true);
    Node& glyph = node.AddChild("icon");
    glyph.Transform().StretchToParent();
    // This equals the node's size only when its anchors meet at a point, as Layout sets them; on a
    // stretched node it would be the difference from the parent.
    const Vector2 size = node.Transform().SizeDelta();
    // Shrinks the stretched glyph to 55% of the face: a 100-unit node gets a delta of -45 and a
    // 55-unit icon.
    glyph.Transform().SetSizeDelta(size * -0.45f);
    AddSprite(glyph, icon, Color::White());
}

// The Button joins the face's hit-target Image on the same node, while the glyph child takes no
// hits.
Engine::UI::Button& AddRoundIconButton(Node& node, const WindowArt& art,
                                       const std::shared_ptr<Engine::Picture>& icon, Color color) {
    AddRoundIcon(node, art, icon, color);
    return node.AddComponent<Engine::UI::Button>();
}

}  // namespace GameScripts::UI
