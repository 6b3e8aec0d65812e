/*
 * Builds the help panel's node tree in code and hands back the Tutorial component that runs it.
 * The blocker and the panel's area are siblings under the parent, and the three help rows come
 * from one table of steps, laid out by fixed offsets. The Tutorial is attached last, because it
 * needs the finished close button and the blocker.
 */
#include "game/ui/TutorialTemplate.h"

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Tutorial.h"
#include "shell/ui/PressedButton.h"
#include "shell/ui/SafeArea.h"

namespace GameScripts::UI {

using Engine::UI::Color;
using Engine::UI::Node;

namespace {

struct Step {
    const char* name;
    // Points at a sprite handle inside the caller's WindowArt, so a Step is good only while that
    // art lives.
    const std::shared_ptr<Engine::Picture>* picture;
    bool onBadge;  // a tinted icon drawn on a round badge
    std::vector<const char*> lines;
};

}  // namespace

Tutorial& BuildTutorial(Node& parent, const WindowArt& art, const ModeColors& colors,
                        bool isDarkMode) {
    const Color ink = colors.Ink(isDarkMode);

    // Kept outside the area node, so it is switched on and off by itself: closing destroys the
    // area but only hides this.
    Node& blocker = Stretch(parent, "HelpBlocker");
    AddSprite(blocker, art.white, WindowColors::Dim, 0, true);

    Node& area = Stretch(parent, "Tutorial");
    area.AddComponent<Core::UI::SafeArea>();
    Node& panel = Place(area, "panel", {0.5f, 0.5f}, {0, 0}, {920, 1280});
    panel.Transform().SetPivot({0.5f, 0.5f});
    Node& shadow = Stretch(panel, "shadow");
    // On a stretched node the size delta is added to the parent's size, so the shadow is 984 by
    // 1344 behind a 920 by 1280 panel.
    shadow.Transform().SetSizeDelta({64, 64});
    AddSprite(shadow, art.panelShadow, Color::White(), 128);
    AddSprite(Stretch(panel, "face"), art.panel, colors.Panel(isDarkMode), 64, true);

    AddLabel(Place(panel, "title", {0.5f, 1}, {0, -50}, {800, 110}), "How to play", 72, ink);

    const Step steps[] = {
        {"find",
         &art.tutorialTap,
         false,
         {"Spot what differs between", "the two pictures and tap", "it on either one."}},
        {"zoom",
         &art.tutorialPinch,
         false,
         {"Pinch to zoom in, drag to", "look around. Both pictures", "move together."}},
        {"hint",
         &art.hint,
         true,
         {"Stuck? The hint shows one", "difference. Careful: a", "wrong tap costs time!"}},
    };
    constexpr float StepTop = -200;
    // Rows are 240 high, so a pitch of 270 leaves gaps of 30. They start 200, 470 and 740 below
    // the panel's top, and the last ends at 980, above the close button, whose top is at 1080.
    constexpr float StepHeight = 270;
    for (int i = 0; i < 3; ++i) {
        const Step& step = steps[i];
        Node& row = Place(panel, step.name, {0.5f, 1},
                          {0, StepTop - StepHeight * static_cast<float>(i)}, {820, 240});
        Node& picture = Place(row, "picture", {0, 0.5f}, {0, 0}, {220, 220});
        if (step.onBadge) {
            Node& badge = Stretch(picture, "badge");
            // Negative deltas shrink a stretched node: the badge is 220 - 60 = 160 across and its
            // icon 160 - 70 = 90.
            badge.Transform().SetSizeDelta({-60, -60});
            AddSprite(badge, art.roundButton, WindowColors::Accent);
            Node& icon = Stretch(badge, "icon");
            icon.Transform().SetSizeDelta({-70, -70});
            AddSprite(icon, *step.picture, Color::White());
        } else {
            AddSprite(picture, *step.picture, Color::White());
        }
        const float lineHeight = 56;
        // Centres the block of lines on the row's middle: three lines sit at 56, 0 and -56. A step
        // needs at least one line, since size() is unsigned and 0 - 1 would wrap.
        const float firstLine = lineHeight * static_cast<float>(step.lines.size() - 1) / 2;
        for (std::size_t l = 0; l < step.lines.size(); ++l) {
            Node& line = Place(row, "line" + std::to_string(l + 1), {0, 0.5f},
                               {250, firstLine - lineHeight * static_cast<float>(l)}, {570, 56});
            auto& text = AddLabel(line, step.lines[l], 40, ink);
            text.SetAlignment(Engine::UI::TextAlignment::Left);
        }
    }

    Node& close = Place(panel, "Close", {0.5f, 0}, {0, 60}, {480, 140});
    AddSprite(close, art.button, WindowColors::Accent, 52, true);
    auto& pressed = close.AddComponent<Core::UI::PressedButton>();
    AddLabel(Stretch(close, "label"), "Got it!", 58, Color::White());

    // Goes on the area, the node that ClosePanel destroys, so the whole panel goes with it.
    auto& tutorial = area.AddComponent<Tutorial>(pressed, blocker);
    area.SetActive(false);
    blocker.SetActive(false);
    return tutorial;
}

}  // namespace GameScripts::UI
