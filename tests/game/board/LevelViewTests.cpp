#include "game/levels/LevelView.h"

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/levels/MatchPair.h"

namespace GameScripts::Levels::Testing {
namespace {

class LevelViewTest : public BoardTest {
protected:
    LevelViewTest() {
        view->DifferentClicked.Add([this] { ++found; });
        view->WrongPlaceClicked.Add([this](Vector2 p) { wrong.push_back(p); });
        sound.clipsSet = 0;
    }
    bool Found(int i) const { return view->DifferentPairs()[std::size_t(i)].IsClicked(); }
    bool BorderShown(Different& d) const { return d.FramePanel().ActiveSelf(); }
    Engine::UI::Node& HintObject(ZoomableImage& image) {
        return *image.Content().GetNode().Find("Hint");
    }

    int found = 0;
    std::vector<Vector2> wrong;
};

TEST_F(LevelViewTest, MarkersArePlacedFromTheFrames) {
    for (int i = 0; i < 5; ++i) {
        const auto& f = TestFrames()[std::size_t(i)];
        for (Different* d : {&TopDifferent(i), &BottomDifferent(i)}) {
            const Vector2 position = d->Transform().AnchoredPosition();
            EXPECT_FLOAT_EQ(position.x, Scale * f[0]) << i;
            EXPECT_FLOAT_EQ(position.y, Scale * static_cast<float>(-f[1])) << i;
            EXPECT_FLOAT_EQ(d->Transform().Size().x, Scale * f[2]) << i;
            EXPECT_FLOAT_EQ(d->Transform().Size().y, Scale * f[3]) << i;
            EXPECT_FLOAT_EQ(d->Center().x, Scale * f[0] + Scale * f[2] / 2) << i;
            EXPECT_FLOAT_EQ(d->Center().y, -Scale * f[1] - Scale * f[3] / 2) << i;
            EXPECT_FALSE(BorderShown(*d));
        }
    }
    // The pictures sit about the board's centre line with the gap between them.
    EXPECT_FLOAT_EQ(Top().Transform().Size().x, PictureWidth);
    EXPECT_FLOAT_EQ(Top().Transform().Size().y, PictureHeight);
    EXPECT_FLOAT_EQ(Top().Transform().WorldRect().y, TopPictureBottom);
    EXPECT_FLOAT_EQ(Bottom().Transform().WorldRect().Max().y, BottomPictureTop);
}

TEST_F(LevelViewTest, AFindShowsBothBordersOnceAndIgnoresRepeats) {
    Tap(BottomMarker(3));
    EXPECT_TRUE(Found(3));
    EXPECT_TRUE(BorderShown(TopDifferent(3)));
    EXPECT_TRUE(BorderShown(BottomDifferent(3)));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(sound.clipsSet, 1);
    ASSERT_TRUE(sound.Clip() == nullptr || sound.Clip()->Name().find("SuccessTap") != std::string::npos);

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
    view->Subscribe();  // a second subscribe does not double the taps
    Tap(BottomEmpty());
    EXPECT_EQ(wrong.size(), 2u);
    view->Unsubscribe();
    Tap(BottomEmpty());
    EXPECT_EQ(wrong.size(), 2u);
}

TEST_F(LevelViewTest, HintGoesToTheFirstUnfoundPairAndASecondHintChangesNothing) {
    store.SetInt(LevelView::HintsKey, 3);
    Tap(TopMarker(0));
    Tap(TopMarker(1));
    view->HintUsed();
    EXPECT_TRUE(view->ActiveHint());
    EXPECT_EQ(store.GetInt(LevelView::HintsKey), 2);
    for (ZoomableImage* image : {&Top(), &Bottom()}) {
        Engine::UI::Node& hint = HintObject(*image);
        EXPECT_TRUE(hint.ActiveSelf());
        EXPECT_EQ(hint.Transform().AnchoredPosition(), TopDifferent(2).Center());
    }

    Tap(TopMarker(4));  // the pair is set unfound: hint 2 and 3 remain
    view->HintUsed();
    EXPECT_EQ(store.GetInt(LevelView::HintsKey), 1) << "a find ends the hint, the next is new";
    view->HintUsed();
    EXPECT_EQ(store.GetInt(LevelView::HintsKey), 1) << "a hint already shown is not used twice";
    EXPECT_EQ(HintObject(Top()).Transform().AnchoredPosition(), TopDifferent(2).Center());
}

TEST_F(LevelViewTest, HintWithNothingFoundMarksTheFirstPairAndAMissingCountGoesNegative) {
    view->HintUsed();
    EXPECT_EQ(store.GetInt(LevelView::HintsKey), -1);
    EXPECT_EQ(HintObject(Bottom()).Transform().AnchoredPosition(), BottomDifferent(0).Center());
}

TEST_F(LevelViewTest, AnyFindHidesBothHighlightsAndTheNextShowingStartsFromNothing) {
    view->HintUsed();
    ctx.driver.Advance(60);
    Engine::UI::Image& frame = *HintObject(Top()).Find("Frame")->GetComponent<Engine::UI::Image>();
    EXPECT_FLOAT_EQ(frame.GetColor().a, 1);
    Tap(TopMarker(3));  // not the hinted one
    EXPECT_FALSE(HintObject(Top()).ActiveSelf());
    EXPECT_FALSE(HintObject(Bottom()).ActiveSelf());
    EXPECT_FALSE(view->ActiveHint());

    view->HintUsed();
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

TEST_F(LevelViewTest, WinZoomsOutThenShowsTheWonLook) {
    auto won = std::make_shared<Engine::Picture>("won", "won.png", 128, 128);
    for (int i = 0; i < 5; ++i) Tap(TopMarker(i));
    Top().SetZoomWithoutNotification(1.6f);
    view->Win();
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
    EXPECT_EQ(found, 2);
}

TEST_F(LevelViewTest, ALevelWithTooFewFramesIsNamedAndNeverReadOutOfRange) {
    Engine::Log::Capture log;
    const std::vector<LevelView::Frame> three(TestFrames().begin(), TestFrames().begin() + 3);
    view->Initialize(top, bottom, three, "short_level");
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "short_level"));
    Tap(TopMarker(4));  // where the fifth marker used to be
    EXPECT_EQ(found, 0);
    EXPECT_EQ(wrong.size(), 1u);
    Tap(TopMarker(1));
    EXPECT_EQ(found, 1);
}

TEST(MatchPairTest, ContainsIsByIdentity) {
    Engine::TestFrameContext ctx;
    Engine::UI::TweenRunner runner;
    Engine::UI::ScopedTweenRunner scope(runner);
    Engine::UI::Canvas canvas;
    auto& a = BuildDifferent(canvas.Root(), BoardArt{}, 0.5f, "a");
    auto& b = BuildDifferent(canvas.Root(), BoardArt{}, 0.5f, "b");
    auto& c = BuildDifferent(canvas.Root(), BoardArt{}, 0.5f, "c");
    const MatchPair pair(a, b);
    EXPECT_TRUE(pair.Contains(a));
    EXPECT_TRUE(pair.Contains(b));
    EXPECT_FALSE(pair.Contains(c));
}

}  // namespace
}  // namespace GameScripts::Levels::Testing
