/*
 * Integer rectangle arithmetic for frames, pictures and crops. Right and Bottom are exclusive
 * edges, and the tests and combinations below build on them.
 */
#pragma once

#include <algorithm>

namespace Tools {

// An axis-aligned rectangle in picture pixels: x, y from the top-left corner, y downwards.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }

    // True when the two rectangles share at least one pixel.
    bool Intersects(const Rect& o) const {
        // The comparisons are strict, so rectangles that only touch do not intersect: x 0..10 and
        // x 10..20 share no pixel.
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    bool Contains(int px, int py) const {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }
    bool Contains(const Rect& o) const {
        return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom();
    }

    Rect Inflated(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }

    Rect United(const Rect& o) const {
        // An empty rectangle must not pull the union towards its own position, so the other one is
        // returned unchanged.
        if (Empty()) return o;
        if (o.Empty()) return *this;
        int left = std::min(x, o.x);
        int top = std::min(y, o.y);
        return {left, top, std::max(Right(), o.Right()) - left,
                std::max(Bottom(), o.Bottom()) - top};
    }

    Rect Intersected(const Rect& o) const {
        int left = std::max(x, o.x);
        int top = std::max(y, o.y);
        int right = std::min(Right(), o.Right());
        int bottom = std::min(Bottom(), o.Bottom());
        // No overlap gives the default rectangle at 0, 0 instead of one with negative sides.
        if (right <= left || bottom <= top) return {};
        return {left, top, right - left, bottom - top};
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace Tools
