/*
 * Builds the debug console's node tree once, then keeps it in step with the ConsoleSession by
 * polling. Build lays out the fixed parts and hides the panel; after that Update calls Refresh,
 * which shows or hides the panel and rebuilds what has changed, using the registry's revision for
 * the command list and the session's for the argument buttons and texts. Taps go the other way:
 * the button handlers call the session and touch no widget, so their effect shows at the next
 * Refresh. BuildLayout has to run before Refresh, because it sets the pointers the other methods
 * use unchecked.
 */
#include "engine/ui/ConsoleOverlay.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {

constexpr Color Backdrop{0.04f, 0.05f, 0.08f, 0.96f};
constexpr Color RowColor{0.14f, 0.16f, 0.22f, 1};
constexpr Color ButtonColor{0.22f, 0.42f, 0.78f, 1};
constexpr Color Ink{0.94f, 0.95f, 0.97f, 1};
constexpr Color Dim{0.62f, 0.66f, 0.74f, 1};
constexpr Color Accent{1.0f, 0.78f, 0.30f, 1};
constexpr Color Good{0.55f, 0.90f, 0.55f, 1};
constexpr Color Bad{1.0f, 0.45f, 0.42f, 1};

constexpr float Margin = 30;
constexpr float ListTop = 120;
constexpr float ListHeight = 900;
constexpr float GroupHeight = 64;
constexpr float RowHeight = 112;
constexpr float RowGap = 10;
constexpr float OutputLineHeight = 40;

// A node hung from its parent's top-left, `size` big, `offset` right and down of that corner.
Node& PlaceTopLeft(Node& parent, const std::string& name, Vector2 offset, Vector2 size) {
    // The y axis points up and the anchor is the parent's top-left corner, so a distance downwards
    // becomes negative: an offset of {0, 25} gives the position {0, -25}.
    Node& node = parent.AddChild(name);
    node.Transform().SetAnchors({0, 1}, {0, 1});
    node.Transform().SetPivot({0, 1});
    node.Transform().SetAnchoredPosition({offset.x, -offset.y});
    node.Transform().SetSizeDelta(size);
    return node;
}

// A node spanning its parent's width less the margins, `height` tall, `top` below its top.
Node& PlaceRow(Node& parent, const std::string& name, float top, float height) {
    // With the anchors stretched across the parent, the size's x is a difference from the parent's
    // width: -60, around a centred pivot, leaves 30 free on each side.
    Node& node = parent.AddChild(name);
    node.Transform().SetAnchors({0, 1}, {1, 1});
    node.Transform().SetPivot({0.5f, 1});
    node.Transform().SetAnchoredPosition({0, -top});
    node.Transform().SetSizeDelta({-2 * Margin, height});
    return node;
}

Text& AddLabel(Node& node, const std::string& text, float fontSize, Color color,
               TextAlignment alignment = TextAlignment::Left) {
    Text& label = node.AddComponent<Text>(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // Labels stay out of hit-testing, so a tap on a button's text lands on the Image behind it.
    label.SetRaycastTarget(false);
    return label;
}

// A child label filling its parent, inset a little from the left edge.
Text& AddInsetLabel(Node& parent, const std::string& name, const std::string& text, float fontSize,
                    Color color, float top, float height) {
    // PlaceRow's side margins of 30 are replaced at once: a width difference of -40 leaves 20 on
    // each side.
    Node& node = PlaceRow(parent, name, top, height);
    node.Transform().SetSizeDelta({-40, height});
    return AddLabel(node, text, fontSize, color);
}

Button& AddButton(Node& node, const std::string& label, Color color) {
    // The Image is more than decoration: hit-testing needs a graphic that is a raycast target, and
    // the label is not one.
    node.AddComponent<Image>().SetColor(color);
    Button& button = node.AddComponent<Button>();
    Node& text = node.AddChild("Label");
    text.Transform().StretchToParent();
    AddLabel(text, label, 36, Ink, TextAlignment::Center);
    return button;
}

}  // namespace

ConsoleOverlay::ConsoleOverlay(Node& node, ConsoleSession& session)
    : Component(node), _session(session) {}

ConsoleOverlay& ConsoleOverlay::Build(Node& parent, ConsoleSession& session) {
    Node& node = parent.AddChild("DebugConsole");
    node.Transform().StretchToParent();
    ConsoleOverlay& overlay = node.AddComponent<ConsoleOverlay>(session);
    overlay.BuildLayout();
    // The panel is hidden and not the overlay's own node, because Update runs only while its node
    // is active: hiding that node would stop the polling that opens the console.
    overlay._panel->SetActive(false);
    // If the session is already open, this shows and fills the panel at once, without waiting for
    // the first Update.
    overlay.Refresh();
    return overlay;
}

