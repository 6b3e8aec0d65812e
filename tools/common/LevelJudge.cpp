/*
 * Scores a level from its two pictures and the frames that mark its differences. JudgeLevel
 * measures the colour differences once, reads them at two thresholds, and gathers a measure for
 * each frame along with any faults. A frame's measures pass through DifferenceDifficulty, whose
 * 0..1 results LevelDifficulty folds into one 0..100 score. Faults and score are independent: a
 * level with faults still gets its full set of measures and a difficulty.
 */
#include "tools/common/LevelJudge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/common/Perceptual.h"

namespace Tools {
namespace {

// Squared RGB distance of two pixels; the shifts stop at 16, so the alpha byte is ignored. Staying
// squared spares a root per pixel, and the largest sum, 3 * 255 * 255, fits an int.
int SquaredStep(std::uint32_t p, std::uint32_t q) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
        sum += d * d;
    }
    return sum;
}

// The %g format drops trailing zeros, so a threshold of 10.0 reads "10" in a message where
// std::to_string would give "10.000000".
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// How far apart two rectangles are (0 when they touch or overlap), in pixels.
int Gap(const Rect& a, const Rect& b) {
    // At most one of the two differences on an axis is positive for non-empty rectangles. The
    // result is the larger axis gap, not the diagonal: 3 across and 4 down give 4.
    int dx = std::max({0, b.x - a.Right(), a.x - b.Right()});
    int dy = std::max({0, b.y - a.Bottom(), a.y - b.Bottom()});
    return std::max(dx, dy);
}

}  // namespace

std::string DescribeRect(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           ", " + std::to_string(r.h) + "]";
}

double Clutter(const Canvas& picture, const Rect& r, int threshold) {
    // The clip stops one pixel short of the right and bottom edges because the loop reads x + 1
    // and y + 1. In a picture 100 wide the last x tested is 98.
    Rect c = r.Intersected({0, 0, picture.Width() - 1, picture.Height() - 1});
    if (c.Empty()) return 0;
    // Compared with squared steps: at a threshold of 40 the limit is 1600, so one channel stepping
    // by 41 (1681) is busy and by 40 is not.
    const int limit = threshold * threshold;
    long busy = 0;
    for (int y = c.y; y < c.Bottom(); ++y) {
        const std::uint32_t* row = picture.Row(y);
        const std::uint32_t* below = picture.Row(y + 1);
        for (int x = c.x; x < c.Right(); ++x) {
            if (SquaredStep(row[x], row[x + 1]) > limit || SquaredStep(row[x], below[x]) > limit)
                ++busy;
        }
    }
    // Divided by the clipped area, not the area asked for, so the share stays within 0..1 at the
    // picture's edges.
    return static_cast<double>(busy) / (static_cast<double>(c.w) * c.h);
}

// Both log scales take at least 1 as input, so a core or glance of 0 gives the hardest value
// instead of an infinite logarithm. Equal ratios weigh equally: a core of about 2449 pixels,
// midway between 300 and 20,000 by ratio, scores 0.5.
double DifferenceDifficulty(const DifferenceMeasure& m) {
    // Size: a core of 20,000 pixels is found at a glance, one of a few hundred takes a search.
    double size = std::clamp(
        (std::log(20000.0) - std::log(std::max(1, m.core))) / (std::log(20000.0) - std::log(300.0)),
        0.0, 1.0);
    // Visibility: what a glance still sees of it. A blurred difference of 40 or more jumps
    // out; one of 5 shows only to a search.
    double glance = std::clamp(
        (std::log(40.0) - std::log(std::max(1.0, m.glance))) / (std::log(40.0) - std::log(5.0)),
        0.0, 1.0);
    // Clutter: a difference among many edges hides better than one on a plain ground.
    double clutter = std::clamp(m.clutter / 0.25, 0.0, 1.0);
    // The weights add up to 1, which keeps the result in 0..1. Under the default rules an unfair
    // frame scores at least 0.75, since its core is under 300 and its glance is 0.
    return 0.35 * size + 0.4 * glance + 0.25 * clutter;
}

