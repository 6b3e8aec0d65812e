/*
 * Measures how much each pixel differs between two pictures and answers questions about the
 * changed ones. Compare stores a difference per pixel in half units, and Threshold derives from it
 * the changed flags and a summed-area table. The queries read these three arrays, so flags and
 * table must be rebuilt together whenever the threshold changes. AtThreshold does that on a copy,
 * leaving the first result usable beside the second.
 */
#include "tools/common/PixelDiff.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/common/Perceptual.h"

namespace Tools {
namespace {

// Only in an ARGB32 surface does a pixel's top byte hold opacity; cairo leaves it unused in RGB24.
bool HasAlpha(const Canvas& c) {
    return cairo_image_surface_get_format(c.Surface()) == CAIRO_FORMAT_ARGB32;
}

// The perceptual difference of two pixels in half units; a change of opacity counts as its
// share of black against white.
std::uint8_t PixelDelta(std::uint32_t p, std::uint32_t q, bool alphaP, bool alphaQ) {
    // Pictures repeat the same pair of colours over whole shapes: remember recent pairs.
    struct Entry {
        // The empty key equals opaque white against opaque white, for which the stored delta of 0
        // is the right answer.
        std::uint64_t key = ~0ull;
        std::uint8_t delta = 0;
    };
    // One cache per thread, so lookups need no lock.
    thread_local std::vector<Entry> recent(1 << 13);
    // An opaque surface's unused top byte is forced to full, or leftover bits there would count as
    // a change of opacity and split the cache keys.
    const std::uint32_t ip = alphaP ? p : (p | 0xff000000u), iq = alphaQ ? q : (q | 0xff000000u);
    const std::uint64_t key = (static_cast<std::uint64_t>(ip) << 32) | iq;
    // The shift keeps the top 13 bits of the product, 0 to 8191, matching the 1 << 13 entries; the
    // two numbers must change together. A collision is harmless, since the whole key is compared
    // and the older entry is simply replaced.
    Entry& e = recent[static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 51)];
    if (e.key == key) return e.delta;
    double colour = Perceptual::DeltaE2000(Perceptual::FromPixel(p), Perceptual::FromPixel(q));
    int ap = static_cast<int>(ip >> 24), aq = static_cast<int>(iq >> 24);
    // An alpha going from 255 to 204 adds 51 * 100 / 255 = 20 to the colour difference.
    double delta = colour + std::abs(ap - aq) * (100.0 / 255.0);
    // Rounding up keeps a difference just over a threshold above it: 5.1 is stored as 11, over the
    // limit of 10 for a threshold of 5, while exactly 5 is stored as 10 and is not. The cap at 255
    // fits the byte.
    e = {key, static_cast<std::uint8_t>(std::min(255.0, std::ceil(delta * 2)))};
    return e.delta;
}

}  // namespace

PixelDiff PixelDiff::Compare(const Canvas& a, const Canvas& b, double threshold) {
    PixelDiff d;
    d._width = std::min(a.Width(), b.Width());
    d._height = std::min(a.Height(), b.Height());
    d._distance.assign(static_cast<std::size_t>(d._width) * static_cast<std::size_t>(d._height), 0);
    bool alphaA = HasAlpha(a);
    bool alphaB = HasAlpha(b);
    for (int y = 0; y < d._height; ++y) {
        const std::uint32_t* ra = a.Row(y);
        const std::uint32_t* rb = b.Row(y);
        for (int x = 0; x < d._width; ++x) {
            // Equal words keep the 0 from assign, which spares most of the work where the pictures
            // match.
            if (ra[x] == rb[x]) continue;
            d._distance[d.Index(x, y)] = PixelDelta(ra[x], rb[x], alphaA, alphaB);
        }
    }
    d.Threshold(threshold);
    return d;
}

PixelDiff PixelDiff::AtThreshold(double threshold) const {
    PixelDiff d;
    d._width = _width;
    d._height = _height;
    d._distance = _distance;
    d.Threshold(threshold);
    return d;
}

