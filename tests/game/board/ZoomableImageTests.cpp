/*
 * Sends pointer events to a pair of linked pictures and checks what each of them reports and where
 * it ends up. The fixture subscribes to both pictures and appends to one shared log, so the order
 * of events is checked across the pair as well as within one picture. Tests set the scene with the
 * WithoutNotification setters, which leave the log empty, then press, move, lift or cancel fingers
 * and compare log, zoom and position. The bounds test at the end is plain arithmetic and needs no
 * board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "game/levels/ZoomableImage.h"

namespace GameScripts::Levels::Testing {
namespace {

// Records what one picture reports, in order.
class ZoomableImageTest : public BoardTest {
protected:
    ZoomableImageTest() {
        Watch(Top(), "top");
        Watch(Bottom(), "bottom");
    }

    // The handlers run long after this call returns, so they hold their own copy of the name.
    // Found frames and missed points also go into lists of their own, because the log keeps only
    // text.
    void Watch(ZoomableImage& image, const std::string& name) {
        image.ImagePointerDown.Add([this, name] { events.push_back(name + " down"); });
        image.ImagePointerUp.Add([this, name] { events.push_back(name + " up"); });
        image.DifferentClicked.Add([this, name](Different& d) {
            events.push_back(name + " different");
            // The address is kept so that a test can tell which frame was hit, not merely that one
            // was.
            hits.push_back(&d);
        });
        image.WrongPlaceClicked.Add([this, name](Vector2 p) {
            events.push_back(name + " wrong");
            wrongAt.push_back(p);
        });
        image.PositionChanged.Add([this, name](Vector2) { events.push_back(name + " moved"); });
        image.ZoomChanged.Add([this, name](float) { events.push_back(name + " zoomed"); });
    }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
    std::vector<Different*> hits;
    std::vector<Vector2> wrongAt;
};

TEST_F(ZoomableImageTest, TapOnMarkerOrOnEmptyPicture) {
    Tap(TopMarker(1));
    // The release is reported before its verdict. The assert also stops the test before hits.at(0)
    // could throw on an empty list.
    ASSERT_EQ(events, (std::vector<std::string>{"top down", "top up", "top different"}));
    EXPECT_EQ(hits.at(0), &TopDifferent(1));

    events.clear();
    const Vector2 empty = BottomEmpty();
    Tap(empty);
    EXPECT_EQ(events, (std::vector<std::string>{"bottom down", "bottom up", "bottom wrong"}));
    ASSERT_EQ(wrongAt.size(), 1u);
    EXPECT_EQ(wrongAt[0], empty);
}

TEST_F(ZoomableImageTest, ATapBesideAFrameCountsForItAtEveryZoom) {
    for (const float zoom : {1.0f, 1.5f, 2.0f}) {
        Top().SetZoomWithoutNotification(zoom);
        // Read after the zoom is set, because the world rectangle grows and shifts with it.
        const Engine::UI::Rect frame = TopDifferent(2).GetNode().Transform().WorldRect();
        const float midY = frame.Center().y;
        hits.clear();
        wrongAt.clear();
        // The reach is on the screen: the same 60 units whatever the zoom.
        Tap({frame.Max().x + 40, midY});
        // Off the corner the distance is diagonal: 35 across and 35 down is about 49.5, still
        // within 60. The tap 75 to the right is out of reach and becomes the single wrong place.
        Tap({frame.Min().x - 35, frame.Min().y - 35});
        Tap({frame.Max().x + 75, midY});
        // The same frame is expected twice: a picture keeps reporting a frame that was already
        // tapped.
        EXPECT_EQ(hits, (std::vector<Different*>{&TopDifferent(2), &TopDifferent(2)})) << zoom;
        EXPECT_EQ(wrongAt.size(), 1u) << zoom;
    }
}

TEST_F(ZoomableImageTest, WhereTwoReachesOverlapTheNearerFrameWins) {
    // The first two frames sit side by side about 106 units apart, their bottom and top edges
    // one source pixel apart: a tap between them is in reach of both.
    const Engine::UI::Rect first = TopDifferent(0).GetNode().Transform().WorldRect();
    const Engine::UI::Rect second = TopDifferent(1).GetNode().Transform().WorldRect();
    ASSERT_NEAR(second.Min().x - first.Max().x, 105.8f, 0.5f);
    // With a gap of about 105.8, a tap 48 from the first frame is about 57.8 from the second. Both
    // are under 60, so only the comparison of distances can decide. The next tap mirrors this from
    // the other side.
    Tap({first.Max().x + 48, first.Min().y});
    Tap({second.Min().x - 48, second.Max().y});
    EXPECT_EQ(hits, (std::vector<Different*>{&TopDifferent(0), &TopDifferent(1)}));
    EXPECT_TRUE(wrongAt.empty());
}

TEST_F(ZoomableImageTest, TheWheelZoomsAboutTheMouseToTwiceInFiveNotches) {
    for (int marker : {2, 3}) {
        Top().SetZoomWithoutNotification(1);
        Top().SetPositionWithoutNotification({0, 0});
        // Taken once at zoom 1 and reused for all five notches, so any drift would add up and
        // show.
        const Vector2 mouse = TopMarker(marker);
        for (int notch = 1; notch <= 5; ++notch) {
            canvas.Events().Process({PointerInput::Type::Scroll, -1, mouse, 1});
            // The difference under the mouse stays under it.
            const Vector2 centre = TopDifferent(marker).GetNode().Transform().WorldRect().Center();
            EXPECT_NEAR(centre.x, mouse.x, 0.05f) << marker << " notch " << notch;
            EXPECT_NEAR(centre.y, mouse.y, 0.05f) << marker << " notch " << notch;
        }
        // Five float steps may miss 2 by a rounding error, hence the tolerance. Once the wheel has
        // run into an end of the range, the checks below can ask for the exact value.
        EXPECT_NEAR(Top().Zoom(), 2.0f, 1e-4f);
        EXPECT_EQ(Bottom().Zoom(), Top().Zoom()) << "the partner follows";
    }
    // Past the maximum and back down to 1: the wheel stops at the range's ends.
    canvas.Events().Process({PointerInput::Type::Scroll, -1, TopMarker(2), 3});
    EXPECT_EQ(Top().Zoom(), 2.0f);
    // Four turns of -3 ask for twelve notches, well over the five that span the range.
    for (int i = 0; i < 4; ++i)
        canvas.Events().Process({PointerInput::Type::Scroll, -1, TopMarker(2), -3});
    EXPECT_EQ(Top().Zoom(), 1.0f);
    EXPECT_EQ(Count("top different") + Count("top wrong"), 0) << "a wheel is no tap";
}

TEST_F(ZoomableImageTest, ReleaseAfterADragIsNeverATap) {
    // Zoom 2 gives the picture room to pan; at zoom 1 the clamp would hold it still and no move
    // would be reported.
    Top().SetZoomWithoutNotification(2);
    // Starts on a marker and ends on it again: still a drag, not a find.
    Drag(0, TopMarker(2), TopMarker(2) + Vector2{80, 0});
    Drag(0, TopMarker(2) + Vector2{80, 0}, TopMarker(2));
    EXPECT_EQ(Count("top different"), 0);
    EXPECT_EQ(Count("top wrong"), 0);
    // A drag still reports its release, once for each of the two drags; only the verdict is
    // withheld.
    EXPECT_EQ(Count("top up"), 2);
    EXPECT_GT(Count("top moved"), 0);
}

TEST_F(ZoomableImageTest, TwoFingersThatLandAndLiftGiveTwoTaps) {
    Down(0, TopMarker(0));
    Down(1, TopEmpty());
    Up(0, TopMarker(0));
    Up(1, TopEmpty());
    // The second finger adds no down of its own, yet each lift gives an up and a verdict, because
    // neither finger moved.
    EXPECT_EQ(events, (std::vector<std::string>{"top down", "top up", "top different", "top up",
                                                "top wrong"}));
}

TEST_F(ZoomableImageTest, ClampAtZoomOneKeepsThePictureStill) {
    Drag(0, TopEmpty(), TopEmpty() + Vector2{150, -120});
    EXPECT_EQ(Count("top moved"), 0);
    // At zoom 1 the clamp leaves (0, 0) as the only position.
    EXPECT_EQ(Top().Content().AnchoredPosition(), (Vector2{0, 0}));
}

TEST_F(ZoomableImageTest, APanAtZoomOneReportsNothingAtAnyScreenSize) {
    // At a canvas scale other than 1 the clamp's round trip through world space leaves float
    // residue; none of it may count as a move.
    for (auto [width, height] : {std::pair{540, 960}, {720, 1280}, {1080, 1920}, {1440, 2560}}) {
        canvas.SetScreenSize(width, height);
        ctx.driver.Advance(1);
        // Cleared after the resize and the frame that follows it, so that only the pan is counted.
        events.clear();
        // Pointer events are in screen pixels, so the canvas position is multiplied by the scale.
        const Vector2 from = TopEmpty() * canvas.ScaleFactor();
        Down(0, from);
        // Twenty steps of (7.3, -3.1) add up to (146, -62), where the finger lifts. The fractions
        // make rounding residue likely.
        for (int i = 1; i <= 20; ++i) Move(0, from + Vector2{7.3f, -3.1f} * static_cast<float>(i));
        Up(0, from + Vector2{146, -62});
        EXPECT_EQ(Count("top moved"), 0) << width << " x " << height;
        EXPECT_EQ(Top().Content().AnchoredPosition(), (Vector2{0, 0})) << width << " x " << height;
    }
}

TEST_F(ZoomableImageTest, ACancelledTouchIsNeverATapAndFreesThePartner) {
    // One start would be a miss and the other a find if lifted normally, so both verdicts are
    // shown to be withheld.
    for (Vector2 at : {TopEmpty(), TopMarker(2)}) {
        events.clear();
        Down(0, at);
        Cancel(0, at);
        EXPECT_EQ(events, (std::vector<std::string>{"top down", "top up"}));
        Tap(BottomEmpty(), 1);
        EXPECT_EQ(Count("bottom wrong"), 1) << "the bottom picture takes touches again";
    }
    // A pinch whose fingers are taken away together (the app lost focus) ends as a drag does.
    events.clear();
    Down(0, TopMarker(1));
    Down(1, TopMarker(3));
    canvas.Events().CancelAll();
    // Two fingers go down but only one up is logged, unlike two separate lifts, which log two ups
    // and two verdicts.
    EXPECT_EQ(events, (std::vector<std::string>{"top down", "top up"}));
    Tap(TopMarker(2));
    EXPECT_EQ(Count("top different"), 1) << "the next touch is a fresh tap";
}

TEST_F(ZoomableImageTest, PinchStopsAtTheMaximumZoom) {
    Top().SetZoomSencivity(0.01f);
    const Vector2 centre = OnTop(964, 533);
    Down(0, centre - Vector2{20, 0});
    Down(1, centre + Vector2{20, 0});
    // 100 pixels more apart is +1; go well past it.
    for (int step = 1; step <= 20; ++step) {
        // The fingers start 40 apart and each step adds 20, or +0.2 zoom, so the maximum is
        // reached around step 5 and the other steps push against it.
        Move(0, centre - Vector2{20.0f + 10 * step, 0});
        Move(1, centre + Vector2{20.0f + 10 * step, 0});
    }
    EXPECT_EQ(Top().Zoom(), 2.0f);
    const int zoomEvents = Count("top zoomed");
    Move(0, centre - Vector2{260, 0});
    Move(1, centre + Vector2{260, 0});
    EXPECT_EQ(Count("top zoomed"), zoomEvents) << "no change, no event";
    EXPECT_EQ(Top().Zoom(), 2.0f);

    // Bringing the fingers back together cannot go below the minimum either.
    Move(0, centre - Vector2{1, 0});
    // From 520 apart down to 2 asks for about -5.2, far more than the range of 1.
    Move(1, centre + Vector2{1, 0});
    EXPECT_EQ(Top().Zoom(), 1.0f);
}

TEST_F(ZoomableImageTest, LiftingOneFingerOfAPinchPansOnWithoutAJump) {
    Top().SetZoomSencivity(0.01f);
    const Vector2 centre = OnTop(964, 533);
    Down(0, centre - Vector2{20, 0});
    Down(1, centre + Vector2{20, 0});
    // The gap grows from 40 to 140, about +1 zoom, which leaves room for the 10 pixel pan below.
    Move(1, centre + Vector2{70, 0});
    Move(0, centre - Vector2{70, 0});
    ASSERT_GT(Top().Zoom(), 1.5f);
    events.clear();

    Up(1, centre + Vector2{70, 0});
    EXPECT_TRUE(events.empty()) << "lifting one finger of a pinch reports nothing";
    // Read after the lift and before the next move. If the pan still measured from the middle of
    // the two fingers, the difference would be far from 10.
    const Vector2 before = Top().Content().AnchoredPosition();
    Move(0, centre - Vector2{60, 0});  // 10 pixels right
    const Vector2 after = Top().Content().AnchoredPosition();
    EXPECT_NEAR(after.x - before.x, 10, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    Up(0, centre - Vector2{60, 0});
    EXPECT_EQ(Count("top up"), 1);
    EXPECT_EQ(Count("top wrong") + Count("top different"), 0);
}

TEST_F(ZoomableImageTest, AThirdFingerTakesNoPart) {
    Top().SetZoomSencivity(0.01f);
    const Vector2 centre = OnTop(964, 533);
    Down(0, centre - Vector2{20, 0});
    Down(1, centre + Vector2{20, 0});
    // Lands on a marker, so that its lift would count as a find if this finger were followed.
    Down(2, TopMarker(0));
    Move(2, TopMarker(0) + Vector2{300, 0});
    EXPECT_EQ(Top().Zoom(), 1.0f) << "the first two fingers have not moved";
    Up(2, TopMarker(0));
    EXPECT_EQ(Count("top different"), 0);
}

TEST_F(ZoomableImageTest, SetPositionIsNotClampedUntilTheNextClamp) {
    Top().SetPositionWithoutNotification({400, -300});
    EXPECT_EQ(Top().Content().AnchoredPosition(), (Vector2{400, -300}));
    // Setting the zoom runs the clamp even when the value stays 1, and that brings the picture
    // back.
    Top().SetZoomWithoutNotification(1);
    EXPECT_EQ(Top().Content().AnchoredPosition(), (Vector2{0, 0}));
    EXPECT_TRUE(events.empty());
}

TEST_F(ZoomableImageTest, PartnerFollowsPanAndPinch) {
    Top().SetZoomSencivity(0.01f);
    const Vector2 centre = OnTop(700, 300);
    Down(0, centre - Vector2{20, 0});
    Down(1, centre + Vector2{20, 0});
    Move(0, centre - Vector2{50, 10});
    // The gap goes from 40 to about 107, or roughly +0.67, which puts the zoom above 1.5. The
    // uneven, tilted spread shifts the picture too.
    Move(1, centre + Vector2{55, 10});
    EXPECT_EQ(Bottom().Zoom(), Top().Zoom());
    EXPECT_EQ(Bottom().Content().AnchoredPosition(), Top().Content().AnchoredPosition());
    Up(1, centre + Vector2{55, 10});
    Move(0, centre + Vector2{-30, -60});
    Move(0, centre + Vector2{40, -90});
    Up(0, centre + Vector2{40, -90});
    EXPECT_GT(Top().Zoom(), 1.5f);
    // Without this, two pictures that never moved would pass the comparison below.
    EXPECT_NE(Top().Content().AnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(Bottom().Content().AnchoredPosition(), Top().Content().AnchoredPosition());
    EXPECT_EQ(Bottom().Zoom(), Top().Zoom());
    EXPECT_EQ(Count("bottom moved") + Count("bottom zoomed"), 0) << "copies raise nothing";
}

TEST_F(ZoomableImageTest, PartnerTakesNoInputWhileOnePictureIsTouched) {
    Down(0, TopEmpty());
    // Other finger ids are used because finger 0 is still down on the top picture.
    Tap(BottomMarker(0), 1);
    Drag(2, BottomEmpty(), BottomEmpty() + Vector2{100, 0});
    EXPECT_EQ(Count("bottom down") + Count("bottom up") + Count("bottom different"), 0);

    Up(0, TopEmpty());  // a tap: the bottom picture is touchable again
    Tap(BottomMarker(0), 1);
    EXPECT_EQ(Count("bottom different"), 1);

    // The end of a drag unlocks it too.
    Top().SetZoomWithoutNotification(2);
    Drag(0, TopEmpty(), TopEmpty() + Vector2{60, 0});
    Tap(BottomEmpty(), 1);
    // Exactly one: the drag tried on the bottom picture earlier left no late verdict.
    EXPECT_EQ(Count("bottom wrong"), 1);
}

TEST(ZoomableImageBounds, CornersMappedThroughTheMatrix) {
    using Engine::UI::Vector3;
    const std::array<Vector3, 4> corners = {Vector3{10, 20}, Vector3{10, 60}, Vector3{50, 60},
                                            Vector3{50, 20}};
    const auto matrix =
        Engine::UI::Matrix4x4::TranslateScale(Vector3{-30, -40, 0}, Vector3{0.5f, 0.5f, 1});
    // Scale comes before translation: (10, 20) halves to (5, 10) and shifts to (-25, -30), and
    // (50, 60) becomes (-5, -10). The other order would give a minimum of (-10, -10).
    const auto bounds = ZoomableImage::InternalGetBounds(corners, matrix);
    EXPECT_EQ(bounds.Min(), (Vector3{-25, -30, 0}));
    EXPECT_EQ(bounds.Max(), (Vector3{-5, -10, 0}));
}

}  // namespace
}  // namespace GameScripts::Levels::Testing
