/*
 * Drives the UI event system with made-up pointer input and checks which node is hit and which
 * components are called, in what order. Boxes are laid out under a canvas, most tests run one
 * frame, and then presses, moves and releases go straight into the event system. Recorder and
 * PressOnly write the callbacks they get into the fixture's journal, which is compared as a whole,
 * so a missing, extra or reordered call fails the test. The button and scroll view tests look at
 * the component's own state instead: its clicks, scale or content position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Journal = std::vector<std::string>;

// Takes every pointer callback and writes "<tag>.<what>#<pointer>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    Recorder(Node& node, Journal& journal, std::string tag)
        : Component(node), _journal(journal), _tag(std::move(tag)) {}
    // The event system's own record for the last press, not a copy. Read it while that pointer is
    // still down: after the release Pointer(id) returns null, so the record no longer stands for a
    // press.
    PointerEventData* lastDown = nullptr;

    void OnPointerDown(PointerEventData& e) override {
        lastDown = &e;
        Write("down", e);
    }
    // A cancelled press arrives through the same callback as a normal release and differs just in
    // the flag, so it gets its own word to let the journal tell the two apart.
    void OnPointerUp(PointerEventData& e) override { Write(e.cancelled ? "cancel" : "up", e); }
    void OnPointerClick(PointerEventData& e) override { Write("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Write("begin", e); }
    void OnDrag(PointerEventData& e) override { Write("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Write("end", e); }

private:
    // For tag "view", what "down" and pointer 7 this appends "view.down#7". The pointer id is what
    // lets the two-finger tests tell interleaved calls apart.
    void Write(const char* what, const PointerEventData& e) {
        _journal.push_back(_tag + "." + what + "#" + std::to_string(e.pointerId));
    }
    // Borrowed from the fixture, where the journal is declared after the canvas and so is
    // destroyed before it. A component must therefore not write here while the canvas is being
    // torn down.
    Journal& _journal;
    std::string _tag;
};

// Only takes presses (like a button).
class PressOnly : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
public:
    // With no drag interfaces here, a drag that starts on this node has to find its handler
    // further up the tree. Pointer ids are left out of the entries, as the test using it has one
    // finger.
    PressOnly(Node& node, Journal& journal) : Component(node), _journal(journal) {}
    void OnPointerDown(PointerEventData&) override { _journal.push_back("press.down"); }
    void OnPointerUp(PointerEventData&) override { _journal.push_back("press.up"); }
    void OnPointerClick(PointerEventData&) override { _journal.push_back("press.click"); }

private:
    Journal& _journal;
};

// A box with an Image, so it is a hit target, unless told otherwise.
Node& AddBox(Node& parent, const char* name, Rect rect, bool hitTarget = true) {
    // The qualified name matters: a plain AddBox here would find this function again and, with
    // hitTarget defaulted, recurse without end.
    Node& n = Testing::AddBox(parent, name, rect);
    if (hitTarget) n.AddComponent<Image>();
    return n;
}

// Member order counts. The event system reference is taken from the canvas, so the canvas must
// come first, and the frame context is declared before both so that the loop the canvas is
// attached to outlives it.
struct EventFixture : ::testing::Test {
    TestFrameContext frame;
    Canvas canvas;
    EventSystem& events = canvas.Events();
    Journal journal;

    EventFixture() { canvas.Attach(frame.loop); }

    // Input is handled inside Process, not queued for a frame, so a test can compare the journal
    // right after these calls.
    void Down(int id, float x, float y) { events.Process({PointerInput::Type::Down, id, {x, y}}); }
    void Move(int id, float x, float y) { events.Process({PointerInput::Type::Move, id, {x, y}}); }
    void Up(int id, float x, float y) { events.Process({PointerInput::Type::Up, id, {x, y}}); }
};

using RaycastTest = EventFixture;

TEST_F(RaycastTest, FindsTheTopmostTargetHonouringGroupsAndMasks) {
    // Siblings added later lie on top, so this first box is what a point falls through to when
    // nothing above it takes the hit.
    Node& back = AddBox(canvas.Root(), "back", {0, 0, 1000, 1000});
    Node& masked = AddBox(canvas.Root(), "masked", {0, 0, 200, 200}, false);
    masked.AddComponent<RectMask>();
    Node& spill = AddBox(masked, "spill", {0, 0, 600, 600});  // only its masked part is hit
    Node& label = AddBox(canvas.Root(), "label", {0, 0, 100, 100});
    label.GetComponent<Image>()->SetRaycastTarget(false);
    // Neither the group node nor the masked one has an Image, so a hit there can come just from
    // the child. That way the cases test the effect of the group and the mask, not of their own
    // boxes.
    Node& group = AddBox(canvas.Root(), "group", {700, 700, 100, 100}, false);
    CanvasGroup& cg = group.AddComponent<CanvasGroup>();
    Node& grouped = AddBox(group, "grouped", {0, 0, 100, 100});
    cg.SetAlpha(0);  // invisible still hits

    struct Case {
        Vector2 point;
        Node* expected;
    } const cases[] = {
        {{50, 50}, &spill},      // the label on top is not a target
        {{300, 300}, &back},     // outside the mask, the spill falls through
        {{750, 750}, &grouped},  // zero alpha still takes hits
        {{1500, 50}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(events.Raycast(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    // From here on each step takes away one target and expects the hit to fall to the next one
    // below: the group stops blocking, then the spill is hidden, and at last the back box loses
    // its enabled Image and nothing is left.
    cg.SetBlocksRaycasts(false);
    EXPECT_EQ(events.Raycast({750, 750}), &back);
    spill.SetActive(false);
    EXPECT_EQ(events.Raycast({50, 50}), &back);
    back.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(events.Raycast({300, 300}), nullptr);
}

using DeliveryTest = EventFixture;

TEST_F(DeliveryTest, PressBubblesToTheNearestHandlerAndAloneGetsTheRelease) {
    Node& view = AddBox(canvas.Root(), "view", {0, 0, 500, 500});
    view.AddComponent<Recorder>(journal, "view");
    Node& marker = AddBox(view, "marker", {100, 100, 50, 50});  // no handler of its own
    Node& other = AddBox(canvas.Root(), "other", {600, 0, 100, 100});
    other.AddComponent<Recorder>(journal, "other");
    // Components are enabled and started by the first frame after they are added, so one frame
    // runs before any input is sent.
    frame.driver.Advance(1);

    Down(0, 120, 120);
    PointerEventData* record = events.Pointer(0);
    ASSERT_NE(record, nullptr);
    // The record keeps the two apart: the marker is the topmost target at (120, 120), while the
    // press belongs to its parent, the nearest node up the tree that handles it.
    EXPECT_EQ(record->objectUnderPointer, &marker);
    EXPECT_EQ(record->pointerPress, &view);
    Up(0, 121, 121);
    EXPECT_EQ(journal, (Journal{"view.down#0", "view.up#0", "view.click#0"}));

    // Released over something else: the press handler gets the release, nobody a click.
    journal.clear();
    // The release at (650, 50) comes with no move before it, so no drag begins although it is far
    // from the press. The click needs the release to be over the pressed handler, and here it is
    // over the other box.
    Down(0, 120, 120);
    events.Process({PointerInput::Type::Up, 0, {650, 50}});
    EXPECT_EQ(journal, (Journal{"view.down#0", "view.up#0"}));
    EXPECT_EQ(events.Pointer(0), nullptr);
}

TEST_F(DeliveryTest, ACancelledPressIsReleasedAsCancelledAndNeverClicks) {
    Node& view = AddBox(canvas.Root(), "view", {0, 0, 500, 500});
    view.AddComponent<Recorder>(journal, "view");
    frame.driver.Advance(1);

    // One pointer cancelled by its input, two at once by CancelAll (the app lost focus).
    Down(0, 120, 120);
    events.Process({PointerInput::Type::Cancel, 0, {120, 120}});
    Down(1, 200, 200);
    Down(2, 300, 300);
    Move(2, 340, 300);  // dragging
    events.CancelAll();
    // CancelAll finishes one pointer before it goes to the next: pointer 1 was just pressed and
    // gets a cancel, pointer 2 was dragging and gets a cancel and then the end of its drag.
    EXPECT_EQ(journal,
              (Journal{"view.down#0", "view.cancel#0", "view.down#1", "view.down#2", "view.begin#2",
                       "view.drag#2", "view.cancel#1", "view.cancel#2", "view.end#2"}));
    EXPECT_EQ(events.PressedPointerCount(), 0u);

    // The record is reused for the next press, which is a plain tap again.
    journal.clear();
    // If the cancelled flag or the drag state were left over in the record, this tap would be
    // written as "view.cancel#0" or would lose its click.
    Down(0, 120, 120);
    Up(0, 120, 120);
    EXPECT_EQ(journal, (Journal{"view.down#0", "view.up#0", "view.click#0"}));
}

TEST_F(DeliveryTest, DragBeginsPastTheThresholdScaledByDensity) {
    Node& view = AddBox(canvas.Root(), "view", {0, 0, 800, 800});
    view.AddComponent<Recorder>(journal, "view");
    frame.driver.Advance(1);

    // The cases fit a threshold of 10 px at 160 dpi that grows with density: at 480 dpi it is 10 *
    // 480 / 160 = 30 px, so 29 stays a tap and 31 drags. A move of exactly 10 px at 160 dpi is
    // still a tap.
    struct Case {
        float dpi;
        float move;  // along x from the press
        bool drags;
    } const cases[] = {
        {160, 10, false},
        {160, 10.5f, true},
        {480, 29, false},
        {480, 31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.move << " px");
        canvas.SetDpi(c.dpi);
        journal.clear();
        Down(1, 100, 100);
        Move(1, 100 + c.move, 100);
        Up(1, 100 + c.move, 100);
        // The release is over the view in both cases, so it is the drag alone that costs the
        // click. When one node handles both press and drag, its release comes before the end of
        // the drag.
        const Journal expected = c.drags ? Journal{"view.down#1", "view.begin#1", "view.drag#1",
                                                   "view.up#1", "view.end#1"}
                                         : Journal{"view.down#1", "view.up#1", "view.click#1"};
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(DeliveryTest, ADragOnAScrollViewReleasesTheButtonInsideIt) {
    Node& scroll = AddBox(canvas.Root(), "scroll", {0, 0, 400, 400});
    scroll.AddComponent<Recorder>(journal, "scroll");
    Node& button = AddBox(scroll, "button", {50, 50, 100, 100});
    button.AddComponent<PressOnly>(journal);
    frame.driver.Advance(1);

    Down(0, 60, 60);
    Move(0, 60, 100);
    Move(0, 60, 120);
    Up(0, 60, 120);
    // The first move is 40 px and begins the drag on the scroll node. As that is not the node
    // holding the press, the button is released at once, between the begin and the first drag. The
    // finger's real release then brings just the end of the drag: no second release and no click.
    EXPECT_EQ(journal, (Journal{"press.down", "scroll.begin#0", "press.up", "scroll.drag#0",
                                "scroll.drag#0", "scroll.end#0"}));
}

TEST_F(DeliveryTest, TwoFingersAreTrackedApartWithLiveRecords) {
    Node& view = AddBox(canvas.Root(), "view", {0, 0, 800, 800});
    Recorder& recorder = view.AddComponent<Recorder>(journal, "view");
    frame.driver.Advance(1);

    Down(3, 100, 100);
    PointerEventData* first = recorder.lastDown;
    Down(7, 300, 300);
    PointerEventData* second = recorder.lastDown;
    // Two fingers on the same node must have separate records, otherwise the position checks below
    // would compare one record with itself.
    ASSERT_NE(first, second);
    EXPECT_EQ(events.PressedPointerCount(), 2u);
    Move(7, 340, 340);  // a pinch: only the moving finger drags
    Move(3, 80, 80);
    EXPECT_EQ(first->position, (Vector2{80, 80}));  // the kept records are current
    EXPECT_EQ(second->position, (Vector2{340, 340}));
    // The delta is the step of this finger's last move, (340, 340) - (300, 300). The move of
    // finger 3 that came after it must leave it alone.
    EXPECT_EQ(second->delta, (Vector2{40, 40}));
    Up(3, 80, 80);
    Up(7, 340, 340);
    EXPECT_EQ(journal,
              (Journal{"view.down#3", "view.down#7", "view.begin#7", "view.drag#7", "view.begin#3",
                       "view.drag#3", "view.up#3", "view.end#3", "view.up#7", "view.end#7"}));

    // Two fingers that land and lift without moving are two taps.
    journal.clear();
    Down(3, 100, 100);
    Down(7, 300, 300);
    Up(7, 300, 300);
    Up(3, 100, 100);
    EXPECT_EQ(journal, (Journal{"view.down#3", "view.down#7", "view.up#7", "view.click#7",
                                "view.up#3", "view.click#3"}));
}

TEST_F(DeliveryTest, AButtonClicksOnlyWhenInteractable) {
    Node& node = AddBox(canvas.Root(), "button", {0, 0, 100, 100});
    Button& button = node.AddComponent<Button>();
    // The group sits on the root, so switching it off reaches the button through its ancestors,
    // while the button's own flag is tested separately afterwards.
    CanvasGroup& group = canvas.Root().AddComponent<CanvasGroup>();
    int clicks = 0;
    button.Clicked.Add([&] { ++clicks; });
    frame.driver.Advance(1);

    auto tap = [&] {
        Down(0, 50, 50);
        Up(0, 50, 50);
    };
    tap();
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(true);
    button.SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DeliveryTest, AButtonLooksPressedUnderTheFingerAndDraggingOffCancels) {
    Node& node = AddBox(canvas.Root(), "button", {0, 0, 100, 100});
    Button& button = node.AddComponent<Button>();
    int clicks = 0;
    button.Clicked.Add([&] { ++clicks; });
    frame.driver.Advance(1);
    auto scale = [&] { return node.Transform().LocalScale().x; };

    Down(0, 50, 50);
    frame.driver.Advance(1);
    EXPECT_TRUE(button.LooksPressed());
    EXPECT_FLOAT_EQ(scale(), Button::PressedScale);
    // Still over the button at rest, though past its shrunk edge: still pressed.
    Move(0, 97, 50);
    frame.driver.Advance(1);
    EXPECT_TRUE(button.LooksPressed());
    Move(0, 160, 50);  // off: springs back
    frame.driver.Advance(1);
    EXPECT_FALSE(button.LooksPressed());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    Up(0, 160, 50);
    EXPECT_EQ(clicks, 0) << "released off the button";

    // Off and back on again: pressed again, and the release there clicks.
    Down(0, 50, 50);
    Move(0, 160, 50);
    frame.driver.Advance(1);
    // What counts is where the finger is at the release, not its path: it goes from 50 out to 160
    // and back to 40, inside the 0 to 100 box, and still clicks.
    Move(0, 40, 50);
    frame.driver.Advance(1);
    EXPECT_TRUE(button.LooksPressed());
    Up(0, 40, 50);
    EXPECT_EQ(clicks, 1);
    // No frame runs between the release and these checks, so the release itself has to restore the
    // look and the scale. The same holds for hiding the node below.
    EXPECT_FALSE(button.LooksPressed());
    EXPECT_FLOAT_EQ(scale(), 1.0f);

    // Hidden mid-press (its window closed): back to its size, nothing pending.
    Down(0, 50, 50);
    frame.driver.Advance(1);
    node.SetActive(false);
    EXPECT_FALSE(button.LooksPressed());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    node.SetActive(true);
    // The finger lifts after the button was hidden and shown again. This late release must not
    // bring back the pressed scale on the next frame.
    Up(0, 50, 50);
    frame.driver.Advance(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);

    // Not interactable: no pressed look at all.
    button.SetInteractable(false);
    Down(0, 50, 50);
    frame.driver.Advance(1);
    EXPECT_FALSE(button.LooksPressed());
    Up(0, 50, 50);
}

TEST_F(DeliveryTest, ADestroyedPressHandlerGetsNothingMore) {
    Node& view = AddBox(canvas.Root(), "view", {0, 0, 500, 500});
    view.AddComponent<Recorder>(journal, "view");
    frame.driver.Advance(1);

    Down(0, 10, 10);
    // Destroy just marks the node until the frame ends, so the next move, some 57 px away, still
    // begins a drag on it. After the frame the handler is gone: no drag, release or end is
    // written, yet the release must still clear the pointer's record.
    view.Destroy();
    Move(0, 50, 50);  // until the frame ends it keeps working
    frame.driver.Advance(1);
    Move(0, 90, 90);
    Up(0, 90, 90);
    EXPECT_EQ(journal, (Journal{"view.down#0", "view.begin#0", "view.drag#0"}));
    EXPECT_EQ(events.Pointer(0), nullptr);
}

TEST_F(DeliveryTest, ScrollViewDragsItsContentWithinBounds) {
    Node& viewport = AddBox(canvas.Root(), "viewport", {0, 0, 400, 400});
    ScrollView& scroll = viewport.AddComponent<ScrollView>();
    // The content is 1000 high in a 400 viewport, so it can travel 600: y runs from -600 at
    // normalized position 1 to 0 at position 0, and 0.5 gives -300.
    Node& content = AddBox(viewport, "content", {0, -600, 400, 1000});  // its top showing
    scroll.SetContent(&content.Transform());
    frame.driver.Advance(1);

    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 1e-4f);
    scroll.SetVerticalNormalizedPosition(0);  // its bottom on the viewport's bottom
    EXPECT_NEAR(content.Transform().AnchoredPosition().y, 0, 1e-3f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.Transform().AnchoredPosition().y, -300, 1e-3f);

    Down(0, 200, 200);
    // The content moves by the full 100, from -300 to -200; the distance spent on reaching the
    // drag threshold is not taken off.
    Move(0, 200, 300);  // drag up by 100: content follows
    EXPECT_NEAR(content.Transform().AnchoredPosition().y, -200, 1e-3f);
    Move(0, 200, 2000);  // far past the end: clamped to the top of the content
    EXPECT_NEAR(content.Transform().AnchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4f);
    Up(0, 200, 2000);
}

}  // namespace
}  // namespace Engine::UI
