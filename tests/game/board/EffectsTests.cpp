/*
 * Drives the board's flash effects frame by frame and samples alpha, scale and visibility at
 * chosen times. Taps or direct calls on a marker start an effect, the frame driver moves it on,
 * and the checks read the nodes in between. Sample times keep a few frames away from the moment an
 * effect ends, because time moves in whole frames.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ErrorAnimator.h"

namespace GameScripts::Levels::Testing {
namespace {

// The length of one driver frame, used as slack around the times at which an effect changes state.
constexpr float Frame = Engine::FrameDriver::DefaultDeltaTime;

// Adds to the board a wrong-tap effect and the timer overlay that it flashes. The overlay starts
// transparent, and one frame has to run before the first tap so that the effect is listening for
// it.
class ErrorAnimatorTest : public BoardTest {
protected:
    ErrorAnimatorTest() {
        Engine::UI::Node& timerNode = canvas.Root().AddChild("TimerFlash");
        timer = &timerNode.AddComponent<Engine::UI::CanvasGroup>();
        timer->SetAlpha(0);
        effect = &BuildErrorAnimator(canvas.Root(), BoardArt{}, *timer, *view, Duration);
        ctx.driver.Advance(1);  // the effect starts and listens
    }
    static constexpr float Duration = 0.4f;
    // Both point at components within the canvas tree and own nothing.
    Engine::UI::CanvasGroup* timer = nullptr;
    ErrorAnimator* effect = nullptr;
};

TEST_F(ErrorAnimatorTest, AFlashRunsTwiceTheDurationThenHides) {
    Tap(TopEmpty());
    EXPECT_TRUE(effect->GetNode().ActiveSelf());
    EXPECT_TRUE(effect->Flashing());
    EXPECT_FLOAT_EQ(effect->Transform().Position().x, TopEmpty().x);
    EXPECT_FLOAT_EQ(effect->Transform().Position().y, TopEmpty().y);
    // One frame past half the duration, 0.2 s, the timer overlay is at its peak.
    ctx.driver.AdvanceSeconds(Duration / 2 + Frame);
    EXPECT_GT(timer->Alpha(), 0.99f);
    EXPECT_GT(timer->Transform().LocalScale().x, 1.2f);
    // Together with the first step this stops two frames short of 2 x 0.4 = 0.8 s. The four frames
    // that follow end two frames past it, so the pair of checks brackets the end.
    ctx.driver.AdvanceSeconds(2 * Duration - Duration / 2 - 3 * Frame);
    EXPECT_TRUE(effect->Flashing());
    ctx.driver.AdvanceSeconds(4 * Frame);
    EXPECT_FALSE(effect->Flashing());
    EXPECT_FALSE(effect->GetNode().ActiveSelf());
    EXPECT_NEAR(timer->Alpha(), 0, 1e-6);
}

TEST_F(ErrorAnimatorTest, ASecondWrongTapRestartsTheFlashAtItsOwnPoint) {
    Tap(TopEmpty());
    ctx.driver.AdvanceSeconds(Duration / 4);
    // A point on the other picture has a different y, which shows that the flash moved.
    const Vector2 second = BottomEmpty();
    Tap(second);
    EXPECT_TRUE(effect->GetNode().ActiveSelf()) << "hidden by the old flash's end, shown again";
    EXPECT_TRUE(effect->Flashing());
    EXPECT_FLOAT_EQ(effect->Transform().Position().y, second.y);
    // The new flash lasts a whole 2 x Duration from the second tap.
    ctx.driver.AdvanceSeconds(2 * Duration - 3 * Frame);
    // The first flash would have ended 0.7 s after the second tap. Its end must not cut the new
    // one short.
    EXPECT_TRUE(effect->Flashing());
    ctx.driver.AdvanceSeconds(4 * Frame);
    EXPECT_FALSE(effect->Flashing());
}

TEST_F(BoardTest, BorderGrowsInAndWinJumpsToFullSizeThenPulses) {
    Different& d = TopDifferent(0);
    Tap(TopMarker(0));
    // Reads the scale anew at each call, since the animation changes it between checks.
    auto scale = [&] { return d.FramePanel().Transform().LocalScale().x; };
    EXPECT_EQ(scale(), 0.0f);
    ctx.driver.AdvanceSeconds(d.Duration() / 4);
    EXPECT_GT(scale(), 0.0f);
    EXPECT_LT(scale(), 1.0f);

    d.Win();
    EXPECT_EQ(scale(), 1.0f) << "the growth completes at once";
    // The pulse is near its peak one duration after the win. The next step ends one frame past two
    // durations, when it has come back to 1.
    ctx.driver.AdvanceSeconds(d.Duration() - Frame);
    EXPECT_GT(scale(), 1.05f);
    ctx.driver.AdvanceSeconds(d.Duration() + 2 * Frame);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    // The glow flashed in and out meanwhile.
    EXPECT_FLOAT_EQ(d.OutFrameImage().GetColor().a, 0);
}

TEST_F(BoardTest, ABorderReplayedWithinItsDurationRestartsItsGlowAndShineWithItsScale) {
    Different& replayed = TopDifferent(0);
    Different& fresh = TopDifferent(1);
    const float d = replayed.Duration();
    replayed.SetActiveBorder(true);
    // The glow peaks at half the duration, so at 0.4 the first flash is still running when the
    // second begins. Left alive, it would turn to fading 0.1 of a duration after the replay and
    // the two borders would differ.
    ctx.driver.AdvanceSeconds(0.4f * d);  // the glow is still flashing in
    replayed.SetActiveBorder(true);
    fresh.SetActiveBorder(true);

    // From the peak on, a replayed border flashes out exactly like one shown for the first
    // time: the first flash is gone and fights it over no colour.
    ctx.driver.AdvanceSeconds(d / 2 + Frame);
    // The counter follows the time since the replay. It runs a little past the full duration, so
    // the comparison also covers the end of the flash.
    for (float t = d / 2 + Frame; t < d + 3 * Frame; t += Frame) {
        EXPECT_FLOAT_EQ(replayed.OutFrameImage().GetColor().a, fresh.OutFrameImage().GetColor().a)
            << "glow at " << t;
        EXPECT_FLOAT_EQ(replayed.ShineImage().GetColor().a, fresh.ShineImage().GetColor().a)
            << "shine at " << t;
        EXPECT_FLOAT_EQ(replayed.FramePanel().Transform().LocalScale().x,
                        fresh.FramePanel().Transform().LocalScale().x);
        ctx.driver.Advance(1);
    }
    EXPECT_EQ(replayed.OutFrameImage().GetColor().a, 0);
    EXPECT_EQ(replayed.ShineImage().GetColor().a, 0);
}

}  // namespace
}  // namespace GameScripts::Levels::Testing
