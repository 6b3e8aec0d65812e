/*
 * Plays Animator clips on a test frame loop and checks which state is current, when a clip ends
 * and who is told. The fixture hooks a tween runner and a canvas to the same loop, so a test moves
 * time by advancing the frame driver. State callbacks and the ClipEnded event write to one
 * journal, which lets a test check their order as well as their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TweenRunner.h"
#include "engine/ui/Tweens.h"

namespace Engine::UI {
namespace {

// Trigger ids, computed once like a window's class-wide constants.
const int OpenId = Animator::StringToHash("Open");
const int CloseId = Animator::StringToHash("Close");

// Members are destroyed in reverse order: the canvas with its nodes goes first, then the runner
// scope, the runner and last the frame context whose loop both were attached to.
struct AnimatorFixture : ::testing::Test {
    TestFrameContext frame;
    TweenRunner runner;
    ScopedTweenRunner scope{runner};
    Canvas canvas;
    Node& window = canvas.Root().AddChild("window");
    Animator& animator = window.AddComponent<Animator>();
    std::vector<std::string> journal;

    AnimatorFixture() {
        runner.Attach(frame.loop);
        canvas.Attach(frame.loop);
        // The inner lambda copies `end`, since the outer call has returned by the time a trigger
        // makes the tween.
        auto scaleClip = [](float end) {
            return [end](Node& node) { return Tweens::Scale(node.Transform(), end, 0.5f); };
        };
        window.Transform().SetLocalScale({0, 0, 0});
        animator.AddState("Opening", scaleClip(1), [this] { journal.push_back("opened"); });
        animator.AddState("Closing", scaleClip(0), [this] { journal.push_back("closed"); });
        animator.AddState("Idle", nullptr, [this] { journal.push_back("idle"); });
        animator.AddTrigger("Open", "Opening");
        animator.AddTrigger("Close", "Closing");
        animator.AddTrigger("Idle", "Idle");
        animator.ClipEnded.Add([this](const std::string& s) { journal.push_back("ended " + s); });
    }
};

using AnimatorTest = AnimatorFixture;

TEST_F(AnimatorTest, ATriggerPlaysItsStateAndReportsTheEnd) {
    EXPECT_EQ(OpenId, Animator::StringToHash(std::string("Op") + "en"));
    EXPECT_NE(OpenId, CloseId);
    animator.SetTrigger(OpenId);
    EXPECT_EQ(animator.CurrentState(), "Opening");
    frame.driver.AdvanceSeconds(0.25);
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_TRUE(journal.empty());
    // 0.25 + 0.3 = 0.55 s, just past the clip's 0.5 s.
    frame.driver.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(window.Transform().LocalScale().x, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"opened", "ended Opening"}));
}

TEST_F(AnimatorTest, RefiringReplacesTheClipAndOnlyTheNewestEnds) {
    animator.SetTrigger(CloseId);
    frame.driver.AdvanceSeconds(0.25);
    animator.SetTrigger(CloseId);  // a second close while closing
    // 0.65 s after the first trigger but only 0.4 s into the second clip, which needs 0.5 s.
    frame.driver.AdvanceSeconds(0.4);
    EXPECT_TRUE(journal.empty());  // the first clip was cut short, the second still runs
    frame.driver.AdvanceSeconds(0.2);
    EXPECT_EQ(journal, (std::vector<std::string>{"closed", "ended Closing"}));

    journal.clear();
    animator.SetTrigger(OpenId);
    animator.SetTrigger(CloseId);  // interrupts the opening: its end never runs
    frame.driver.AdvanceSeconds(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"closed", "ended Closing"}));
}

TEST_F(AnimatorTest, APoseEndsAtOnceAndUnknownTriggersAreIgnored) {
    animator.SetTrigger(Animator::StringToHash("Idle"));
    // No frame has passed: with a null clip both callbacks run inside SetTrigger.
    EXPECT_EQ(journal, (std::vector<std::string>{"idle", "ended Idle"}));
    EXPECT_FALSE(animator.IsPlaying());
    animator.SetTrigger(Animator::StringToHash("Nope"));
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

TEST_F(AnimatorTest, DestroyingTheNodeStopsTheClipSilently) {
    animator.SetTrigger(OpenId);
    frame.driver.Advance(1);
    window.Destroy();
    frame.driver.AdvanceSeconds(1);
    EXPECT_TRUE(journal.empty());
    // The tween itself has left the runner, not merely its callbacks.
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

}  // namespace
}  // namespace Engine::UI
