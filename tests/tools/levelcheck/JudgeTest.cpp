#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/common/LevelJudge.h"
#include "tools/common/Perceptual.h"

using namespace Tools;

namespace {

// CIEDE2000 against published reference pairs (CIELAB in, difference out).
TEST(DeltaE2000Test, MatchesTheReferencePairs) {
    struct Pair {
        Perceptual::Lab a, b;
        double expected;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(Perceptual::DeltaE2000(p.a, p.b), p.expected, 5e-4);
        EXPECT_NEAR(Perceptual::DeltaE2000(p.b, p.a), p.expected, 5e-4) << "symmetric";
    }
    EXPECT_NEAR(
        Perceptual::DeltaE2000(Perceptual::FromRgb(0, 0, 0), Perceptual::FromRgb(255, 255, 255)),
        100, 0.01);
}

// The fixtures the judge's thresholds are set from: a grass-green picture with five frames, and
// one patch of another colour painted into the bottom picture.
constexpr int kWidth = 964;
constexpr int kHeight = 533;
const std::vector<Rect> kFrames{{30, 60, 140, 140},
                                {210, 60, 140, 140},
                                {390, 60, 140, 140},
                                {570, 60, 140, 140},
                                {750, 60, 140, 140}};
constexpr unsigned kGrass = 0x60a03c;      // 96, 160, 60
constexpr unsigned kClear = 0xe62828;      // a plain red difference
constexpr unsigned kDull = 0x627944;       // 98, 121, 68: RGB distance 39.9, CIEDE2000 14.8
constexpr unsigned kHalfTint = 0x80b363;   // white at 20 %: CIEDE2000 7.5
constexpr unsigned kFaintTint = 0x70aa50;  // white at 10 %: CIEDE2000 3.9

void Fill(Canvas& c, const Rect& r, unsigned colour) {
    cairo_set_source_rgb(c.Cr(), ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0,
                         (colour & 0xff) / 255.0);
    cairo_rectangle(c.Cr(), r.x, r.y, r.w, r.h);
    cairo_fill(c.Cr());
}

double DeltaOf(unsigned a, unsigned b) {
    return Perceptual::DeltaE2000(Perceptual::FromPixel(a), Perceptual::FromPixel(b));
}

struct Fixture {
    const char* name;
    unsigned patch;  // the colour painted into the bottom picture
    bool inFrame;    // as the last frame's difference (the other four hold clear ones), or
                     // outside every frame (all five hold clear ones)
    std::vector<PictureFaultKind> expected;
};

std::string Describe(const Judgement& j) {
    std::string text;
    for (const PictureFault& f : j.faults) text += f.message + "; ";
    return text;
}

TEST(LevelJudgeTest, FixturesSetTheThresholds) {
    // What the fixtures' colours measure, so the thresholds in LevelJudge.h sit between them.
    EXPECT_NEAR(DeltaOf(kGrass, kDull), 14.8, 0.1);
    EXPECT_NEAR(DeltaOf(kGrass, kHalfTint), 7.5, 0.1);
    EXPECT_NEAR(DeltaOf(kGrass, kFaintTint), 3.9, 0.1);
    const JudgeRules rules;
    EXPECT_LT(DeltaOf(kGrass, kFaintTint), rules.visible);
    EXPECT_GT(DeltaOf(kGrass, kHalfTint), rules.visible);
    EXPECT_LT(DeltaOf(kGrass, kHalfTint), rules.solid);
    EXPECT_GT(DeltaOf(kGrass, kDull), rules.solid);

    const Fixture fixtures[] = {
        // A plainly visible patch where no frame is: the old RGB rule (distance 40) passed it.
        {"dull patch outside every frame", kDull, false, {PictureFaultKind::ChangeOutside}},
        // A tint one sees only knowing where to look: not fair as a difference, but visible
        // enough to be a fault outside the frames.
        {"half tint outside every frame", kHalfTint, false, {PictureFaultKind::ChangeOutside}},
        {"half tint as a frame's only change", kHalfTint, true, {PictureFaultKind::NoDifference}},
        // A faint tint is no change at all: not a difference inside a frame, no fault outside.
        {"faint tint as a frame's only change", kFaintTint, true, {PictureFaultKind::NoDifference}},
        {"faint tint outside every frame", kFaintTint, false, {}},
        // The dull patch is a fair difference where a frame is.
        {"dull patch as a frame's difference", kDull, true, {}},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        Canvas top(kWidth, kHeight), bottom(kWidth, kHeight);
        Fill(top, {0, 0, kWidth, kHeight}, kGrass);
        Fill(bottom, {0, 0, kWidth, kHeight}, kGrass);
        for (std::size_t i = 0; i + (f.inFrame ? 1 : 0) < kFrames.size(); ++i) {
            Fill(bottom, {kFrames[i].x + 35, kFrames[i].y + 35, 70, 70}, kClear);
        }
        const Rect patch =
            f.inFrame ? Rect{kFrames[4].x + 30, kFrames[4].y + 30, 80, 80} : Rect{400, 320, 80, 80};
        Fill(bottom, patch, f.patch);
        Judgement j = JudgeLevel(top, bottom, kFrames);
        std::vector<PictureFaultKind> kinds;
        for (const PictureFault& fault : j.faults) kinds.push_back(fault.kind);
        EXPECT_EQ(kinds, f.expected) << Describe(j);
        if (!f.expected.empty() && f.expected[0] == PictureFaultKind::ChangeOutside) {
            EXPECT_EQ(j.faults[0].where, patch) << "the fault names where the patch is";
        }
    }
}

TEST(LevelJudgeTest, AGlanceSeesSolidShapesBetterThanThinLinesAndFaintTints) {
    // The same red, once as a solid square, once as a ring of thin lines of more pixels, once
    // as a half tint: the glance sees the square best, and scores it easiest.
    Canvas top(kWidth, kHeight), bottom(kWidth, kHeight);
    Fill(top, {0, 0, kWidth, kHeight}, kGrass);
    Fill(bottom, {0, 0, kWidth, kHeight}, kGrass);
    Fill(bottom, {kFrames[0].x + 40, kFrames[0].y + 40, 60, 60}, kClear);
    for (int k = 0; k < 4; ++k) {
        const Rect& f = kFrames[1];
        Fill(bottom, {f.x + 20 + 26 * k, f.y + 20, 4, 100}, kClear);
    }
    Fill(bottom, {kFrames[2].x + 40, kFrames[2].y + 40, 60, 60}, kDull);
    Fill(bottom, {kFrames[3].x + 30, kFrames[3].y + 30, 80, 80}, kClear);
    Fill(bottom, {kFrames[4].x + 30, kFrames[4].y + 30, 80, 80}, kClear);
    Judgement j = JudgeLevel(top, bottom, kFrames, JudgeRules{.minCore = 0});
    ASSERT_EQ(j.differences.size(), 5u);
    const DifferenceMeasure& square = j.differences[0];
    const DifferenceMeasure& lines = j.differences[1];
    const DifferenceMeasure& dull = j.differences[2];
    EXPECT_GT(square.glance, 2 * lines.glance);
    EXPECT_GT(square.glance, 2 * dull.glance);
    EXPECT_GT(dull.glance, 5.0) << "a dull square still shows at a glance";
    EXPECT_LT(square.difficulty, lines.difficulty);
    EXPECT_LT(square.difficulty, dull.difficulty);
    // A larger square of the same colour is easier still.
    EXPECT_LT(j.differences[3].difficulty, square.difficulty);
}

}  // namespace
