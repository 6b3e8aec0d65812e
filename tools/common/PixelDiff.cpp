#include "tools/common/PixelDiff.h"

#include <algorithm>
#include <cstdlib>

namespace Tools {
namespace {

bool HasAlpha(const Canvas& c) {
    return cairo_image_surface_get_format(c.Surface()) == CAIRO_FORMAT_ARGB32;
}

int ChannelDelta(std::uint32_t p, std::uint32_t q, bool alphaP, bool alphaQ) {
    int delta = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int a = static_cast<int>((p >> shift) & 0xff);
        int b = static_cast<int>((q >> shift) & 0xff);
        delta = std::max(delta, std::abs(a - b));
    }
    int ap = alphaP ? static_cast<int>(p >> 24) : 255;
    int aq = alphaQ ? static_cast<int>(q >> 24) : 255;
    return std::max(delta, std::abs(ap - aq));
}

}  // namespace

PixelDiff PixelDiff::Compare(const Canvas& a, const Canvas& b, int threshold) {
    PixelDiff d;
    d._width = std::min(a.Width(), b.Width());
    d._height = std::min(a.Height(), b.Height());
    d._changed.assign(static_cast<std::size_t>(d._width) * static_cast<std::size_t>(d._height), 0);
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
            bool changed = ra[x] != rb[x] && ChannelDelta(ra[x], rb[x], alphaA, alphaB) > threshold;
            d._changed[d.Index(x, y)] = changed ? 1 : 0;
            rowSum += changed ? 1 : 0;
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
    return Sum(c.Right(), c.Bottom()) - Sum(c.x, c.Bottom()) - Sum(c.Right(), c.y) + Sum(c.x, c.y);
}

Rect PixelDiff::BoundsIn(const Rect& r) const {
    Rect c = r.Intersected({0, 0, _width, _height});
    if (CountIn(c) == 0) return {};
    int left = c.Right(), right = c.x, top = c.Bottom(), bottom = c.y;
    for (int y = c.y; y < c.Bottom(); ++y) {
        for (int x = c.x; x < c.Right(); ++x) {
            if (!_changed[Index(x, y)]) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    return {left, top, right - left, bottom - top};
}

std::vector<Rect> PixelDiff::ChangesOutside(const std::vector<Rect>& frames, int block,
                                            int minPerBlock) const {
    const int cols = (_width + block - 1) / block;
    const int rows = (_height + block - 1) / block;
    std::vector<int> counts(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (!_changed[Index(x, y)]) continue;
            bool inside = std::any_of(frames.begin(), frames.end(),
                                      [&](const Rect& f) { return f.Contains(x, y); });
            if (!inside) ++counts[static_cast<std::size_t>((y / block) * cols + x / block)];
        }
    }

    // Merge flagged blocks that touch (8-neighbourhood) into clusters with a flood fill.
    std::vector<Rect> clusters;
    std::vector<std::uint8_t> seen(counts.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < cols * rows; ++start) {
        if (seen[static_cast<std::size_t>(start)] ||
            counts[static_cast<std::size_t>(start)] < minPerBlock)
            continue;
        Rect cluster;
        stack.push_back(start);
        seen[static_cast<std::size_t>(start)] = 1;
        while (!stack.empty()) {
            int cell = stack.back();
            stack.pop_back();
            int cx = cell % cols, cy = cell / cols;
            Rect blockRect =
                Rect{cx * block, cy * block, block, block}.Intersected({0, 0, _width, _height});
            cluster = cluster.United(blockRect);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= cols || ny >= rows) continue;
                    std::size_t n = static_cast<std::size_t>(ny * cols + nx);
                    if (seen[n] || counts[n] < minPerBlock) continue;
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
