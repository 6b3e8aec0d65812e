/*
 * Plays a whole board through injected taps and a hand-stepped clock, and checks what the player
 * would see: markers, borders, hints, zoom-outs, the won look, and levels with too few frames. The
 * fixture subscribes to the view's two events, so a tap can be judged by three traces: finds,
 * wrong places, and clips handed to the sound source. Taps take effect at once, while zooms and
 * fades move on only when a test advances frames, which is why the exact frame counts matter.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/PlayerPreferences.h"
#include "game/levels/LevelView.h"
#include "game/levels/MatchPair.h"

namespace GameScripts::Levels::Testing {
namespace {

class LevelViewTest : public BoardTest {
protected:
    LevelViewTest() {
        view->DifferentClicked.Add([this] { ++found; });
        view->WrongPlaceClicked.Add([this](Vector2 p) { wrong.push_back(p); });
        // A clip set while the board was being built must not count, so that the first find brings
        // clipsSet to 1.
        sound.clipsSet = 0;
    }
    bool Found(int i) const { return view->DifferentPairs()[std::size_t(i)].IsClicked(); }
    // Reads the border's own flag only, whatever its parents' state; the tests on spare markers
    // therefore ask the marker node for ActiveInHierarchy.
    bool BorderShown(Different& d) const { return d.FramePanel().ActiveSelf(); }
    // Needs a child named "Hint" under the picture's content. The highlight is hidden rather than
    // removed, so the lookup also works after a find.
    Engine::UI::Node& HintObject(ZoomableImage& image) {
        return *image.Content().GetNode().Find("Hint");
    }

    int found = 0;
    std::vector<Vector2> wrong;
};

TEST_F(LevelViewTest, MarkersArePlacedFromTheFramesWorkedExample) {
    // A 1928-pixel picture is shown 1020 units wide on this board: 0.529046 units a pixel.
    // Frame 1 is x 500, y 301, 150 x 150 pixels: its marker's top-left corner lies 264.523
    // right of and 159.243 below the picture's top-left, 79.357 units square, so its centre
    // is at (264.523 + 39.678, -159.243 - 39.678).
    constexpr float Tolerance = 1e-3f;
    for (Different* d : {&TopDifferent(1), &BottomDifferent(1)}) {
        EXPECT_NEAR(d->Transform().AnchoredPosition().x, 264.523f, Tolerance);
        EXPECT_NEAR(d->Transform().AnchoredPosition().y, -159.243f, Tolerance);
        EXPECT_NEAR(d->Transform().Size().x, 79.357f, Tolerance);
        EXPECT_NEAR(d->Transform().Size().y, 79.357f, Tolerance);
        EXPECT_NEAR(d->Center().x, 304.201f, Tolerance);
        EXPECT_NEAR(d->Center().y, -198.921f, Tolerance);
    }
    // Frame 0, 100 x 100 at (100, 100) pixels: 52.905 units in from the corner, 105.809 wide.
    EXPECT_NEAR(TopDifferent(0).Transform().AnchoredPosition().x, 52.905f, Tolerance);
    EXPECT_NEAR(TopDifferent(0).Transform().AnchoredPosition().y, -52.905f, Tolerance);
    EXPECT_NEAR(TopDifferent(0).Transform().Size().x, 105.809f, Tolerance);
    // Both markers of every pair share one rectangle, and every border starts hidden.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TopDifferent(i).Transform().AnchoredPosition(),
                  BottomDifferent(i).Transform().AnchoredPosition())
            << i;
        EXPECT_EQ(TopDifferent(i).Transform().Size(), BottomDifferent(i).Transform().Size()) << i;
        EXPECT_FALSE(BorderShown(TopDifferent(i))) << i;
        EXPECT_FALSE(BorderShown(BottomDifferent(i))) << i;
    }
    // The pictures, 1020 x 563.963 (the width bound wins), sit 15 units above and below the
    // board's centre line at 960.
    EXPECT_FLOAT_EQ(Top().Transform().Size().x, 1020);
    EXPECT_NEAR(Top().Transform().Size().y, 563.963f, Tolerance);
    // Screen y grows upwards: y is the lower edge of the top picture, and Max().y the upper edge
    // of the bottom one, which leaves a gap of 30 units.
    EXPECT_FLOAT_EQ(Top().Transform().WorldRect().y, 975);
    EXPECT_FLOAT_EQ(Bottom().Transform().WorldRect().Max().y, 945);
}

TEST_F(LevelViewTest, AFindShowsBothBordersOnceAndIgnoresRepeats) {
    // One tap on the bottom picture changes two markers, yet must raise one event and set one
    // clip.
    Tap(BottomMarker(3));
    EXPECT_TRUE(Found(3));
    EXPECT_TRUE(BorderShown(TopDifferent(3)));
    EXPECT_TRUE(BorderShown(BottomDifferent(3)));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(sound.clipsSet, 1);
    ASSERT_NE(sound.Clip(), nullptr);
    EXPECT_EQ(sound.Clip()->Name(), "Audio/SuccessTap");

    Tap(BottomMarker(3));
    Tap(TopMarker(3));
    EXPECT_EQ(found, 1) << "a found difference tapped again does nothing";
    EXPECT_EQ(sound.clipsSet, 1);
    EXPECT_TRUE(wrong.empty()) << "and it is not a wrong place either";
}

TEST_F(LevelViewTest, WrongPlacesAreForwardedOnlyWhileSubscribed) {
    Tap(TopEmpty());
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong[0], TopEmpty());
    view->ForwardWrongPlaces(true);  // starting again does not double the taps
    Tap(BottomEmpty());
    EXPECT_EQ(wrong.size(), 2u);
    // One stop is enough after two starts, because the second start added no second subscription.
    view->ForwardWrongPlaces(false);
    Tap(BottomEmpty());
    EXPECT_EQ(wrong.size(), 2u);
}

TEST_F(LevelViewTest, HintGoesToTheFirstUnfoundPairAndASecondHintChangesNothing) {
    store.SetInt(PlayerPreferences::HINTS_KEY, 3);
    // With pairs 0 and 1 found, pair 2 is the first unfound. Both highlights are compared with the
    // top marker's centre, since the two markers of a pair share one rectangle. The stored count
    // then runs 3, 2, 1 and stays at 1.
    Tap(TopMarker(0));
    Tap(TopMarker(1));
    view->HintUsed();
    EXPECT_TRUE(view->ActiveHint());
    EXPECT_EQ(store.GetInt(PlayerPreferences::HINTS_KEY), 2);
    for (ZoomableImage* image : {&Top(), &Bottom()}) {
        Engine::UI::Node& hint = HintObject(*image);
        EXPECT_TRUE(hint.ActiveSelf());
        EXPECT_EQ(hint.Transform().AnchoredPosition(), TopDifferent(2).Center());
    }

    Tap(TopMarker(4));  // the pair is set unfound: hint 2 and 3 remain
    view->HintUsed();
    EXPECT_EQ(store.GetInt(PlayerPreferences::HINTS_KEY), 1)
        << "a find ends the hint, the next is new";
    view->HintUsed();
    EXPECT_EQ(store.GetInt(PlayerPreferences::HINTS_KEY), 1)
        << "a hint already shown is not used twice";
    EXPECT_EQ(HintObject(Top()).Transform().AnchoredPosition(), TopDifferent(2).Center());
}

TEST_F(LevelViewTest, HintWithNothingFoundMarksTheFirstPairAndAMissingCountGoesNegative) {
    view->HintUsed();
    // The fixture stores no hint count, so it is read as 0 and drops to -1. HintUsed takes a hint
    // without checking the stock, so a caller that wants no negative count has to check first.
    EXPECT_EQ(store.GetInt(PlayerPreferences::HINTS_KEY), -1);
    EXPECT_EQ(HintObject(Bottom()).Transform().AnchoredPosition(), BottomDifferent(0).Center());
}

TEST_F(LevelViewTest, AnyFindHidesBothHighlightsAndTheNextShowingStartsFromNothing) {
    view->HintUsed();
    // Sixty frames are enough for the highlight to fade in to full alpha.
    ctx.driver.Advance(60);
    Engine::UI::Image& frame = *HintObject(Top()).Find("Frame")->GetComponent<Engine::UI::Image>();
    EXPECT_FLOAT_EQ(frame.GetColor().a, 1);
    Tap(TopMarker(3));  // not the hinted one
    EXPECT_FALSE(HintObject(Top()).ActiveSelf());
    EXPECT_FALSE(HintObject(Bottom()).ActiveSelf());
    EXPECT_FALSE(view->ActiveHint());

    view->HintUsed();
    // No frame has run since HintUsed, so these zeros are set by the showing itself. Without that
    // reset the highlight would flash up at the full alpha the last showing left behind.
    EXPECT_FLOAT_EQ(frame.GetColor().a, 0);
    EXPECT_EQ(frame.Transform().LocalScale().x, 0);
    Tap(TopMarker(0));
    EXPECT_FALSE(HintObject(Top()).ActiveSelf());
    EXPECT_EQ(found, 2);
}

TEST_F(LevelViewTest, ZoomOutFromTwoReachesOneAfterTwentyNineFramesAndCompletesAFrameLater) {
    Top().SetZoomWithoutNotification(2);
    Bottom().SetZoomWithoutNotification(2);
    Top().SetPositionWithoutNotification({200, 100});
    // SetupZoom takes step 0 before it returns, which from zoom 2 gives 1 + 29/30. Each frame then
    // takes one more step: 28 frames leave 1 + 1/30, the 29th gives exactly 1, and the 30th
    // completes the task.
    Engine::Task<> zoom = view->SetupZoom();
    EXPECT_FLOAT_EQ(Top().Zoom(), 1 + 29.0f / 30.0f);
    EXPECT_FLOAT_EQ(Bottom().Zoom(), 1 + 29.0f / 30.0f);
    ctx.driver.Advance(28);
    EXPECT_GT(Top().Zoom(), 1.0f);
    ctx.driver.Advance(1);
    EXPECT_EQ(Top().Zoom(), 1.0f);
    EXPECT_EQ(Bottom().Zoom(), 1.0f);
    EXPECT_NEAR(Top().Content().AnchoredPosition().x, 0, 1e-3) << "centred again";
    EXPECT_NEAR(Top().Content().AnchoredPosition().y, 0, 1e-3) << "centred again";
    EXPECT_FALSE(zoom.IsCompleted());
    ctx.driver.Advance(1);
    EXPECT_TRUE(zoom.IsCompleted());
}

TEST_F(LevelViewTest, AZoomOutStartedDuringAFrameTakesOneStepInIt) {
    // A hint pressed or a level lost while input or update runs: the first step is taken at
    // once, the next one in the following frame, never twice in the first frame.
    Top().SetZoomWithoutNotification(2);
    Bottom().SetZoomWithoutNotification(2);
    Engine::Task<> zoom;
    const auto token = ctx.loop.Update.Add([&](float) {
        // The task is invalid just until this assignment, so the handler starts a single zoom-out
        // however often Update runs.
        if (!zoom.IsValid()) zoom = view->SetupZoom();
    });
    ctx.driver.Advance(1);
    ctx.loop.Update.Remove(token);
    EXPECT_FLOAT_EQ(Top().Zoom(), 1 + 29.0f / 30.0f);
    ctx.driver.Advance(1);
    EXPECT_FLOAT_EQ(Top().Zoom(), 1 + 28.0f / 30.0f);
    // The frame before took step 1, so 27 more reach step 28, which is 1 + 1/30.
    ctx.driver.Advance(27);
    EXPECT_GT(Top().Zoom(), 1.0f);
    ctx.driver.Advance(1);
    EXPECT_EQ(Top().Zoom(), 1.0f);
    EXPECT_FALSE(zoom.IsCompleted());
    ctx.driver.Advance(1);
    EXPECT_TRUE(zoom.IsCompleted());
}

TEST_F(LevelViewTest, AHintAndAFindInOneFrameLeaveNoHighlight) {
    view->HintUsed();
    Tap(TopMarker(3));  // before any frame has run since the hint was shown
    // Two frames let anything the hint left for a later frame run; it must not bring the highlight
    // back after the find.
    ctx.driver.Advance(2);
    EXPECT_FALSE(HintObject(Top()).ActiveSelf());
    EXPECT_FALSE(HintObject(Bottom()).ActiveSelf());
    EXPECT_FALSE(view->ActiveHint());
}

TEST_F(LevelViewTest, WinZoomsOutThenShowsTheWonLook) {
    auto won = std::make_shared<Engine::Picture>("won", "won.png", 128, 128);
    for (int i = 0; i < 5; ++i) Tap(TopMarker(i));
    Top().SetZoomWithoutNotification(1.6f);
    view->Win();
    // Win takes step 0 itself, 1 + 0.6 x 29/30 = 1.58, so 29 frames bring the top picture to 1.
    // The border must not have begun to pulse by then, as the won look waits for the zoom-out to
    // complete.
    ctx.driver.Advance(29);
    EXPECT_EQ(Top().Zoom(), 1.0f);
    EXPECT_EQ(TopDifferent(0).FramePanel().Transform().LocalScale().x, 1.0f);
    ctx.driver.Advance(1);  // the won look starts: the border pulses past full size
    ctx.driver.Advance(12);
    EXPECT_GT(TopDifferent(0).FramePanel().Transform().LocalScale().x, 1.0f);
    ctx.driver.Advance(120);
    EXPECT_FLOAT_EQ(TopDifferent(0).FramePanel().Transform().LocalScale().x, 1.0f);
}

TEST_F(LevelViewTest, ShowSolutionMarksTheRestWithoutSoundOrEvent) {
    Tap(TopMarker(0));
    Tap(BottomMarker(4));
    ASSERT_EQ(sound.clipsSet, 2);
    view->ShowSolution();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Found(i)) << i;
        EXPECT_TRUE(BorderShown(TopDifferent(i))) << i;
    }
    // Both counts come from the two taps alone; the three pairs marked by the solution must add
    // nothing.
    EXPECT_EQ(sound.clipsSet, 2);
    EXPECT_EQ(found, 2);
}

TEST_F(LevelViewTest, InitializeResetsThePicturesAndThePairs) {
    Tap(TopMarker(2));
    Top().SetZoomWithoutNotification(2);
    Bottom().SetZoomWithoutNotification(2);
    view->Initialize(top, bottom, TestFrames(), "test_level");
    EXPECT_FALSE(Found(2));
    EXPECT_FALSE(BorderShown(TopDifferent(2)));
    EXPECT_EQ(Top().Zoom(), 1.0f);
    EXPECT_EQ(Bottom().Zoom(), 1.0f);
    Tap(TopMarker(2));
    // The test's subscriptions survive Initialize, so this counts the taps before and after it. No
    // frame has run in between: the pair can be found again at once.
    EXPECT_EQ(found, 2);
}

TEST_F(LevelViewTest, ALevelWithTooFewFramesIsNamedAndNeverReadOutOfRange) {
    // The capture has to be in place before Initialize, which logs the error during the call.
    Engine::Log::Capture log;
    const std::vector<LevelView::Frame> three(TestFrames().begin(), TestFrames().begin() + 3);
    view->Initialize(top, bottom, three, "short_level");
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "short_level"));
    Tap(TopMarker(4));  // where the fifth marker used to be
    EXPECT_EQ(found, 0);
    // The level no longer has a pair 4, so its old spot counts as a wrong place.
    EXPECT_EQ(wrong.size(), 1u);
    Tap(TopMarker(1));
    EXPECT_EQ(found, 1);
}

TEST_F(LevelViewTest, SpareMarkersTakeNoHitsAndDrawNothing) {
    const std::vector<LevelView::Frame> three(TestFrames().begin(), TestFrames().begin() + 3);
    view->Initialize(top, bottom, three, "short_level");
    // A spare marker lies empty at the picture's top-left corner: a tap there is a wrong place.
    Tap(OnTop(0, 0));
    Tap(OnBottom(0, 0));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(wrong.size(), 2u);
    for (int i = 3; i < 5; ++i) {
        EXPECT_FALSE(TopDifferent(i).GetNode().ActiveInHierarchy()) << i;
        EXPECT_FALSE(BottomDifferent(i).GetNode().ActiveInHierarchy()) << i;
    }
    // The solution and the won look leave them out; their borders never show.
    view->ShowSolution();
    view->Win();
    // Forty frames outlast the 30 steps of the zoom-out, so the won look has begun when the spare
    // markers are checked.
    ctx.driver.Advance(40);
    EXPECT_TRUE(Found(2));
    EXPECT_FALSE(Found(3));
    EXPECT_FALSE(TopDifferent(4).GetNode().ActiveInHierarchy());

    // A full level brings them back.
    view->Initialize(top, bottom, TestFrames(), "test_level");
    Tap(TopMarker(4));
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(TopDifferent(4).GetNode().ActiveInHierarchy());
    EXPECT_TRUE(BorderShown(TopDifferent(4)));
}

TEST(MatchPairTest, ContainsIsByIdentity) {
    Engine::TestFrameContext ctx;
    Engine::UI::TweenRunner runner;
    Engine::UI::ScopedTweenRunner scope(runner);
    // Declared after the runner and its scope, so the canvas and the nodes built on it are
    // destroyed first.
    Engine::UI::Canvas canvas;
    auto& a = BuildDifferent(canvas.Root(), BoardArt{}, 0.5f, "a");
    auto& b = BuildDifferent(canvas.Root(), BoardArt{}, 0.5f, "b");
    auto& c = BuildDifferent(canvas.Root(), BoardArt{}, 0.5f, "c");
    // All three are built alike apart from the name, so c stays outside the pair for being another
    // object, not for how it looks.
    const MatchPair pair(a, b);
    EXPECT_TRUE(pair.Contains(a));
    EXPECT_TRUE(pair.Contains(b));
    EXPECT_FALSE(pair.Contains(c));
}

}  // namespace
}  // namespace GameScripts::Levels::Testing
