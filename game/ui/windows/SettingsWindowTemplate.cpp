/*
 * Builds the settings pop-up as a node tree in code and wraps that builder in a template. The
 * builder collects pointers to the nodes' components in a Parts value while it creates them, then
 * moves it into the window component, whose constructor subscribes to the switches and the close
 * button. So the window has to be added last, once its parts are filled in.
 */
#include "game/ui/windows/SettingsWindowTemplate.h"

#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/windows/SettingsWindow.h"
#include "shell/ui/AnimatedToggle.h"
#include "shell/ui/SafeArea.h"
#include "shell/ui/WindowAnimationController.h"

namespace GameScripts::UI::Windows {

namespace {

using Engine::UI::Color;
using Engine::UI::Node;
using Engine::UI::Vector2;

constexpr Vector2 PanelSize{880, 870};
// Offset of the first row's centre from the panel's top edge. The fourth is centred at -250 - 3 *
// 165 = -745 and ends at -820, 50 units above the bottom of the 870-unit panel.
constexpr float RowTop = -250;
// Must stay at or above RowHeight, or neighbouring tap areas overlap; 165 against 150 leaves 15
// units between them.
constexpr float RowStep = 165;
// Touch targets are at least 48 dp: 146 units on a 360 dp wide phone.
constexpr float RowHeight = 150;
constexpr float CloseTarget = 150;
constexpr Vector2 TrackSize{176, 88};
constexpr float KnobSize = 74;
// How far the knob's centre moves either way from the track's middle: (176 - 88) / 2 = 44. The
// 74-unit knob then keeps 7 units from the track's end, the same as from its top and bottom.
constexpr float KnobTravel = (TrackSize.x - TrackSize.y) / 2;

// The switch takes taps on its whole row (icon and label included), drawn on its right end.
Core::UI::AnimatedToggle& BuildSwitch(Node& row, const WindowArt& art, const std::string& name) {
    Node& node = Stretch(row, name);
    // Invisible, but it gives the row-wide node a surface to tap; the track itself is added
    // without one.
    AddSprite(node, nullptr, Color::Clear(), 0, true);
    Node& trackNode = Place(node, "track", {1, 0.5f}, {0, 0}, TrackSize);
    auto& track = AddSprite(trackNode, art.toggleTrack, WindowColors::SwitchOn, 0, false);
    Node& knob = Place(trackNode, "knob", {0.5f, 0.5f}, {0, 0}, {KnobSize, KnobSize});
    knob.Transform().SetPivot({0.5f, 0.5f});
    AddSprite(knob, art.toggleKnob, Color::White());
    auto& animator = node.AddComponent<Engine::UI::Animator>();
    // Off puts the knob 44 units left of the middle, on 44 units right, each with its own track
    // colour.
    Core::UI::AnimatedToggle::AddSlidingKnobStates(
        animator, track, knob.Transform(),
        {{-KnobTravel, 0}, {KnobTravel, 0}, WindowColors::SwitchOff, WindowColors::SwitchOn});
    return node.AddComponent<Core::UI::AnimatedToggle>(true);
}

}  // namespace

SettingsWindow& BuildSettingsWindow(Node& parent, const WindowArt& art) {
    Node& root = Stretch(parent, "SettingsWindow");
    Node& content = Stretch(root, "content");
    auto& fade = content.AddComponent<Engine::UI::CanvasGroup>();
    // Lies outside the safe area node, so it dims the whole content, and takes taps beside the
    // panel.
    AddSprite(Stretch(content, "dim"), art.white, WindowColors::Dim, 0, true);
    Node& safeArea = Stretch(content, "safeArea");
    safeArea.AddComponent<Core::UI::SafeArea>();

    SettingsWindow::Parts parts;
    Node& panel = Place(safeArea, "panel", {0.5f, 0.5f}, {0, 0}, PanelSize);
    panel.Transform().SetPivot({0.5f, 0.5f});
    // Created before the face so that it is drawn behind it; as a child of the panel it moves
    // along with it.
    Node& shadow = Stretch(panel, "shadow");
    shadow.Transform().SetSizeDelta({64, 64});  // the shadow reaches 32 units past the panel
    AddSprite(shadow, art.panelShadow, Color::White(), 128);
    Node& face = Stretch(panel, "face");
    // Only a starting colour: SetColorMode() repaints the panel and everything in `inked` at
    // opening.
    parts.panel = &AddSprite(face, art.panel, ModeColors::StockLight, 64, true);

    Node& title = Place(panel, "title", {0.5f, 1}, {0, -60}, {600, 110});
    parts.inked.push_back(&AddLabel(title, "Settings", 76, ModeColors::StockDark));

    // A finger-sized target around the round face.
    Node& close = Place(panel, "closeButton", {1, 1}, {-17, -17}, {CloseTarget, CloseTarget});
    AddSprite(close, nullptr, Color::Clear(), 0, true);
    // Centred in the 150-unit target, the 112-unit face leaves 19 units of tappable margin on each
    // side.
    Node& closeFace = Place(close, "face", {0.5f, 0.5f}, {0, 0}, {112, 112});
    closeFace.Transform().SetPivot({0.5f, 0.5f});
    AddRoundIcon(closeFace, art, art.close, WindowColors::Accent);
    parts.closeButton = &close.AddComponent<Engine::UI::Button>();

    // `toggle` is the address of a field in `parts`, so the loop can store each new switch there.
    struct Row {
        const char* name;
        const char* label;
        const std::shared_ptr<Engine::Picture>* icon;
        Core::UI::AnimatedToggle** toggle;
    };
    const Row rows[] = {
        {"soundsToggle", "Sound", &art.sound, &parts.soundsToggle},
        {"musicToggle", "Music", &art.music, &parts.musicToggle},
        {"vibroToggle", "Vibration", &art.vibration, &parts.vibroToggle},
        {"darkModeToggle", "Dark mode", &art.moon, &parts.darkModeToggle},
    };
    // The bound must match `rows`. A fifth row would be centred at -910, below the panel's 870
    // units, so PanelSize would have to grow too.
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        Node& row = Place(panel, std::string(r.name) + "Row", {0.5f, 1},
                          {0, RowTop - RowStep * static_cast<float>(i)}, {720, RowHeight});
        row.Transform().SetPivot({0.5f, 0.5f});
        Node& icon = Place(row, "icon", {0, 0.5f}, {0, 0}, {84, 84});
        parts.inked.push_back(&AddSprite(icon, *r.icon, ModeColors::StockDark));
        Node& label = Place(row, "label", {0, 0.5f}, {120, 0}, {380, 90});
        auto& text = AddLabel(label, r.label, 54, ModeColors::StockDark);
        text.SetAlignment(Engine::UI::TextAlignment::Left);
        parts.inked.push_back(&text);
        *r.toggle = &BuildSwitch(row, art, r.name);
    }

    root.AddComponent<Engine::UI::Animator>();
    auto& animation = root.AddComponent<Core::UI::WindowAnimationController>();
    animation.UsePopAnimation(panel, fade);
    parts.windowAnimationController = &animation;

    // `parts` is moved from here, so nothing may be added to it afterwards.
    auto& window = root.AddComponent<SettingsWindow>(std::move(parts));
    window.SetContent(&content);
    // The same instance serves later openings, which is why OnOpening() reloads the states and
    // colours each time.
    window.SetNeedCache(true);
    return window;
}

Core::UI::WindowTemplate SettingsWindowTemplate(const WindowArt& art) {
    // Nothing is built until the lambda is called. Its explicit return type keeps the result a
    // reference; a deduced one would be a copy.
    return Core::UI::WindowTemplate::Of<SettingsWindow>(
        [&art](Node& parent) -> SettingsWindow& { return BuildSettingsWindow(parent, art); });
}

}  // namespace GameScripts::UI::Windows
