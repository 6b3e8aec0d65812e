#pragma once

#include <string>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/common/PixelDiff.h"
#include "tools/common/Rect.h"

namespace Tools {

// How a level's two pictures are judged, by the pack checker and by the level generator before
// it writes a level: the same rules, in one place.
//
// Changes are measured by CIEDE2000 (see Perceptual.h), with two thresholds set from the
// fixtures of the judge's tests, pictures players compared by eye:
// - `visible` 5: a patch outside every frame that differs by more is a fault. A faint tint of
//   4, which players took for no change at all, stays under it; a patch of 14 that the RGB
//   rule (distance 40) let through is caught.
// - `solid` 10: a difference is made of pixels that differ by more; a tint between the two is
//   seen only by someone who already knows where to look, so as the only change in a frame it
//   is a faint difference, not a fair one.
struct JudgeRules {
    // CIEDE2000 difference over which a change outside the frames is a fault.
    double visible = 5.0;
    // CIEDE2000 difference over which a pixel counts towards a difference inside a frame.
    double solid = 10.0;
    // A difference's solid core is what is left of its changed pixels after an erosion by this
    // many pixels; a change made only of thin slivers along an outline (a mirrored shape that is
    // almost symmetric) leaves nothing.
    int erosion = 4;
    // The smallest solid core of a fair difference. Set from the pack: the faintest difference
    // players find has a core of several hundred pixels, a mirrored near-symmetric cloud a few
    // dozen at most.
    int minCore = 160;
    // Changed pixels a frame needs before it holds a difference at all.
    int minChanged = 150;
};

// What was measured of one difference, inside its frame.
struct DifferenceMeasure {
    Rect frame;
    int changed = 0;        // changed pixels
    int core = 0;           // changed pixels left after the erosion
    Rect bounds;            // the bounds of the changed pixels
    double contrast = 0;    // mean CIEDE2000 difference of the changed pixels
    double glance = 0;      // the largest difference both pictures show when blurred (a glance);
                            // 0 for a frame without a fair difference
    double clutter = 0;     // share of busy pixels (strong edges) of the top picture around it
    double difficulty = 0;  // 0 (big, bright, on a plain ground) to 1 (small, faint, busy)
};

enum class PictureFaultKind {
    NoDifference,     // the pictures look the same inside a frame
    FaintDifference,  // the difference inside a frame has too small a solid core
    ChangeOutside     // the pictures differ where no frame is
};

struct PictureFault {
    PictureFaultKind kind;
    int frame = -1;  // the frame concerned (0-based); for a change outside, the nearest frame
    Rect where;      // the frame, or the bounds of the stray change
    std::string message;
};

struct Judgement {
    std::vector<DifferenceMeasure> differences;  // one per frame, in frame order
    std::vector<PictureFault> faults;
    double difficulty = 0;  // the level's score, 0..100

    bool Clean() const { return faults.empty(); }
};

// Judges a level: every pixel whose difference is over `visible` must lie inside a frame, every
// frame must hold a difference with a solid core, and each difference is measured for the
// level's difficulty. The pictures must have the same size.
Judgement JudgeLevel(const Canvas& top, const Canvas& bottom, const std::vector<Rect>& frames,
                     const JudgeRules& rules = {});

// The difficulty of one difference from its measures (see DifferenceMeasure), and of a level
// from its differences' (0..100).
double DifferenceDifficulty(const DifferenceMeasure& m);
double LevelDifficulty(const std::vector<DifferenceMeasure>& differences);

// The share of busy pixels of the picture inside the rectangle: pixels whose colour steps by
// more than the threshold to the right or below neighbour.
double Clutter(const Canvas& picture, const Rect& r, int threshold = 40);

std::string DescribeRect(const Rect& r);

}  // namespace Tools