void PixelDiff::Threshold(double threshold) {
    // A pixel is changed when its difference, rounded up to half a unit, is over the threshold.
    const int limit = static_cast<int>(std::floor(threshold * 2));
    _changed.assign(_distance.size(), 0);
    // The extra row and column stay zero, so Sum works at x = 0 or y = 0 without a special case.
    _sums.assign(static_cast<std::size_t>(_width + 1) * static_cast<std::size_t>(_height + 1), 0);
    const std::size_t stride = static_cast<std::size_t>(_width + 1);
    for (int y = 0; y < _height; ++y) {
        std::int32_t rowSum = 0;
        for (int x = 0; x < _width; ++x) {
            bool changed = _distance[Index(x, y)] > limit;
            _changed[Index(x, y)] = changed ? 1 : 0;
            rowSum += changed ? 1 : 0;
            // Each entry is the total above it plus this row's running count, and so covers all
            // changed pixels left of x + 1 and above y + 1.
            _sums[static_cast<std::size_t>(y + 1) * stride + static_cast<std::size_t>(x + 1)] =
                _sums[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x + 1)] +
                rowSum;
        }
    }
}

int PixelDiff::CountIn(const Rect& r) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    if (c.Empty()) return 0;
    // Takes the area up to the far corner, removes the parts to the left and above, and adds back
    // their shared corner, which was removed twice.
    return Sum(c.Right(), c.Bottom()) - Sum(c.x, c.Bottom()) - Sum(c.Right(), c.y) + Sum(c.x, c.y);
}

Rect PixelDiff::BoundsIn(const Rect& r) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    // Besides saving a scan, this guarantees that the loop finds a pixel; the reversed starting
    // bounds below would otherwise give a negative size.
    if (CountIn(c) == 0) return {};
    int left = c.Right(), right = c.x, top = c.Bottom(), bottom = c.y;
    for (int y = c.y; y < c.Bottom(); ++y) {
        for (int x = c.x; x < c.Right(); ++x) {
            if (!_changed[Index(x, y)]) continue;
            left = std::min(left, x);
            // Right and bottom are exclusive, so a single changed pixel at (7, 3) gives {7, 3, 1,
            // 1}.
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    return {left, top, right - left, bottom - top};
}

// Each square is checked with four table reads, whatever the radius. With a radius of 4 a square
// holds 81 pixels: a 21 x 21 patch leaves a core of 13 x 13 = 169, and a strip 8 pixels wide
// leaves none.
int PixelDiff::CoreIn(const Rect& r, int radius) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    if (c.Empty()) return 0;
    const int side = 2 * radius + 1;
    const int full = side * side;
    int core = 0;
    for (int y = c.y; y < c.Bottom(); ++y) {
        // A square that would leave the picture never counts, which also keeps the table reads in
        // range. It may leave the rectangle, though, so changes just outside it support the core
        // within.
        if (y - radius < 0 || y + radius >= _height) continue;
        for (int x = c.x; x < c.Right(); ++x) {
            if (!_changed[Index(x, y)] || x - radius < 0 || x + radius >= _width) continue;
            int x0 = x - radius, y0 = y - radius, x1 = x + radius + 1, y1 = y + radius + 1;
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
            if (!_changed[Index(x, y)]) continue;
            total += _distance[Index(x, y)];
            ++count;
        }
    }
    // The factor 2 turns half units back into whole ones: stored values of 21 and 23 average to 44
    // / 4 = 11.
    return count ? static_cast<double>(total) / (2.0 * count) : 0.0;
}

std::vector<PixelDiff::Cluster> PixelDiff::StrayChanges(const std::vector<Rect>& frames,
                                                        int link) const {
    // Cells of `link` pixels: a cell holding a stray pixel joins its eight neighbours' clusters,
    // and each cell keeps the exact bounds of its own stray pixels.
    const int cell = std::max(1, link);
    // Rounded up so that a partial last cell is kept: a width of 100 with cells of 8 gives 13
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
            // The bounds start out empty, so this needs United to ignore an empty rectangle.
            c.bounds = c.bounds.United({x, y, 1, 1});
            ++c.pixels;
        }
    }
    std::vector<Cluster> clusters;
    std::vector<std::uint8_t> seen(cells.size(), 0);
    std::vector<int> stack;
    // A flood fill over the cells, with an explicit stack instead of recursion. Starting cells are
    // taken row by row, which fixes the order of the clusters.
    for (int start = 0; start < cols * rows; ++start) {
        if (seen[static_cast<std::size_t>(start)] ||
            cells[static_cast<std::size_t>(start)].pixels == 0)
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
            // Pixels up to `cell` apart on both axes always join, since their cells touch. Some
            // further apart do too: with cells of 8, x = 0 and x = 15 join, but 7 and 16 have a
            // cell between them and need a stray pixel there.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= cols || ny >= rows) continue;
                    std::size_t n = static_cast<std::size_t>(ny * cols + nx);
                    if (seen[n] || cells[n].pixels == 0) continue;
                    // Marked when pushed, not when popped, or a cell reached from two neighbours
                    // would be stacked twice and its pixels counted twice.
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
