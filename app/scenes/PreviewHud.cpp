/*
 * Builds the preview's display once, in the constructor, and afterwards only changes texts,
 * colours and flags on the nodes it made there. The parts used in play hang under one node, while
 * the status line and the failure panel hang from the root, so a failure can hide all of play in
 * one step. The kept pointers refer to nodes and components in the parent's tree and are good only
 * as long as that tree stands.
 */
#include "app/scenes/PreviewHud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/TextLines.h"

namespace App {

namespace {

using Engine::UI::Color;
using Engine::UI::Node;
using Engine::UI::Text;
using Engine::UI::Vector2;

constexpr Color FlashRed{0.86f, 0.16f, 0.14f, 1};
constexpr Color WarningRed{1, 0, 0, 1};
constexpr Color ButtonLive{0.98f, 0.62f, 0.18f, 1};
constexpr Color ButtonSpent{0.62f, 0.60f, 0.58f, 1};

// A node hung from a point of its parent: `anchor` and `pivot` are the same corner or edge.
Node& Place(Node& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    Node& node = parent.AddChild(name);
    // With both anchors on one point, the size delta is the node's full size. A top-edge anchor
    // with position {0, -40} puts the node's top 40 units below the parent's.
    node.Transform().SetAnchors(anchor, anchor);
    node.Transform().SetPivot(anchor);
    node.Transform().SetAnchoredPosition(position);
    node.Transform().SetSizeDelta(size);
    return node;
}

Text& AddLabel(Node& node, float fontSize, Color color) {
    Text& text = node.AddComponent<Text>();
    text.SetFontSize(fontSize);
    text.SetColor(color);
    // Lets a tap through to what lies beneath, as the hint button needs under its own label.
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

PreviewHud::PreviewHud(Node& parent, Engine::Resources& resources, Color ink) : _ink(ink) {
    _root = &parent.AddChild("PreviewHud");
    _root->Transform().StretchToParent();
    _play = &_root->AddChild("Play");
    _play->Transform().StretchToParent();

    // Top band: title, countdown, count. The top picture begins about 380 units down.
    _title = &AddLabel(Place(*_play, "Title", {0.5f, 1}, {0, -40}, {1000, 60}), 40,
                       ink.WithAlpha(0.75f));
    // Measured down from the top, the countdown takes 110 to 240 and the count 250 to 320, which
    // keeps both above the picture.
    Node& timer = Place(*_play, "Timer", {0.5f, 1}, {0, -110}, {520, 130});
    _timer = &AddLabel(timer, 96, ink);
    // The wrong-tap flash: the time taken off, in red beside the countdown.
    Node& flash = Place(*_play, "TimerFlash", {0.5f, 1}, {300, -110}, {220, 130});
    _timerFlash = &flash.AddComponent<Engine::UI::CanvasGroup>();
    // The flash is in place from the start but invisible. SetPenalty changes only its text; this
    // group's alpha decides whether it shows.
    _timerFlash->SetAlpha(0);
    _timerFlash->SetBlocksRaycasts(false);
    Node& flashLabel = flash.AddChild("Label");
    flashLabel.Transform().StretchToParent();
    _timerFlashText = &AddLabel(flashLabel, 72, FlashRed);
    _found = &AddLabel(Place(*_play, "Found", {0.5f, 1}, {0, -250}, {700, 70}), 48, ink);

    // Bottom band: the hint button, under the bottom picture.
    Node& button = Place(*_play, "HintButton", {0.5f, 0}, {0, 150}, {380, 120});
    _hintBackground = &button.AddComponent<Engine::UI::Image>();
    // If the picture does not load, the button stays a plain tinted rectangle, so the border is
    // set only along with a picture.
    if (auto picture = resources.LoadPicture("UI/button@2x")) {
        _hintBackground->SetPicture(std::move(picture));
        _hintBackground->SetBorder(110, 110, 110, 110);
    }
    _hintBackground->SetColor(ButtonLive);
    _hintButton = &button.AddComponent<Engine::UI::Button>();
    Node& label = button.AddChild("Label");
    label.Transform().StretchToParent();
    _hintLabel = &AddLabel(label, 50, Color::White());

    _status =
        &AddLabel(Place(*_root, "Status", {0.5f, 0}, {0, 40}, {1000, 70}), 42, ink.WithAlpha(0.8f));
}

// This is the button's own event, so handlers added to it are called by the button directly.
Engine::Event<>& PreviewHud::HintClicked() {
    return _hintButton->Clicked;
}

void PreviewHud::SetTitle(const std::string& title) {
    _title->SetText(title);
}

std::string PreviewHud::FormatTimer(float secondsLeft) {
    // Fractions are cut off and negative time shows as zero: 125.7 gives 02:05, 0.4 gives 00:00.
    // The two digits are a minimum, so 6000 seconds gives 100:00.
    const int total = std::max(0, static_cast<int>(secondsLeft));
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

void PreviewHud::SetTimerWarning(bool warning) {
    _timer->SetColor(warning ? WarningRed : _ink);
}

void PreviewHud::SetTimer(float secondsLeft) {
    _timer->SetText(FormatTimer(secondsLeft));
}

void PreviewHud::SetPenalty(float seconds) {
    // Takes a positive amount and writes the minus itself. Rounding keeps a float just under a
    // whole number, such as 4.9999, from showing as 4.
    _timerFlashText->SetText(fmt::format("-{}", static_cast<int>(std::round(seconds))));
}

void PreviewHud::SetFound(int found, int total) {
    _found->SetText(fmt::format("Found {} of {}", found, total));
}

// The count does not decide whether the button works: the caller can turn it off while hints are
// left. Tint and interactability change together.
void PreviewHud::SetHints(int hintsLeft, bool available) {
    _hintLabel->SetText(fmt::format("Hint ({})", hintsLeft));
    _hintButton->SetInteractable(available);
    _hintBackground->SetColor(available ? ButtonLive : ButtonSpent);
}

void PreviewHud::SetStatus(const std::string& status) {
    _status->SetText(status);
}

std::vector<std::string> PreviewHud::WrapLines(const std::string& text, std::size_t width) {
    return GameScripts::UI::WrapLines(text, width);
}

void PreviewHud::ShowFailure(const std::string& headline, const std::string& details) {
    _play->SetActive(false);
    // The status line is outside _play, so hiding play does not clear it.
    _status->SetText({});
    Node& panel = Place(*_root, "Failure", {0.5f, 0.5f}, {0, 200}, {1000, 800});
    // Replaces the central pivot set by Place, so the panel hangs down from a point 200 units
    // above the centre.
    panel.Transform().SetPivot({0.5f, 1});
    AddLabel(Place(panel, "Headline", {0.5f, 1}, {0, 0}, {1000, 90}), 64, _ink).SetText(headline);
    constexpr std::size_t MaxLines = 8;
    const std::vector<std::string> lines = WrapLines(details, 44);
    for (std::size_t i = 0; i < lines.size() && i < MaxLines; ++i) {
        // The first line starts 30 units below the 90-unit headline. The eighth starts at -512 and
        // ends at -568, inside the 800-unit panel; further lines are dropped.
        const float y = -120.0f - 56.0f * static_cast<float>(i);
        AddLabel(Place(panel, "Detail" + std::to_string(i), {0.5f, 1}, {0, y}, {1000, 56}), 38,
                 _ink.WithAlpha(0.8f))
            .SetText(lines[i]);
    }
}

}  // namespace App
