/*
 * Exercises the switch, the press button and the safe area panel on a real canvas driven by hand,
 * with pointer events fed in directly and time advanced in frames. The switch tests record which
 * animator states play and which change events are raised, and compare the two lists, since a
 * silent change and a notified one differ in both. The safe area tests turn pixel rectangles into
 * anchor fractions and count log lines to see when the panel was updated. Much of what is checked
 * happens at once, inside the call, so a test that runs no frame before its expectation does so on
 * purpose.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerInput.h"
#include "shell/ui/AnimatedToggle.h"
#include "shell/ui/PressedButton.h"
#include "shell/ui/SafeArea.h"
#include "tests/shell/ui/UiTestSupport.h"

namespace Core::UI::Testing {
namespace {

using Engine::UI::Node;
using Engine::UI::PointerInput;
using Engine::UI::Rect;
using Engine::UI::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A switch whose animator notes every state it was told to play.
class ToggleTest : public ::testing::Test {
protected:
    // The animator gets its states and triggers before the toggle is added, because the toggle
    // plays a state as soon as it joins the node. With isOn false, played already holds "Inactive"
    // when this returns.
    AnimatedToggle& MakeToggle(bool isOn, bool interactable = true) {
        Node& node = world.canvas.Root().AddChild("toggle");
        node.Transform().SetSize({200, 100});
        node.Transform().SetAnchoredPosition({0, 0});
        node.AddComponent<Engine::UI::Image>();
        auto& animator = node.AddComponent<Engine::UI::Animator>();
        for (const char* name : {"Active", "Inactive", "Activating", "Deactivating"}) {
            // The state returns an empty tween: it only writes down its name and moves nothing, so
            // the order of states can be read without running frames.
            animator.AddState(name, [this, name](Node&) -> Engine::UI::Tween {
                played.emplace_back(name);
                return {};
            });
            animator.AddTrigger(name, name);
        }
        auto& toggle = node.AddComponent<AnimatedToggle>(isOn, interactable);
        // Subscribed after the toggle exists, so events holds only changes made by the test
        // itself.
        toggle.ToggleValueChanged.Add([this](bool v) { events.push_back(v); });
        return toggle;
    }

    // Press and release come from the same pointer at the same point with no frame between them,
    // so the effect must be visible as soon as this returns.
    void Click(Vector2 at) {
        world.canvas.Events().Process({PointerInput::Type::Down, 0, at});
        world.canvas.Events().Process({PointerInput::Type::Up, 0, at});
    }
    // The rectangle is read at the time of the call, so a test that moves the toggle must do so
    // before asking for the centre.
    Vector2 Centre(AnimatedToggle& toggle) {
        return toggle.GetNode().Transform().WorldRect().Center();
    }

    UiWorld world;
    std::vector<std::string> played;
    std::vector<bool> events;
};

TEST_F(ToggleTest, ShowsItsEditorValueAtOnceAndTheFirstClickAnimatesTheChange) {
    AnimatedToggle& toggle = MakeToggle(false);
    // The starting value shows the resting state "Inactive", not the transition "Deactivating", as
    // nothing has changed yet.
    EXPECT_THAT(played, ElementsAre("Inactive"));
    toggle.GetNode().Transform().SetAnchoredPosition({540, 960});
    Click(Centre(toggle));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_THAT(events, ElementsAre(true));
    EXPECT_THAT(played, ElementsAre("Inactive", "Activating"));
}

TEST_F(ToggleTest, SettingTheSameValueDoesNothingWithOrWithoutNotification) {
    AnimatedToggle& toggle = MakeToggle(true);
    // Drops the state played while the toggle was being added, so that an empty list below means
    // these three calls played nothing.
    played.clear();
    toggle.SetIsOn(true);
    toggle.SetValueWithoutNotification(true);
    toggle.Set(true, true);
    EXPECT_THAT(played, IsEmpty());
    EXPECT_THAT(events, IsEmpty());

    // A silent change goes straight to the resting state and raises no event, while SetIsOn plays
    // the transition and raises one.
    toggle.SetValueWithoutNotification(false);
    EXPECT_THAT(played, ElementsAre("Inactive"));
    EXPECT_THAT(events, IsEmpty());
    toggle.SetIsOn(true);
    EXPECT_THAT(played, ElementsAre("Inactive", "Activating"));
    EXPECT_THAT(events, ElementsAre(true));
}

TEST_F(ToggleTest, TheTransitionFollowsTheValueLeftByTheHandlers) {
    AnimatedToggle& toggle = MakeToggle(false);
    // A handler that refuses the change puts the switch back at once.
    toggle.ToggleValueChanged.Add([&toggle](bool v) {
        // This runs inside SetIsOn, while the value is already true. It puts the value back and
        // plays "Inactive"; SetIsOn then picks its transition from the value it finds, false,
        // which gives "Deactivating" rather than "Activating".
        if (v) toggle.SetValueWithoutNotification(false);
    });
    played.clear();
    toggle.SetIsOn(true);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_THAT(played, ElementsAre("Inactive", "Deactivating"));
}

TEST_F(ToggleTest, AClickOnANonInteractableToggleChangesNothing) {
    AnimatedToggle& toggle = MakeToggle(true, false);
    toggle.GetNode().Transform().SetAnchoredPosition({540, 960});
    played.clear();
    Click(Centre(toggle));
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_THAT(played, IsEmpty());

    std::vector<bool> changes;
    toggle.InteractableChanged.Add([&](bool v) { changes.push_back(v); });
    // The toggle starts non-interactable, so this is no change. The next call is one, and the
    // repeat after it is not, which leaves a single true in the list.
    toggle.SetInteractable(false);
    toggle.SetInteractable(true);
    toggle.SetInteractable(true);
    EXPECT_THAT(changes, ElementsAre(true));
    Click(Centre(toggle));
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(ToggleTest, TheSlidingKnobSnapsOrSlidesBetweenItsEnds) {
    Node& node = world.canvas.Root().AddChild("switch");
    auto& track = node.AddComponent<Engine::UI::Image>();
    Node& knob = node.AddChild("knob");
    auto& animator = node.AddComponent<Engine::UI::Animator>();
    const AnimatedToggle::SlideLook look{{-50, 0}, {50, 0}, {0.5f, 0.5f, 0.5f, 1}, {0, 1, 0, 1}};
    // The states must exist before the toggle is added: the toggle applies its off look
    // immediately, and the expectations below run without a frame.
    AnimatedToggle::AddSlidingKnobStates(animator, track, knob.Transform(), look);
    auto& toggle = node.AddComponent<AnimatedToggle>(false);
    EXPECT_EQ(knob.Transform().AnchoredPosition(), look.offPosition);
    EXPECT_EQ(track.GetColor(), look.offColor);

    toggle.SetIsOn(true);
    // Three frames are enough to leave the off end but not to reach the other, which tells a slide
    // from a snap.
    world.Frames(3);
    EXPECT_GT(knob.Transform().AnchoredPosition().x, -50);
    EXPECT_LT(knob.Transform().AnchoredPosition().x, 50);
    // The extra 0.05 s carries the slide past its full duration, so the knob must rest exactly on
    // its end.
    world.Seconds(look.seconds + 0.05);
    EXPECT_EQ(knob.Transform().AnchoredPosition(), look.onPosition);
    EXPECT_EQ(track.GetColor(), look.onColor);

    // No frame follows, so the knob can be back at its off position only if the silent change
    // snaps.
    toggle.SetValueWithoutNotification(false);
    EXPECT_EQ(knob.Transform().AnchoredPosition(), look.offPosition);
}

TEST(PressedButtonTest, ReportsThePressAndTheReleaseOnItsArea) {
    UiWorld world;
    Node& node = world.canvas.Root().AddChild("pressed");
    node.Transform().SetSize({100, 100});
    node.Transform().SetAnchoredPosition({540, 960});
    node.AddComponent<Engine::UI::Image>();
    auto& button = node.AddComponent<PressedButton>();
    std::vector<std::string> seen;
    button.Down.Add([&] { seen.push_back("down"); });
    button.Up.Add([&] { seen.push_back("up"); });
    const Vector2 centre = node.Transform().WorldRect().Center();

    world.canvas.Events().Process({PointerInput::Type::Down, 0, centre});
    EXPECT_THAT(seen, ElementsAre("down"));
    // The pointer leaves the button before it is released. The release must still reach the button
    // that took the press, or it would stay pressed for good.
    world.canvas.Events().Process({PointerInput::Type::Move, 0, {10, 10}});
    world.canvas.Events().Process({PointerInput::Type::Up, 0, {10, 10}});  // released elsewhere
    EXPECT_THAT(seen, ElementsAre("down", "up"));
}

// A panel stretched over a 1000 x 2000 screen at scale 1.
class SafeAreaTest : public ::testing::Test {
protected:
    SafeAreaTest() { world.canvas.SetScreenSize(1000, 2000); }

    // Each call points panel at a new node, and Min and Max read that one; after Destroy the
    // pointer must not be used until the next call.
    SafeArea& Make(bool conformX, bool conformY, bool logging = true) {
        panel = &world.canvas.Root().AddChild("panel");
        panel->Transform().StretchToParent();
        return panel->AddComponent<SafeArea>(conformX, conformY, logging);
    }
    Vector2 Min() const { return panel->Transform().AnchorMin(); }
    Vector2 Max() const { return panel->Transform().AnchorMax(); }

    UiWorld world;
    Node* panel = nullptr;
};

TEST_F(SafeAreaTest, FollowsTheInsetsOnTheAxesItConformsTo) {
    // A notch of 100 px at the top, a home bar of 60 px, 20 px on each side.
    const Rect safe{20, 60, 960, 1840};
    // Anchors are fractions of the screen, with y counted from the bottom. For x they are 20/1000
    // = 0.02 and (20+960)/1000 = 0.98; for y, 60/2000 = 0.03 and (60+1840)/2000 = 0.95. An axis
    // the panel does not conform to keeps 0 and 1.
    const struct {
        bool conformX, conformY;
        Vector2 min, max;
    } cases[] = {
        {true, true, {0.02f, 0.03f}, {0.98f, 0.95f}},
        {false, true, {0, 0.03f}, {1, 0.95f}},
        {true, false, {0.02f, 0}, {0.98f, 1}},
        {false, false, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        // The area is set before the panel is made and no frame runs before the checks, so the
        // component has to apply it on being added.
        world.canvas.SetSafeArea(safe);
        Make(c.conformX, c.conformY);
        EXPECT_NEAR(Min().x, c.min.x, 1e-5) << c.conformX << c.conformY;
        EXPECT_NEAR(Min().y, c.min.y, 1e-5) << c.conformX << c.conformY;
        EXPECT_NEAR(Max().x, c.max.x, 1e-5) << c.conformX << c.conformY;
        EXPECT_NEAR(Max().y, c.max.y, 1e-5) << c.conformX << c.conformY;
        // Destroyed nodes are removed by the canvas during a frame, so one frame clears this panel
        // before the next case.
        panel->Destroy();
        world.Frames(1);
    }
}

TEST_F(SafeAreaTest, AnUnchangedScreenAppliesAndLogsNothingAndAChangeIsFollowed) {
    // Capturing starts before the panel is made because the first application is logged while the
    // component is being added.
    Engine::Log::Capture log;
    Make(true, true);
    EXPECT_EQ(log.Count("New safe area applied to panel: x=0, y=0, w=1000, h=2000 on full "
                        "extents w=1000, h=2000"),
              1u);
    world.Frames(5);
    EXPECT_EQ(log.Count("New safe area applied"), 1u);

    // The bottom anchor becomes 100/2000 = 0.05 and the top one (100+1800)/2000 = 0.95.
    world.canvas.SetSafeArea({0, 100, 1000, 1800});
    world.Frames(1);
    EXPECT_EQ(log.Count("New safe area applied"), 2u);
    EXPECT_NEAR(Min().y, 0.05f, 1e-6);
    EXPECT_NEAR(Max().y, 0.95f, 1e-6);

    // The test sets only the orientation here, and that must count as a change, applied once and
    // not again on the second frame.
    world.canvas.SetOrientation(Engine::UI::ScreenOrientation::PortraitUpsideDown);
    world.Frames(2);
    EXPECT_EQ(log.Count("New safe area applied"), 3u);
}

TEST_F(SafeAreaTest, AnInvalidComputationLeavesTheAnchorsAlone) {
    Make(true, true, false);
    const Vector2 min = Min(), max = Max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto& safeArea = *panel->GetComponent<SafeArea>();
    // A NaN would spread into the anchors, and x = -10 on a 1000 px screen would give -0.01,
    // outside the 0 to 1 range. Both rectangles must be dropped whole, so the old anchors are
    // compared exactly.
    safeArea.ApplySafeArea({nan, 0, 100, 100});
    safeArea.ApplySafeArea({-10, 0, 100, 100});
    EXPECT_EQ(Min(), min);
    EXPECT_EQ(Max(), max);

    // With a screen of zero size the fractions would divide by zero, so even a sensible rectangle
    // has to be ignored.
    world.canvas.SetScreenSize(0, 0);
    safeArea.ApplySafeArea({10, 10, 100, 100});
    EXPECT_EQ(Min(), min);
    EXPECT_EQ(Max(), max);
}

}  // namespace
}  // namespace Core::UI::Testing
