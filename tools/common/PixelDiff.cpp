/*
 * Compares two pictures pixel by pixel once and then answers questions about any rectangle from
 * the stored result. Compare fills three tables: a changed flag per pixel, a distance per pixel
 * and running totals of the flags. The totals let CountIn and the erosion in CoreIn count a
 * rectangle with four lookups, whatever its size. The other queries walk the flags, and
 * StrayChanges groups what lies outside the given frames. Rectangles are clipped to the compared
 * area first, so they may reach beyond it.
 */
#include "tools/common/PixelDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tools {
namespace {

// The top byte of an RGB24 pixel is unused and holds no alpha, so SquaredDistance takes such
// pixels as fully opaque.
bool HasAlpha(const Canvas& c) {
    return cairo_image_surface_get_format(c.Surface()) == CAIRO_FORMAT_ARGB32;
}

// The squared RGB distance of two pixels, alpha counted as a fourth channel.
int SquaredDistance(std::uint32_t p, std::uint32_t q, bool alphaP, bool alphaQ) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
        sum += d * d;
    }
    int ap = alphaP ? static_cast<int>(p >> 24) : 255;
    int aq = alphaQ ? static_cast<int>(q >> 24) : 255;
    return sum + (ap - aq) * (ap - aq);
}

}  // namespace

PixelDiff PixelDiff::Compare(const Canvas& a, const Canvas& b, int threshold) {
    PixelDiff d;
    // Only the area common to both pictures is compared; anything beyond the smaller size is left
    // out.
    d._width = std::min(a.Width(), b.Width());
    d._height = std::min(a.Height(), b.Height());
    d._changed.assign(static_cast<std::size_t>(d._width) * static_cast<std::size_t>(d._height), 0);
    d._distance.assign(d._changed.size(), 0);
    // A pixel must exceed the threshold, not just reach it: at 40 the limit is 1600, so one
    // channel off by 40 is unchanged and one off by 41, giving 1681, is changed.
    const int limit = threshold * threshold;
    // One extra row and column of zeros at the top and left let rectangles touching those edges
    // use the same formula as the others.
    d._sums.assign(static_cast<std::size_t>(d._width + 1) * static_cast<std::size_t>(d._height + 1),
                   0);
    bool alphaA = HasAlpha(a);
    bool alphaB = HasAlpha(b);
    const std::size_t stride = static_cast<std::size_t>(d._width + 1);
    for (int y = 0; y < d._height; ++y) {
        const std::uint32_t* ra = a.Row(y);
        const std::uint32_t* rb = b.Row(y);
        std::int32_t rowSum = 0;
        for (int x = 0; x < d._width; ++x) {
            int squared = ra[x] == rb[x] ? 0 : SquaredDistance(ra[x], rb[x], alphaA, alphaB);
            bool changed = squared > limit;
            d._changed[d.Index(x, y)] = changed ? 1 : 0;
            if (squared > 0) {
                // Distances can exceed a byte, about 441 for black against white, so they are
                // capped at 255 and lose their fraction. The changed flag uses the exact squared
                // value instead.
                d._distance[d.Index(x, y)] = static_cast<std::uint8_t>(
                    std::min(255.0, std::sqrt(static_cast<double>(squared))));
            }
            rowSum += changed ? 1 : 0;
            // Each entry is the total above it plus this row's count so far, giving the changed
            // pixels above and to the left of a corner. Rows must therefore be filled from top to
            // bottom.
            d._sums[static_cast<std::size_t>(y + 1) * stride + static_cast<std::size_t>(x + 1)] =
                d._sums[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x + 1)] +
                rowSum;
        }
    }
    return d;
}

int PixelDiff::CountIn(const Rect& r) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    if (c.Empty()) return 0;
    // Takes the total up to the lower right corner, removes the parts left of and above the
    // rectangle, and adds back the corner removed twice. For x 2 to 6 and y 3 to 8: Sum(6, 8) -
    // Sum(2, 8) - Sum(6, 3) + Sum(2, 3).
    return Sum(c.Right(), c.Bottom()) - Sum(c.x, c.Bottom()) - Sum(c.Right(), c.y) + Sum(c.x, c.y);
}

