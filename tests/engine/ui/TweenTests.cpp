/*
 * Checks tween timing, easing, loops, sequences and lifetime by stepping a frame loop in fixed
 * eighth-second frames. The fixture attaches a runner to the loop and puts it in scope, so tweens
 * made through Tweens register with it and move as frames advance. Tests sample the animated
 * variable at chosen times and count completion callbacks, which tells a tween that finished from
 * one that was killed. The last test leaves the fixture out to show what a tween does with no
 * runner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "engine/ui/TweenRunner.h"
#include "engine/ui/Tweens.h"

namespace Engine::UI {
namespace {

constexpr float Dt = 0.125f;  // exact in binary, so ends land exactly on frame edges

// Members are destroyed in reverse order: the scope ends first, then the runner goes, and the loop
// it is attached to goes last.
struct TweenFixture : ::testing::Test {
    TestFrameContext frame;
    TweenRunner runner;
    ScopedTweenRunner scope{runner};
    float value = 0;

    TweenFixture() { runner.Attach(frame.loop); }

    Tween ValueTo(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Converts seconds to whole frames, so 0.25 becomes 2 frames. Pass multiples of Dt; other
    // values are rounded to the nearest frame and the elapsed time no longer matches the argument.
    void Seconds(float s) { frame.driver.Advance(static_cast<int>(std::lround(s / Dt)), Dt); }
};

using TweenTest = TweenFixture;

TEST_F(TweenTest, EasesOverItsDurationAndCompletesOnce) {
    struct Case {
        Ease ease;
        // For example, OutQuad gives 1 - (1 - 0.5)^2 = 0.75 and InQuad gives 0.5^2 = 0.25.
        float atHalf;  // value at half time, going 0 -> 1
    } const cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::OutQuad, 0.75f},
        {Ease::InQuad, 0.25f},
        {Ease::InOutQuad, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        value = 0;
        int completions = 0;
        Tween t = ValueTo(1, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
        Seconds(0.5f);
        EXPECT_NEAR(value, c.atHalf, 1e-4f);
        EXPECT_TRUE(t.IsActive());
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(value, 1);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
        // Runs two frames past the end to show that the callback isn't repeated.
        Seconds(0.25f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, OutBackOvershootsThenSettles) {
    ValueTo(1, 1.0f).SetEase(Ease::OutBack);
    float peak = 0;
    // Eight single-frame steps cover the full second, so the peak is sampled on every frame and
    // the last one lands on the end value.
    for (int i = 0; i < 8; ++i) {
        Seconds(0.125f);
        peak = std::max(peak, value);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(value, 1);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheTweenFirstMoves) {
    Tween t = ValueTo(10, 1.0f).SetEase(Ease::Linear);
    value = 5;  // changed after creation, before the first frame
    Seconds(0.5f);
    // Halfway from 5 to 10 is 7.5. A start value captured at creation would have been 0 and given
    // 5.
    EXPECT_NEAR(value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        // On an inner boundary a restarting tween already shows the next loop's start, hence 0 at
        // 1 s; at 2 s no loop follows, so it rests at 1. Two yoyo loops finish back at 0.
        std::vector<float> samples;  // after each 0.5 s, linear 0 -> 1 over 1 s
    } const cases[] = {
        {"restart x2: a new loop starts on the boundary",
         2,
         LoopType::Restart,
         {0.5f, 0, 0.5f, 1, 1}},
        {"yoyo x2 goes there and back", 2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0}},
        {"yoyo endless", -1, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        Tween t = ValueTo(1, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        for (float expected : c.samples) {
            Seconds(0.5f);
            EXPECT_NEAR(value, expected, 1e-4f);
        }
        EXPECT_EQ(t.IsActive(), c.loops < 0);
        // Stops an endless tween from writing to the shared value after its case is over.
        t.Kill();
    }
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
    Tween a = ValueTo(1, 1.0f);
    int completions = 0;
    a.OnComplete([&] { ++completions; });
    Seconds(0.25f);
    a.Complete();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completions, 1);
    a.Complete();  // a finished tween ignores it
    EXPECT_EQ(completions, 1);

    value = 0;
    Tween b = ValueTo(1, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Seconds(0.25f);
    b.Kill();
    Seconds(1.0f);
    // Linear easing had reached 0.25 after two of the eight frames. Kill leaves the value there
    // and skips the callback, so the count stays at 1.
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    EXPECT_EQ(completions, 1);

    // An endless yoyo completes at its end value.
    value = 0;
    Tween c = ValueTo(1, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // At 1.5 s the yoyo is on its way back, yet Complete goes to the end value and not to the
    // start.
    Seconds(1.5f);
    c.Complete();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceAppendsJoinsAndHandsOverStartValues) {
    float scale = 1, alpha = 0;
    std::vector<std::string> journal;
    auto scaleTo = [&](float end) {
        return Tweens::To([&] { return scale; }, [&](float v) { scale = v; }, end, 0.5f)
            .SetEase(Ease::Linear);
    };
    auto alphaTo = [&](float end) {
        return Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, end, 0.5f)
            .SetEase(Ease::Linear);
    };
    // The timer flash: fade in while growing, shrink back, hold, fade out.
    Sequence s = Tweens::NewSequence();
    // Join runs beside the step appended before it, so five tweens fill four half-second slots, 2
    // s in all. Each step starts from the value the previous one left: the shrink begins at 1.25,
    // and the second scaleTo(1) goes from 1 to 1, which makes it the hold.
    s.Append(alphaTo(1))
        .Join(scaleTo(1.25f))
        .Append(scaleTo(1))
        .Append(scaleTo(1))
        .Append(alphaTo(0));
    s.OnComplete([&] { journal.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

    struct Sample {
        float scale, alpha;
    } const samples[] = {
        {1.125f, 0.5f}, {1.25f, 1}, {1.125f, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0.5f}, {1, 0},
    };
    for (const Sample& expected : samples) {
        Seconds(0.25f);
        EXPECT_NEAR(scale, expected.scale, 1e-4f);
        EXPECT_NEAR(alpha, expected.alpha, 1e-4f);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsEveryStepToItsEnd) {
    std::vector<std::string> journal;
    float x = 0, y = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 3, 1).OnComplete([&] {
        journal.push_back("x");
    }));
    s.AppendCallback([&] { journal.push_back("callback"); });
    s.Append(Tweens::To([&] { return y; }, [&](float v) { y = v; }, 4, 1).OnComplete([&] {
        journal.push_back("y");
    }));
    s.OnComplete([&] { journal.push_back("sequence"); });
    Seconds(0.25f);
    // Only the first step has begun at this point. Complete still runs the later ones in order,
    // with their callbacks, and the sequence's own callback comes last.
    s.Complete();
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"x", "callback", "y", "sequence"}));
}

TEST_F(TweenTest, ARestartingSequenceReplaysFromItsFirstStep) {
    float v = 0;
    auto to = [&](float end) {
        return Tweens::To([&] { return v; }, [&](float f) { v = f; }, end, 0.5f)
            .SetEase(Ease::Linear);
    };
    Sequence s = Tweens::NewSequence();
    s.Append(to(1)).Append(to(2)).SetLoops(2, LoopType::Restart);
    Seconds(0.5f);
    EXPECT_NEAR(v, 1, 1e-4f);
    Seconds(0.75f);  // 1.25 s: a quarter second into the second loop
    // The replayed first step goes from 0 to 1 again and is halfway, giving 0.5. Reading the start
    // afresh from the 2 left by the first loop would give 1.5.
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    Seconds(0.75f);
    EXPECT_NEAR(v, 2, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ATweenDiesWithItsNode) {
    Canvas canvas;
    canvas.Attach(frame.loop);
    Node& node = canvas.Root().AddChild("frame");
    Image& image = node.AddComponent<Image>();
    int completions = 0;
    Tweens::Fade(image, 0, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Scale(node.Transform(), 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Seconds(0.25f);
    EXPECT_EQ(runner.ActiveCount(), 2u);
    node.Destroy();
    Seconds(0.125f);  // removed at the end of this frame
    // Long enough for the one-second fade to have finished had it lived, so zero completions below
    // means it was dropped, not completed.
    Seconds(2.5f);    // the tweens must not touch the deleted node
    EXPECT_EQ(runner.ActiveCount(), 0u);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillingANodesTweensCanCompleteThem) {
    Node root("root");
    Node& a = root.AddChild("a");
    Node& b = root.AddChild("b");
    int completions = 0;
    Tweens::Scale(a.Transform(), 2.0f, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Scale(b.Transform(), 3.0f, 1.0f);
    Seconds(0.25f);
    // Kill returns the number of tweens it stopped on that node. With complete set, the scale
    // jumps to its end and the callback fires; without it, b keeps the scale it had reached.
    EXPECT_EQ(runner.Kill(a, /*complete=*/true), 1);
    EXPECT_FLOAT_EQ(a.Transform().LocalScale().x, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runner.Kill(b), 1);
    const float stopped = b.Transform().LocalScale().x;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(b.Transform().LocalScale().x, stopped);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    Tween second;
    // The callback runs while the runner is advancing tweens, so this adds a new tween in the
    // middle of that pass.
    Tween first = ValueTo(1, 0.25f).OnComplete([&] { second = ValueTo(2, 0.25f); });
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(second.IsActive());
    Seconds(0.125f);  // made inside the tween phase: starts moving on the next frame
    EXPECT_GT(value, 1);
    second.Kill();
    Seconds(0.5f);
    EXPECT_LT(value, 2);
}

TEST(TweenNoRunnerTest, WithoutARunnerNothingAnimates) {
    float v = 0;
    Tween t = Tweens::To([&] { return v; }, [&](float f) { v = f; }, 1, 1);
    EXPECT_FALSE(t.IsActive());
    // The handle is inert but still usable: chained calls are accepted, and Complete doesn't reach
    // the setter, so v stays 0.
    t.SetEase(Ease::Linear).Complete();
    EXPECT_FLOAT_EQ(v, 0);
}

}  // namespace
}  // namespace Engine::UI
