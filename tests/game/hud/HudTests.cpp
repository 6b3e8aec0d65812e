/*
 * Checks three HUD parts, the countdown label, the hint button and the level path, by driving them
 * through simulated frames and reading back what they show. HudTest supplies the shared world: a
 * frame clock that moves only when a test advances it, a tween runner, a canvas, a key-value store
 * and sound and haptics sources that record their calls. Each derived fixture builds its own small
 * node tree under the canvas root before the test body runs. Expectations are therefore exact
 * about time: a test advances the driver by a chosen number of seconds, then looks at colour,
 * scale, text or the recorded calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/GamePreferences.h"
#include "game/ui/hud/CountdownLabel.h"
#include "game/ui/hud/HintButton.h"
#include "game/ui/hud/LevelPath.h"
#include "tests/game/GameTestSupport.h"

namespace GameScripts::UI::HUD {
namespace {

using Engine::UI::Color;
using Engine::UI::Node;
using Testing::RecordingAudioSource;
using Testing::RecordingHaptics;

// A canvas and a tween runner on the manual frame clock, with the sound player awake.
struct HudTest : ::testing::Test {
    // The order of the steps counts. The clip files and the sound setting are put in place before
    // Audio wakes, so it starts with sound switched on and clips to find. The runner joins the
    // frame loop ahead of the canvas.
    HudTest() {
        for (const char* clip : {"Audio/Clock.wav", "Audio/GameWin.wav", "Audio/GameLose.wav"}) {
            assets.Write(clip, "clip");
        }
        runner.Attach(ctx.loop);
        canvas.Attach(ctx.loop);
        store.SetInt(Audio::SoundKey, 1);
        audio.Awake();
        audio.OnEnable();
    }

    // Counts the log lines that equal the play entry exactly. The entry names the clip without its
    // .wav extension, and the log is not cleared within a test, so the count runs on across
    // several warnings.
    int ClockTicks() const {
        int ticks = 0;
        for (const std::string& line : effects.log) ticks += line == "play Audio/Clock";
        return ticks;
    }

    // Declaration order is construction order here: the scope needs the runner, `resources` needs
    // the path of `assets`, and `audio` takes both sources, `resources` and `store`. Moving one
    // above something it uses would hand it an object that is not built yet.
    Engine::TestFrameContext ctx;
    Engine::UI::TweenRunner runner;
    Engine::UI::ScopedTweenRunner runnerScope{runner};
    Engine::UI::Canvas canvas;
    Engine::MemoryKeyValueStore store;
    Engine::Testing::TempDirectory assets;
    Engine::Resources resources{assets.Path()};
    RecordingAudioSource music;
    RecordingAudioSource effects;
    RecordingHaptics haptics;
    Audio audio{music, effects, resources, store};
};

// Adds a label under test that has already been reset to `ink`, so a test can call UpdateTimer
// straight away. The label shares the fixture's store and haptics, which lets a test change the
// vibration setting and read the recorded patterns.
struct CountdownTest : HudTest {
    CountdownTest() {
        Node& node = canvas.Root().AddChild("timer");
        text = &node.AddComponent<Engine::UI::Text>();
        countdown = &node.AddComponent<CountdownLabel>(*text, store, haptics);
        countdown->Reset(ink);
    }
    Color ink{0.1f, 0.1f, 0.2f, 1};
    Engine::UI::Text* text = nullptr;
    CountdownLabel* countdown = nullptr;
};

TEST(CountdownFormat, WholeMinutesAndSecondsTruncated) {
    // Fractions are cut, not rounded: 75.9 gives 75 whole seconds, which is one minute and 15, and
    // 59.99 stays at 00:59 instead of becoming a minute. Minutes have no upper limit of two
    // digits, so 6000 seconds give 100:00.
    const std::vector<std::pair<float, std::string>> cases = {
        {75.9f, "01:15"}, {90, "01:30"},  {59.99f, "00:59"}, {0, "00:00"},
        {0.4f, "00:00"},  {600, "10:00"}, {6000, "100:00"},  {9.999f, "00:09"}};
    for (const auto& [seconds, shown] : cases) {
        char out[16];
        int length = 0;
        CountdownLabel::Format(seconds, out, length);
        // The string is built from the returned length, so the check does not depend on a
        // terminator in the buffer.
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(length)), shown) << seconds;
    }
}

TEST_F(CountdownTest, WarnsAtTenSecondsNotAboveAndOnlyOnce) {
    store.SetInt(GamePreferences::VIBRO_ENABLED_KEY, 1);
    // Just above the threshold nothing may happen yet; the call with exactly 10 below must then
    // warn, which fixes the limit as inclusive.
    countdown->UpdateTimer(10.0001f);
    EXPECT_FALSE(countdown->Warned());
    EXPECT_EQ(text->GetColor(), ink);
    EXPECT_EQ(ClockTicks(), 0);

    countdown->UpdateTimer(10.0f);
    EXPECT_TRUE(countdown->Warned());
    EXPECT_EQ(text->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(text->GetText(), "00:10");
    // Roughly a hundred further updates below the limit. The tick count and the single haptic
    // entry must not grow, which shows that the warning is remembered between calls.
    for (float t = 9.9f; t > 0; t -= 0.1f) countdown->UpdateTimer(t);
    EXPECT_EQ(ClockTicks(), 1);
    ASSERT_EQ(haptics.played.size(), 1u);
    EXPECT_EQ(haptics.played[0], Engine::HapticPattern::Warning);

    // A new level clears the warning: the next low time warns again.
    countdown->Reset(ink);
    EXPECT_EQ(text->GetColor(), ink);
    countdown->UpdateTimer(90);
    countdown->UpdateTimer(3);
    EXPECT_EQ(ClockTicks(), 2);
}

TEST_F(CountdownTest, VibratesOnlyWhenTheFlagReadsOne) {
    // Flags other than one still give the red warning and the tick; just the vibration is left
    // out. Reset before each update is needed, as a label that has already warned would stay
    // silent.
    for (int flag : {0, 2, -1}) {
        store.SetInt(GamePreferences::VIBRO_ENABLED_KEY, flag);
        countdown->Reset(ink);
        countdown->UpdateTimer(5);
        EXPECT_TRUE(countdown->Warned());
    }
    // The same character stored as a string does not count as the integer 1.
    store.SetString(GamePreferences::VIBRO_ENABLED_KEY, "1");
    countdown->Reset(ink);
    countdown->UpdateTimer(5);
    EXPECT_TRUE(haptics.played.empty());
    // Three integer flags and one string flag make four warnings, hence four ticks.
    EXPECT_EQ(ClockTicks(), 4);
}

// The first update is already below ten seconds, so the warning cannot depend on seeing the time
// cross the limit.
TEST_F(CountdownTest, ShortLevelWarnsAtItsStart) {
    countdown->UpdateTimer(8);
    EXPECT_TRUE(countdown->Warned());
    EXPECT_EQ(ClockTicks(), 1);
}

TEST_F(CountdownTest, LabelChangesOnlyWhenTheSecondsDo) {
    countdown->UpdateTimer(90.99f);
    const auto key = text->CacheKey();
    // About sixty frame-sized steps that all fall within second 90. The equal cache key shows that
    // the text was not altered, which comparing the shown string alone would not prove.
    for (float t = 90.98f; t >= 90.0f; t -= 0.0166f) countdown->UpdateTimer(t);
    EXPECT_EQ(text->CacheKey(), key);
    EXPECT_EQ(text->GetText(), "01:30");
    countdown->UpdateTimer(89.99f);
    EXPECT_NE(text->CacheKey(), key);
    EXPECT_EQ(text->GetText(), "01:29");
}

struct HintButtonTest : HudTest {
    HintButtonTest() {
        Node& node = canvas.Root().AddChild("useHintButton");
        node.AddComponent<Engine::UI::Image>();
        // The parts are filled in completely before HintButton is added, since it receives them
        // through its constructor.
        HintButton::Parts parts;
        parts.button = &node.AddComponent<Engine::UI::Button>();
        ads = &node.AddChild("hintsAdsImage");
        badge = &node.AddChild("hintsCountImage");
        parts.hintsAdsImage = ads;
        parts.hintsCountImage = badge;
        parts.hintsCount = &badge->AddChild("hintsCount").AddComponent<Engine::UI::Text>();
        hint = &node.AddComponent<HintButton>(parts);
        hint->Size = 1.2f;
        hint->Duration = 0.5f;
        hint->SetBounceTime(10);
        // The callback reads `found` each time it is called, so a test changes the number of finds
        // by assigning the field.
        hint->SetDifferentCount([this] { return found; });
        ctx.driver.Advance(1);
    }
    float Scale() const { return hint->GetNode().Transform().LocalScale().x; }

    int found = 0;
    Node* ads = nullptr;
    Node* badge = nullptr;
    HintButton* hint = nullptr;
};

TEST_F(HintButtonTest, BadgesFollowTheCount) {
    hint->UpdateHintButton(0);
    EXPECT_TRUE(ads->ActiveSelf());
    EXPECT_FALSE(badge->ActiveSelf());
    hint->UpdateHintButton(3);
    EXPECT_FALSE(ads->ActiveSelf());
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(hint->GetParts().hintsCount->GetText(), "3");
    // Zero is the one count here that brings up the offer; a negative count is handled like a
    // positive one.
    hint->UpdateHintButton(-2);  // a damaged save: still the number, not the offer
    EXPECT_FALSE(ads->ActiveSelf());
    EXPECT_EQ(hint->GetParts().hintsCount->GetText(), "-2");
}

TEST_F(HintButtonTest, PulsesAfterTheWaitBetweenOneAndSize) {
    hint->RefreshHint();
    ctx.driver.AdvanceSeconds(9.9);
    EXPECT_FALSE(hint->Bouncing());
    // Brings the total to 10.1 seconds, just past the wait of 10.
    ctx.driver.AdvanceSeconds(0.2);
    EXPECT_TRUE(hint->Bouncing());
    float top = 1;
    float low = 2;
    // Moves the pulse away from its starting scale before sampling. A lowest value near 1 then
    // shows that the scale came back down, not merely that it began there.
    ctx.driver.AdvanceSeconds(0.1);
    for (int i = 0; i < 120; ++i) {
        ctx.driver.Advance(1);
        top = std::max(top, Scale());
        low = std::min(low, Scale());
    }
    EXPECT_NEAR(top, 1.2f, 0.01f);
    EXPECT_NEAR(low, 1.0f, 0.01f);
    EXPECT_TRUE(hint->Bouncing());  // endless
}

TEST_F(HintButtonTest, AFindRestartsTheWaitAndStopsThePulseWhereItIs) {
    hint->RefreshHint();
    ctx.driver.AdvanceSeconds(10.25);
    ASSERT_TRUE(hint->Bouncing());
    const float held = Scale();
    // The scale must be clearly off 1 here, or the later checks that it is held and then restarted
    // would prove nothing.
    EXPECT_GT(held, 1.01f);

    found = 1;
    hint->RefreshHint();
    EXPECT_FALSE(hint->Bouncing());
    ctx.driver.AdvanceSeconds(9.5);
    EXPECT_FLOAT_EQ(Scale(), held);  // kept until the next pulse starts
    // 9.5 and 0.52 seconds make 10.02 since the refresh, so the new pulse has barely begun and its
    // scale is still below the held one.
    ctx.driver.AdvanceSeconds(0.52);
    EXPECT_TRUE(hint->Bouncing());
    EXPECT_LT(Scale(), held);  // the new pulse started again from 1
}

TEST_F(HintButtonTest, NoPulsePastFourFinds) {
    found = 5;
    hint->RefreshHint();
    ctx.driver.AdvanceSeconds(11);
    EXPECT_FALSE(hint->Bouncing());
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(HintButtonTest, StopBouncingPutsTheButtonBackAtOne) {
    hint->RefreshHint();
    ctx.driver.AdvanceSeconds(10.3);
    ASSERT_GT(Scale(), 1.01f);
    hint->StopBouncing();
    EXPECT_FLOAT_EQ(Scale(), 1);
    // Twice the wait passes without a pulse: stopping also cancels the waiting, whereas
    // RefreshHint starts it anew.
    ctx.driver.AdvanceSeconds(20);
    EXPECT_FALSE(hint->Bouncing());
    EXPECT_FLOAT_EQ(Scale(), 1);
}

struct LevelPathTest : HudTest {
    LevelPathTest() {
        Node& node = canvas.Root().AddChild("levelPath");
        std::vector<LevelPath::Indicator> points;
        for (int i = 0; i < 5; ++i) {
            Node& mark = node.AddChild("point" + std::to_string(i));
            LevelPath::Indicator indicator;
            indicator.PlaceholderImg =
                &mark.AddChild("placeholder").AddComponent<Engine::UI::Image>();
            indicator.CurrentImg = &mark.AddChild("current").AddComponent<Engine::UI::Image>();
            indicator.CompletedImg = &mark.AddChild("completed").AddComponent<Engine::UI::Image>();
            points.push_back(indicator);
        }
        Node& bar = node.AddChild("progress");
        progress = &bar.AddComponent<Engine::UI::ProgressBar>();
        progress->SetFill(&bar.AddChild("fill").Transform());
        // A value other than zero, so that reading 0 after the first frame can come only from the
        // reset.
        progress->SetValue(0.6f);
        path = &node.AddComponent<LevelPath>(std::move(points), *progress);
        ctx.driver.Advance(1);  // Start() resets the path
    }
    const LevelPath::Indicator& Point(int i) const { return path->Points()[std::size_t(i)]; }

    Engine::UI::ProgressBar* progress = nullptr;
    LevelPath* path = nullptr;
};

TEST_F(LevelPathTest, StartsResetWithTheFirstMarkLit) {
    EXPECT_FLOAT_EQ(progress->Value(), 0);
    EXPECT_EQ(Point(0).CurrentImg->GetColor().a, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Point(i).PlaceholderImg->GetColor(), Color::White());
        EXPECT_EQ(Point(i).CompletedImg->GetColor().a, 0);
        if (i > 0) {
            EXPECT_EQ(Point(i).CurrentImg->GetColor().a, 0);
        }
    }
}

TEST_F(LevelPathTest, BarAndMarksStepWithEachFind) {
    // Four steps fill the bar, so one find is worth 0.25. The fifth find leaves it at 1.
    const float expected[] = {0, 0.25f, 0.5f, 0.75f, 1, 1};
    for (int count = 0; count <= 5; ++count) {
        path->FoundDifferent(count);
        EXPECT_FLOAT_EQ(progress->Value(), expected[count]) << count;
        // There are marks 0 to 4, so the fifth find has no next mark to light.
        if (count <= 4) {
            EXPECT_EQ(Point(count).CurrentImg->GetColor().a, 1) << count;
        }
    }
    // Longer than the 0.2 second fade, so the last completed image has reached full opacity too.
    ctx.driver.AdvanceSeconds(0.25);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Point(i).CompletedImg->GetColor(), Color::White()) << i;
        EXPECT_EQ(Point(i).CurrentImg->GetColor().a, 1) << i;  // earlier highlights stay
    }
}

TEST_F(LevelPathTest, TickFadesInLinearlyAndResetFinishesItAtOnce) {
    path->FoundDifferent(1);
    // Six steps of 0.0166 make 0.0996 seconds; with a linear fade over 0.2 that is an alpha of
    // about 0.498.
    ctx.driver.Advance(6, 0.0166f);  // about half of 0.2 s
    const float alpha = Point(0).CompletedImg->GetColor().a;
    EXPECT_NEAR(alpha, 0.5f, 0.1f);
    path->ResetPath();
    EXPECT_EQ(Point(0).CompletedImg->GetColor().a, 0);
    EXPECT_EQ(Point(1).CurrentImg->GetColor().a, 0);
    // Long enough for the interrupted fade to have run to its end, had the reset left it going.
    ctx.driver.AdvanceSeconds(0.3);
    EXPECT_EQ(Point(0).CompletedImg->GetColor().a, 0);  // the finished fade does not come back
    EXPECT_FLOAT_EQ(progress->Value(), 0);
}

}  // namespace
}  // namespace GameScripts::UI::HUD
