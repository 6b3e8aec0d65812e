/*
 * Works out the frame a tap must hit for a changed area, and whether that frame may join those
 * already picked. A caller turns the changed bounds into a frame, drops the candidate if the frame
 * comes back empty, then tests it against the chosen differences. Nothing here keeps state.
 */
#include "tools/levelgen/Difference.h"

#include <algorithm>

namespace Tools::Levelgen {

const char* ChangeName(Change change) {
    switch (change) {
        case Change::Removed:
            return "removed";
        case Change::Added:
            return "added";
        case Change::Recoloured:
            return "recoloured";
        case Change::Mirrored:
            return "mirrored";
        case Change::Moved:
            return "moved";
        case Change::Resized:
            return "resized";
        case Change::Detail:
            return "detail changed";
        case Change::Cloned:
            return "cloned";
        case Change::Erased:
            return "erased";
    }
    return "?";
}

Rect FrameAround(const Rect& changed, int pictureWidth, int pictureHeight) {
    const Rect safe{FrameRules::kEdge, FrameRules::kEdge, pictureWidth - 2 * FrameRules::kEdge,
                    pictureHeight - 2 * FrameRules::kEdge};
    Rect frame = changed.Inflated(FrameRules::kMargin);
    if (changed.Empty() || !safe.Contains(frame)) return {};
    // Grows a narrow frame about its centre: one 92 wide moves 18 to the left and becomes 128.
    if (frame.w < FrameRules::kMinSide) {
        frame.x -= (FrameRules::kMinSide - frame.w) / 2;
        frame.w = FrameRules::kMinSide;
    }
    if (frame.h < FrameRules::kMinSide) {
        frame.y -= (FrameRules::kMinSide - frame.h) / 2;
        frame.h = FrameRules::kMinSide;
    }
    if (frame.w > FrameRules::kMaxSide || frame.h > FrameRules::kMaxSide) return {};
    // Must come before the clamps, whose upper bound could otherwise fall below the lower one.
    if (frame.w > safe.w || frame.h > safe.h) return {};
    // Growing may have pushed the frame out of the safe area; slid back, it still covers the
    // inflated bounds, which lay inside.
    frame.x = std::clamp(frame.x, safe.x, safe.Right() - frame.w);
    frame.y = std::clamp(frame.y, safe.y, safe.Bottom() - frame.h);
    return frame;
}

bool KeepsApart(const Rect& frame, const std::vector<Difference>& chosen) {
    // Only the candidate is inflated, so the gap counts once. An empty list gives true.
    return std::none_of(chosen.begin(), chosen.end(), [&](const Difference& d) {
        return frame.Inflated(FrameRules::kGap).Intersects(d.frame);
    });
}

}  // namespace Tools::Levelgen