// Differences of 0.2 and 0.8 have a mean of 0.5 and give 100 * (0.35 + 0.24) = 59. The early
// return for an empty list avoids dividing by zero.
double LevelDifficulty(const std::vector<DifferenceMeasure>& differences) {
    if (differences.empty()) return 0;
    double sum = 0, hardest = 0;
    for (const DifferenceMeasure& m : differences) {
        sum += m.difficulty;
        hardest = std::max(hardest, m.difficulty);
    }
    // The mean, with the hardest counted again: one hidden difference makes a slow level.
    return 100.0 * (0.7 * sum / static_cast<double>(differences.size()) + 0.3 * hardest);
}

Judgement JudgeLevel(const Canvas& top, const Canvas& bottom, const std::vector<Rect>& frames,
                     const JudgeRules& rules) {
    Judgement j;
    PixelDiff seen = PixelDiff::Compare(top, bottom, rules.visible);
    // The stricter map serves the frames, while `seen` keeps the fainter changes for the stray
    // search below. Swapping them would let faint tints pass outside the frames.
    PixelDiff diff = seen.AtThreshold(rules.solid);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Rect& frame = frames[i];
        DifferenceMeasure m;
        m.frame = frame;
        m.changed = diff.CountIn(frame);
        m.core = diff.CoreIn(frame, rules.erosion);
        m.bounds = diff.BoundsIn(frame);
        m.contrast = diff.MeanDistanceIn(frame);
        // What a glance sees is measured of fair differences only (it is the slowest measure).
        const bool fair = m.changed >= rules.minChanged && m.core >= rules.minCore;
        m.glance = fair ? Perceptual::GlanceAt(top, bottom, frame).peak : 0;
        m.clutter = Clutter(top, frame);
        m.difficulty = DifferenceDifficulty(m);
        // Messages count frames from 1, while the `frame` field of a fault counts from 0.
        const std::string name = "frame " + std::to_string(i + 1) + " " + DescribeRect(frame);
        // Too few changed pixels is tested first, since such a frame usually has a small core as
        // well; a frame thus gets at most one of these two faults.
        if (m.changed < rules.minChanged) {
            j.faults.push_back({PictureFaultKind::NoDifference, static_cast<int>(i), frame,
                                name + " holds no visible difference (" +
                                    std::to_string(m.changed) + " pixels changed by more than " +
                                    Number(rules.solid) + " CIEDE2000)"});
        } else if (m.core < rules.minCore) {
            Rect bounds = m.bounds;
            j.faults.push_back(
                {PictureFaultKind::FaintDifference, static_cast<int>(i), frame,
                 name + ": the change at " + DescribeRect(bounds) + " is too thin to see: " +
                     std::to_string(m.changed) + " changed pixels but a solid core of " +
                     std::to_string(m.core) + " (needs " + std::to_string(rules.minCore) + ")"});
        }
        // Added for faulty frames too, so that index i here always matches frames[i].
        j.differences.push_back(m);
    }
    for (const PixelDiff::Cluster& stray : seen.StrayChanges(frames)) {
        int nearest = -1, gap = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            int g = Gap(stray.bounds, frames[i]);
            // The strict comparison keeps the earlier frame on a tie. Without frames `nearest`
            // stays -1 and the message names none.
            if (nearest < 0 || g < gap) nearest = static_cast<int>(i), gap = g;
        }
        std::string message = std::to_string(stray.pixels) + " changed pixel" +
                              (stray.pixels == 1 ? "" : "s") + " at " + DescribeRect(stray.bounds) +
                              " outside every frame";
        if (nearest >= 0) {
            const Rect& f = frames[static_cast<std::size_t>(nearest)];
            Rect united = f.United(stray.bounds);
            // The furthest the stray bounds stick out on any side. A frame spanning x 10 to 30
            // with a stray patch from 30 to 34 has a gap of 0 and reaches 4 px past.
            int past = std::max({f.x - united.x, united.Right() - f.Right(), f.y - united.y,
                                 united.Bottom() - f.Bottom()});
            message += gap == 0 ? ", reaching " + std::to_string(past) + " px past frame " +
                                      std::to_string(nearest + 1) + " " + DescribeRect(f)
                                : ", " + std::to_string(gap) + " px from frame " +
                                      std::to_string(nearest + 1) + " " + DescribeRect(f);
        }
        j.faults.push_back({PictureFaultKind::ChangeOutside, nearest, stray.bounds, message});
    }
    j.difficulty = LevelDifficulty(j.differences);
    return j;
}

}  // namespace Tools
