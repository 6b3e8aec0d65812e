/*
 * Checks that the pop animation of a window hands out one task per run: it completes when the run
 * reaches its pose, and is cancelled when a newer run or the removal of the window cuts it short.
 * The fixture puts the animator and controller on a root and animates the scale and fade of a
 * child panel. Poses move only as a test advances the clock, so half-finished runs can be
 * inspected.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "shell/ui/WindowAnimationController.h"
#include "tests/shell/ui/UiTestSupport.h"

namespace Core::UI::Testing {
namespace {

using Engine::UI::Node;

class WindowAnimationControllerTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declarations, so the animator is on the root
    // before the controller, which looks for it when added.
    WindowAnimationControllerTest()
        : root(world.canvas.Root().AddChild("popup")),
          panel(root.AddChild("panel")),
          group(panel.AddComponent<Engine::UI::CanvasGroup>()),
          animator(root.AddComponent<Engine::UI::Animator>()),
          controller(root.AddComponent<WindowAnimationController>()) {
        controller.UsePopAnimation(panel, group);
    }

    UiWorld world;
    Node& root;
    Node& panel;
    Engine::UI::CanvasGroup& group;
    Engine::UI::Animator& animator;
    WindowAnimationController& controller;
};

TEST_F(WindowAnimationControllerTest, PopInAndPopOutEndAtTheirPosesAndReportTheirEnd) {
    Engine::Task<> open = controller.OpenAnimation();
    EXPECT_EQ(animator.CurrentState(), "Open");
    EXPECT_FLOAT_EQ(group.Alpha(), 0);  // starts from the closed pose
    // The extra 0.05 s is about three frames, so the end is reached despite frame rounding.
    world.Seconds(WindowAnimationController::PopInSeconds + 0.05);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_FLOAT_EQ(panel.Transform().LocalScale().x, 1);

    Engine::Task<> close = controller.CloseAnimation();
    EXPECT_FALSE(close.IsCompleted());
    world.Seconds(WindowAnimationController::PopOutSeconds + 0.05);
    ASSERT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(group.Alpha(), 0);

    controller.OnAnimationComplete();  // a repeat changes nothing
    EXPECT_TRUE(close.IsCompletedSuccessfully());
}

// Cancelling happens inside the new call, before another frame, so whoever waits on the old run is
// released at once.
TEST_F(WindowAnimationControllerTest, ANewAnimationCancelsTheOneItReplaces) {
    Engine::Task<> open = controller.OpenAnimation();
    world.Frames(3);
    Engine::Task<> close = controller.CloseAnimation();
    EXPECT_TRUE(open.IsCanceled());
    EXPECT_EQ(animator.CurrentState(), "Close");
    const float alphaWhenCut = group.Alpha();
    EXPECT_GT(alphaWhenCut, 0);

    // A reopen mid-close goes on from the half-faded panel instead of jumping.
    world.Frames(2);
    const float before = group.Alpha();
    Engine::Task<> reopen = controller.OpenAnimation();
    EXPECT_TRUE(close.IsCanceled());
    EXPECT_FLOAT_EQ(group.Alpha(), before);
    world.Seconds(WindowAnimationController::PopInSeconds + 0.05);
    EXPECT_TRUE(reopen.IsCompletedSuccessfully());
}

TEST_F(WindowAnimationControllerTest, RemovingTheWindowMidAnimationCancelsItsTask) {
    Engine::Task<> open = controller.OpenAnimation();
    world.Frames(2);
    root.Destroy();
    // Destroy only marks the node; the next frame removes it and cancels the task.
    world.Frames(1);
    EXPECT_TRUE(open.IsCanceled());
}

// The missing animator is logged when the controller is added. Both calls still return completed
// tasks, so a window waiting for its animation does not hang.
TEST(WindowAnimationControllerWithoutAnimator, EndsAtOnceAndSaysWhy) {
    UiWorld world;
    Engine::Log::Capture log;
    Node& root = world.canvas.Root().AddChild("bare");
    auto& controller = root.AddComponent<WindowAnimationController>();
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "finds no Animator"));
    EXPECT_TRUE(controller.OpenAnimation().IsCompletedSuccessfully());
    EXPECT_TRUE(controller.CloseAnimation().IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Core::UI::Testing
