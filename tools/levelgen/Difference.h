#pragma once

#include <string>
#include <vector>

#include "tools/common/Rect.h"

namespace Tools::Levelgen {

// The kinds of change between the top and the bottom picture.
enum class Change { Removed, Added, Recoloured, Mirrored, Moved, Resized, Detail, Cloned, Erased };

const char* ChangeName(Change change);

// One difference of a level: what changed and the frame a tap must hit to find it.
struct Difference {
    Change change;
    std::string what;  // the object it changed, for the log ("cow", "patch")
    Rect frame;
};

// The frame rules every level keeps, shared by the scene and the photo levels.
struct FrameRules {
    static constexpr int kCount = 5;
    static constexpr int kMinSide = 128;      // a little above the 120 a frame must have
    static constexpr int kMaxSide = 600;      // larger frames make a find too easy
    static constexpr int kEdge = 24;          // keep clear of the outer 20 pixels
    static constexpr int kMargin = 16;        // around the whole changed object
    static constexpr int kGap = 10;           // between two frames
    static constexpr int kMinChanged = 1400;  // visibly changed pixels a difference needs
    static constexpr int kMinExtent = 30;     // and its changed area must be this wide and high
};

// Turns the bounds of what a difference changed (the whole object, in both pictures) into its
// frame: kMargin around it, at least kMinSide on each side, inside the picture's safe area.
// Empty when the object with its margin does not fit the safe area or is too large to make a
// fair frame.
Rect FrameAround(const Rect& changed, int pictureWidth, int pictureHeight);

// True when the frame keeps kGap pixels away from every frame already chosen.
bool KeepsApart(const Rect& frame, const std::vector<Difference>& chosen);

}  // namespace Tools::Levelgen