void ConsoleOverlay::BuildLayout() {
    Node& root = GetNode();
    _panel = &root.AddChild("Panel");
    _panel->Transform().StretchToParent();
    _panel->AddComponent<Image>().SetColor(Backdrop);  // also keeps taps off the game below

    Node& title = PlaceRow(*_panel, "Title", 30, 70);
    // The row gives up 220 more on the right for the Close button. Narrowing alone would take 110
    // from each side, so the shift by -110 puts the left edge back at 30; the right edge ends 250
    // from the panel's, 20 short of the button.
    title.Transform().SetSizeDelta({-2 * Margin - 220, 70});
    title.Transform().SetAnchoredPosition({-110, -30});
    AddLabel(title, "Debug console", 48, Accent);

    Node& close = PlaceTopLeft(*_panel, "closeButton", {0, 25}, {200, 80});
    // Anchors, pivot and position all move to the top-right corner, replacing the top-left
    // placement, so the button keeps its distance from the right edge at any panel width.
    close.Transform().SetAnchors({1, 1}, {1, 1});
    close.Transform().SetPivot({1, 1});
    close.Transform().SetAnchoredPosition({-Margin, -25});
    AddButton(close, "Close", ButtonColor).Clicked.Add([this] { _session.SetOpen(false); });

    Node& viewport = PlaceRow(*_panel, "Commands", ListTop, ListHeight);
    viewport.AddComponent<Image>().SetColor(Backdrop.WithAlpha(0));  // drag anywhere in the list
    // The mask also matters for input: hit-testing skips the children of a masked node when the
    // point is outside it, so rows scrolled out of view take no taps.
    viewport.AddComponent<RectMask>();
    _list = &viewport.AddComponent<ScrollView>();
    _listContent = &viewport.AddChild("Content");
    _listContent->Transform().SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, a change of height grows the content downwards and leaves
    // the first row in place.
    _listContent->Transform().SetPivot({0.5f, 1});
    _listContent->Transform().SetSizeDelta({0, ListHeight});
    _list->SetContent(&_listContent->Transform());

    // From here y runs down the panel: usage at 1040, arguments at 1100, input at 1200, and output
    // from 1310 to 1790 (12 lines of 40). A changed height above moves everything below it.
    float y = ListTop + ListHeight + 20;
    _usage = &AddLabel(PlaceRow(*_panel, "Usage", y, 50), "", 32, Dim);
    y += 60;
    _argumentRow = &PlaceRow(*_panel, "Arguments", y, 80);
    y += 100;

    Node& inputBox = PlaceRow(*_panel, "Input", y, 90);
    // The same cut and shift as for the title, here for the Run button. The new position replaces
    // both coordinates, so -y has to be given again.
    inputBox.Transform().SetSizeDelta({-2 * Margin - 220, 90});
    inputBox.Transform().SetAnchoredPosition({-110, -y});
    inputBox.AddComponent<Image>().SetColor(RowColor);
    Node& inputText = inputBox.AddChild("Text");
    inputText.Transform().StretchToParent();
    inputText.Transform().SetSizeDelta({-40, 0});
    _input = &AddLabel(inputText, "", 38, Ink);

    Node& run = PlaceTopLeft(*_panel, "runButton", {0, y}, {200, 90});
    run.Transform().SetAnchors({1, 1}, {1, 1});
    run.Transform().SetPivot({1, 1});
    run.Transform().SetAnchoredPosition({-Margin, -y});
    AddButton(run, "Run", ButtonColor).Clicked.Add([this] { (void)_session.Submit(); });
    y += 110;

    // These labels are made once and refilled by RefreshTexts, so their number is also the most
    // output that can be shown.
    for (std::size_t i = 0; i < VisibleOutputLines; ++i) {
        Node& line = PlaceRow(*_panel, "Output" + std::to_string(i), y + i * OutputLineHeight,
                              OutputLineHeight);
        _outputLines.push_back(&AddLabel(line, "", 30, Ink));
    }
}

