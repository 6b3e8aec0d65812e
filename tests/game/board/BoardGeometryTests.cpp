/*
 * Checks the plain arithmetic behind the board: how large two stacked pictures may be, how far
 * content must shift to keep covering its view, where a marker goes, which frame a tap belongs to,
 * and how a zoom-out falls back to 1. The tests pass numbers straight to the geometry functions,
 * with no canvas, clock or shared state, so they can run in any order. Rows of the case tables
 * carry a name that is printed when the row fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "game/levels/BoardGeometry.h"

namespace GameScripts::Levels {
namespace {

TEST(BoardLayout, WidthBoundWinsOnATallBoard) {
    // The side margins take 60 of the 1000. At a width of 940 a picture is about 520 high, so two
    // of them and 90 of vertical margins need about 1130, well under 1500.
    const Vector2 size = ComputePictureSize({1000, 1500}, PictureMargins{}, 1928, 1066);
    EXPECT_FLOAT_EQ(size.x, 940);
    EXPECT_FLOAT_EQ(size.y, 940.0f * 1066.0f / 1928.0f);
}

TEST(BoardLayout, HeightBoundWinsOnASquareBoard) {
    // The same 1130 no longer fits into 1000, so the height decides: (1000 - 90) / 2 = 455.
    const Vector2 size = ComputePictureSize({1000, 1000}, PictureMargins{}, 1928, 1066);
    EXPECT_FLOAT_EQ(size.y, 455);
    EXPECT_FLOAT_EQ(size.x, 455.0f * 1928.0f / 1066.0f);
}

TEST(BoardLayout, ExactFitKeepsTheWidthBound) {
    // Two pictures of 100 x 50 plus three margins of 10 fill a 120 x 130 board exactly: the
    // height bound only applies when they would not fit.
    const PictureMargins margins{10, 10, 10, 10, 10};
    const Vector2 size = ComputePictureSize({120, 130}, margins, 2, 1);
    EXPECT_FLOAT_EQ(size.x, 100);
    EXPECT_FLOAT_EQ(size.y, 50);
}

Bounds Box(Vector2 min, Vector2 max) {
    return Bounds::MinMax(Engine::UI::Vector3(min), Engine::UI::Vector3(max));
}

struct ClampCase {
    const char* name;
    Bounds view;
    Bounds content;
    Vector2 expected;
};

TEST(ClampOffset, CasesOfCoverAndAlignment) {
    // Content at least as large as the view moves just far enough to close a gap: -20..180 shifts
    // by -30 so that its left edge meets -50. Smaller content goes to the edge it crosses (20..70
    // shifts by -20), or to the left or top when it lies inside (-10..40 shifts by -40).
    const Bounds view = Box({-50, -25}, {50, 25});
    const std::vector<ClampCase> cases = {
        {"same size, centred", view, view, {0, 0}},
        {"large, inside on both axes", view, Box({-100, -50}, {100, 50}), {0, 0}},
        {"large, pulled too far right", view, Box({-20, -50}, {180, 50}), {-30, 0}},
        {"large, pulled too far left", view, Box({-190, -50}, {10, 50}), {40, 0}},
        {"large, pulled too far up", view, Box({-100, -10}, {100, 90}), {0, -15}},
        {"large, pulled too far down", view, Box({-100, -80}, {100, 20}), {0, 5}},
        {"same size, moved right and down", view, Box({-40, -35}, {60, 15}), {-10, 10}},
        {"narrow, sits left of the left edge", view, Box({-80, -25}, {-30, 25}), {30, 0}},
        {"narrow, sits inside", view, Box({-10, -25}, {40, 25}), {-40, 0}},
        {"narrow, sticks out right", view, Box({20, -25}, {70, 25}), {-20, 0}},
        {"short, inside hugs the top", view, Box({-50, -10}, {50, 10}), {0, 15}},
        {"short, sticks out below hugs the bottom", view, Box({-50, -40}, {50, -20}), {0, 15}},
    };
    for (const ClampCase& c : cases) {
        const Vector2 offset = ClampOffset(c.view, c.content);
        EXPECT_FLOAT_EQ(offset.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(offset.y, c.expected.y) << c.name;
    }
}

TEST(PlaceMarker, FrameBecomesTopLeftAnchoredRectScaled) {
    const std::array<int, 4> frame{200, 100, 50, 40};
    const auto rect = PlaceMarker(frame, 0.5f);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->position.x, 100);
    EXPECT_FLOAT_EQ(rect->position.y, -50);
    EXPECT_FLOAT_EQ(rect->width, 25);
    EXPECT_FLOAT_EQ(rect->height, 20);
}

TEST(PlaceMarker, AFrameAtTheSmallestIntegerIsNegatedWithoutOverflow) {
    // The negated value, 2147483648, does not fit an int, so the sign must change in floating
    // point; negating the int itself would overflow.
    const auto rect = PlaceMarker(std::vector<int>{0, std::numeric_limits<int>::min(), 1, 1}, 1);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->position.y, 2147483648.0f);
}

TEST(PlaceMarker, RejectsShortFramesAndIgnoresExtraNumbers) {
    EXPECT_FALSE(PlaceMarker(std::vector<int>{1, 2, 3}, 1).has_value());
    EXPECT_FALSE(PlaceMarker(std::vector<int>{}, 1).has_value());
    const auto rect = PlaceMarker(std::vector<int>{1, 2, 3, 4, 5}, 1);
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->height, 4);
}

TEST(FrameForTap, TheNearestFrameWithinReachWins) {
    // Two frames 100 apart side by side, a third well below; reach 60.
    const std::vector<Rect> frames = {{0, 0, 20, 20}, {120, 0, 20, 20}, {0, -300, 20, 20}};
    struct Case {
        const char* name;
        Vector2 tap;
        std::optional<std::size_t> expected;
    };
    // Reach is the straight-line distance to the frame's edge: (-40, 60) is 40 off on both axes,
    // about 56.6 away, and counts, while (-45, 65) is about 63.6 away and does not. At (70, 10)
    // both frames are 50 away and the lower index wins.
    const std::vector<Case> cases = {
        {"inside the first", {10, 10}, 0},
        {"on the second's edge", {120, 5}, 1},
        {"just beside the first", {50, 10}, 0},
        {"at the reach's very edge", {10, 80}, 0},
        {"past the reach", {20, 81}, std::nullopt},
        {"off a corner, within reach", {-40, 60}, 0},
        {"off a corner, out of reach", {-45, 65}, std::nullopt},
        {"both in reach, the first nearer", {65, 10}, 0},
        {"both in reach, the second nearer", {75, 10}, 1},
        {"half way: the first listed", {70, 10}, 0},
        {"far from all", {500, 500}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameForTap(c.tap, frames, 60), c.expected) << c.name;
    }
    EXPECT_EQ(FrameForTap({0, 0}, {}, 60), std::nullopt);
}

TEST(ZoomOutStep, FallsLinearlyToExactlyOne) {
    // The first argument is the zoom in excess of 1, so this starts from 2 and step 0 already
    // takes off 1/30. The last step is compared exactly, because the zoom must end on 1 and not
    // merely near it.
    EXPECT_FLOAT_EQ(ZoomOutStep(1, 0), 1 + 29.0f / 30.0f);
    EXPECT_EQ(ZoomOutStep(1, ZoomOutSteps - 1), 1.0f);
    EXPECT_EQ(ZoomOutStep(0.37f, ZoomOutSteps - 1), 1.0f);
    float previous = 2;
    for (int i = 0; i < ZoomOutSteps; ++i) {
        const float z = ZoomOutStep(1, i);
        EXPECT_LT(z, previous) << "step " << i;
        previous = z;
    }
}

}  // namespace
}  // namespace GameScripts::Levels