Rect PixelDiff::BoundsIn(const Rect& r) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    // Returning early matters: with no changed pixel the inverted starting bounds below would
    // never be corrected.
    if (CountIn(c) == 0) return {};
    int left = c.Right(), right = c.x, top = c.Bottom(), bottom = c.y;
    for (int y = c.y; y < c.Bottom(); ++y) {
        for (int x = c.x; x < c.Right(); ++x) {
            if (!_changed[Index(x, y)]) continue;
            left = std::min(left, x);
            // The right and bottom edges are kept one past the last changed pixel, so a single
            // pixel gives a width and height of 1.
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    return {left, top, right - left, bottom - top};
}

int PixelDiff::CoreIn(const Rect& r, int radius) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    if (c.Empty()) return 0;
    // A pixel belongs to the core when the whole square around it has changed; a radius of 4 needs
    // all 81 pixels of a 9 by 9 square.
    const int side = 2 * radius + 1;
    const int full = side * side;
    int core = 0;
    for (int y = c.y; y < c.Bottom(); ++y) {
        // Pixels whose square would leave the picture never count, so a change along the picture's
        // border loses that strip.
        if (y - radius < 0 || y + radius >= _height) continue;
        for (int x = c.x; x < c.Right(); ++x) {
            if (!_changed[Index(x, y)] || x - radius < 0 || x + radius >= _width) continue;
            int x0 = x - radius, y0 = y - radius, x1 = x + radius + 1, y1 = y + radius + 1;
            // The square may reach outside the rectangle: only its centre has to lie inside, so a
            // change running across the rectangle's edge is not worn away there.
            if (Sum(x1, y1) - Sum(x0, y1) - Sum(x1, y0) + Sum(x0, y0) == full) ++core;
        }
    }
    return core;
}

double PixelDiff::MeanDistanceIn(const Rect& r) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    long long total = 0;
    int count = 0;
    for (int y = c.y; y < c.Bottom(); ++y) {
        for (int x = c.x; x < c.Right(); ++x) {
            // Smaller differences have a stored distance too, but are skipped so that they don't
            // pull the mean down.
            if (!_changed[Index(x, y)]) continue;
            total += _distance[Index(x, y)];
            ++count;
        }
    }
    return count ? static_cast<double>(total) / count : 0.0;
}

std::vector<PixelDiff::Cluster> PixelDiff::StrayChanges(const std::vector<Rect>& frames,
                                                        int link) const {
    // Cells of `link` pixels: a cell holding a stray pixel joins its eight neighbours' clusters,
    // and each cell keeps the exact bounds of its own stray pixels.
    const int cell = std::max(1, link);
    // Rounds up so that a partial cell covers the remainder: 100 pixels in cells of 16 need 7
    // columns.
    const int cols = (_width + cell - 1) / cell;
    const int rows = (_height + cell - 1) / cell;
    std::vector<Cluster> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int y = 0; y < _height; ++y) {
        // Skip quickly over rows without any change.
        if (Sum(_width, y + 1) - Sum(_width, y) == 0) continue;
        for (int x = 0; x < _width; ++x) {
            if (!_changed[Index(x, y)]) continue;
            bool inside = std::any_of(frames.begin(), frames.end(),
                                      [&](const Rect& f) { return f.Contains(x, y); });
            if (inside) continue;
            Cluster& c = cells[static_cast<std::size_t>((y / cell) * cols + x / cell)];
            c.bounds = c.bounds.United({x, y, 1, 1});
            ++c.pixels;
        }
    }
    std::vector<Cluster> clusters;
    std::vector<std::uint8_t> seen(cells.size(), 0);
    std::vector<int> stack;
    // Flood-fills from each unvisited cell with stray pixels, so clusters come out in the row
    // order of their first cells. Pixels up to one cell size apart on both axes always join;
    // others may or may not. With cells of 16 in one row, x = 0 and x = 31 join, while 15 and 32
    // do not unless something between links them.
    for (int start = 0; start < cols * rows; ++start) {
        if (seen[static_cast<std::size_t>(start)] || cells[static_cast<std::size_t>(start)].pixels == 0)
            continue;
        Cluster cluster;
        stack.push_back(start);
        seen[static_cast<std::size_t>(start)] = 1;
        while (!stack.empty()) {
            int at = stack.back();
            stack.pop_back();
            const Cluster& here = cells[static_cast<std::size_t>(at)];
            cluster.bounds = cluster.bounds.United(here.bounds);
            cluster.pixels += here.pixels;
            int cx = at % cols, cy = at / cols;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= cols || ny >= rows) continue;
                    std::size_t n = static_cast<std::size_t>(ny * cols + nx);
                    if (seen[n] || cells[n].pixels == 0) continue;
                    // Marked when pushed rather than when popped, so a cell reached from several
                    // neighbours is counted once.
                    seen[n] = 1;
                    stack.push_back(static_cast<int>(n));
                }
            }
        }
        clusters.push_back(cluster);
    }
    return clusters;
}

}  // namespace Tools