void ConsoleOverlay::RebuildCommandList() {
    // Destroyed children stay in place until the end of the frame, so the count and the indexes
    // hold while this loop runs.
    for (std::size_t i = 0; i < _listContent->ChildCount(); ++i) _listContent->Child(i).Destroy();
    // Destroyed children go at the end of the frame; new rows are named apart from them.
    const std::string generation = std::to_string(_session.Registry().Revision());
    // The distance below the content's top. A group with two commands takes 64 + 2 * (112 + 10) =
    // 308, so the next header starts at 308.
    float y = 0;
    for (const ConsoleRegistry::Group& group : _session.Registry().Groups()) {
        Node& header = PlaceTopLeft(*_listContent, "Group " + group.name + "#" + generation, {0, y},
                                    {0, GroupHeight});
        // Stretching the anchors over the parent's width turns the zero width passed above into
        // "as wide as the content"; the rows below do the same.
        header.Transform().SetAnchors({0, 1}, {1, 1});
        AddLabel(header, group.name.empty() ? "(no group)" : group.name, 36, Accent);
        y += GroupHeight;
        for (const ConsoleRegistry::Command* command : group.commands) {
            Node& row = PlaceTopLeft(*_listContent, command->name, {0, y}, {0, RowHeight});
            row.Transform().SetAnchors({0, 1}, {1, 1});
            Button& button = AddButton(row, "", RowColor);
            const std::string name = command->name;  // the registry may swap commands on a reload
            button.Clicked.Add([this, name] {
                // If the command has gone since the row was built, the lookup gives null and the
                // tap does nothing.
                if (const ConsoleRegistry::Command* picked = _session.Registry().Find(name)) {
                    _session.Select(*picked);
                }
            });
            // Within the row's 112, the name takes 10 to 60 and the description 62 to 102.
            AddInsetLabel(row, "Name", command->Usage(), 38, Ink, 10, 50);
            AddInsetLabel(row, "Description", command->description, 28, Dim, 62, 40);
            y += RowHeight + RowGap;
        }
    }
    if (_session.Registry().Count() == 0) {
        Node& none =
            PlaceTopLeft(*_listContent, "NoCommands#" + generation, {0, 0}, {0, RowHeight});
        none.Transform().SetAnchors({0, 1}, {1, 1});
        AddLabel(none, "This screen offers no commands.", 36, Dim);
    }
    // The content is at least as tall as the viewport: 308 of rows still gives 900.
    _listContent->Transform().SetSizeDelta({0, std::max(y, ListHeight)});
    _listContent->Transform().SetAnchoredPosition({0, 0});  // the first group at the top
    _listRevision = _session.Registry().Revision();
}

void ConsoleOverlay::RebuildArgumentButtons() {
    const ConsoleRegistry::Command* command = _session.SelectedCommand();
    const std::string name = command != nullptr ? command->name : std::string();
    // Refresh calls this at every session change, so comparing names keeps the buttons while the
    // same command stays selected, instead of replacing them each time.
    if (name == _argumentsFor) return;
    _argumentsFor = name;
    for (std::size_t i = 0; i < _argumentRow->ChildCount(); ++i) _argumentRow->Child(i).Destroy();
    if (command == nullptr) return;
    float x = 0;
    for (const ConsoleParameter& place : command->parameters) {
        // Other kinds of parameter get no buttons and have to be typed. The members of several
        // enumerations share the one row, as x runs on from one to the next.
        if (place.kind != ConsoleArgumentKind::Enumeration) continue;
        for (const std::string& member : place.members) {
            // The width is estimated from the name's length in bytes, not measured: a four-letter
            // member gets 60 + 4 * 24 = 156, and the next button starts 176 further right.
            const float width = 60 + 24 * static_cast<float>(member.size());
            Node& button = PlaceTopLeft(*_argumentRow, member + "#" + name, {x, 0}, {width, 80});
            // The handler keeps its own copy of the member, since the loop's reference points into
            // a command that the registry may replace.
            AddButton(button, member, ButtonColor).Clicked.Add([this, member] {
                _session.AppendWord(member);
            });
            x += width + 20;
        }
    }
}

void ConsoleOverlay::RefreshTexts() {
    const ConsoleRegistry::Command* command = _session.SelectedCommand();
    _usage->SetText(command != nullptr
                        ? command->Usage()
                        : std::string("Tap a command, or type one: \"Name\" arguments"));
    _input->SetText("> " + _session.Input() + "_");
    const auto& output = _session.Output();
    const std::size_t shown = std::min(output.size(), _outputLines.size());
    // Shows the tail of the output. With 15 entries and 12 labels, first is 3 and entries 3 to 14
    // appear; with 5 entries, first is 0 and the other 7 labels are blanked, as they may still
    // hold old text.
    const std::size_t first = output.size() - shown;
    for (std::size_t i = 0; i < _outputLines.size(); ++i) {
        Text& line = *_outputLines[i];
        if (i < shown) {
            const ConsoleSession::OutputLine& entry = output[first + i];
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. Such lines are dimmed whatever their ok flag says.
            const bool prompt = entry.text.rfind("> ", 0) == 0;
            line.SetText(entry.text);
            line.SetColor(prompt ? Dim : entry.ok ? Good : Bad);
        } else {
            line.SetText("");
        }
    }
}

void ConsoleOverlay::Refresh() {
    const bool open = _session.IsOpen();
    if (open != _shownOpen) {
        _shownOpen = open;
        _panel->SetActive(open);
        // The last sibling is drawn on top and hit-tested first, so nodes added to the parent
        // since the last opening do not cover the console.
        if (open) GetNode().SetAsLastSibling();
    }
    // While closed, the remembered revisions are left as they are, so changes made meanwhile are
    // caught up in one pass on opening.
    if (!open) return;
    if (_listRevision != _session.Registry().Revision()) RebuildCommandList();
    if (_shownRevision != _session.Revision()) {
        _shownRevision = _session.Revision();
        RebuildArgumentButtons();
        RefreshTexts();
    }
}

void ConsoleOverlay::Update(float /*deltaTime*/) {
    Refresh();
}

}  // namespace Engine::UI
