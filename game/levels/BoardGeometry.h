#pragma once

// The pure arithmetic of the puzzle board: how the two pictures are sized on the board, how the
// content of a picture is pushed back to cover its window, where a difference marker sits for
// a frame of the level, and the zoom of each step of the closing zoom-out. Kept apart from the
// node tree so that every rule can be checked with plain numbers.

#include <cstddef>
#include <optional>
#include <span>

#include "engine/ui/Bounds.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"

namespace GameScripts::Levels {

using Engine::UI::Bounds;
using Engine::UI::Rect;
using Engine::UI::Vector2;

// How far the content has to move so that it covers the view. On an axis where the content is
// at least as large as the view this is the least move that covers it; where it is smaller,
// the content is aligned to the view's left (or top) edge, or to the right (or bottom) edge when
// it sticks out there.
// Both boxes are in the view's local space.
Vector2 ClampOffset(const Bounds& view, const Bounds& content);

// The size of each of the two stacked pictures on a board of `boardSize`. The picture keeps
// the aspect `preferredWidth` : `preferredHeight`; it is as wide as the board minus the side
// margins unless two of them and the margins would not fit in the board's height, in which
// case the height bound wins.
struct PictureMargins {
    float top = 30;
    float left = 30;
    float right = 30;
    float bottom = 30;
    float between = 30;
};
Vector2 ComputePictureSize(Vector2 boardSize, const PictureMargins& margins, float preferredWidth,
                           float preferredHeight);

// A difference marker's rectangle in content units: its anchored position (top-left corner,
// measured from the content's top-left, y up) and its size. `frame` is x, y, width, height in
// pixels of the source picture from its top-left with y down; `scale` is content units per
// source pixel. Nothing when the frame does not hold four numbers.
struct MarkerRect {
    Vector2 position;
    float width = 0;
    float height = 0;
};
std::optional<MarkerRect> PlaceMarker(std::span<const int> frame, float scale);

// How far around a difference's frame a tap still counts for it, in reference canvas units
// (1080 across the screen): about 3.6 mm on a 6.1" phone, a finger's reach. It is measured on
// the screen, so it stays the same at every zoom.
inline constexpr float TapReach = 60;

// How far `point` lies from `rect` (0 on or inside it).
float DistanceToRect(Vector2 point, const Rect& rect);
// Which of `frames` a tap at `point` counts for: the nearest frame that lies within `reach`
// (all in one space). The first of equally near frames wins. Nothing when no frame is near.
std::optional<std::size_t> FrameForTap(Vector2 point, std::span<const Rect> frames, float reach);

// The closing zoom-out runs this many steps, one a frame.
inline constexpr int ZoomOutSteps = 30;
// The zoom of step `step` (0-based) of a zoom-out that started `startExcess` above zoom 1.
// Step 0 is one step down already; the last step lands on exactly 1.
float ZoomOutStep(float startExcess, int step);

}  // namespace GameScripts::Levels
