#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/common/Rect.h"

namespace Tools {

// Where two pictures of the same size differ visibly. A pixel counts as changed when the
// CIEDE2000 difference of its two colours is over the threshold (a pixel whose opacity differs
// counts its share of a change from black to white on top), so the faint noise of antialiased
// edges that land a little differently does not count as a difference a player could see.
class PixelDiff {
public:
    // Both canvases must have the same size.
    static PixelDiff Compare(const Canvas& a, const Canvas& b, double threshold);
    // The same comparison with another threshold, without measuring the colours again.
    PixelDiff AtThreshold(double threshold) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Changed(int x, int y) const { return _changed[Index(x, y)] != 0; }
    // The CIEDE2000 difference of the pixel, to half a unit, at most 127.5.
    double Distance(int x, int y) const { return _distance[Index(x, y)] / 2.0; }

    // Changed pixels inside the rectangle (clipped to the picture).
    int CountIn(const Rect& r) const;
    // The bounding box of the changed pixels inside the rectangle; empty when none changed.
    Rect BoundsIn(const Rect& r) const;

    // Changed pixels inside the rectangle that keep every pixel of the square of side
    // 2 * radius + 1 around them changed: what is left of the change after an erosion by
    // `radius`. Thin slivers along an outline leave nothing; a solid patch leaves most of itself.
    int CoreIn(const Rect& r, int radius) const;
    // The mean distance of the changed pixels inside the rectangle; 0 when none changed.
    double MeanDistanceIn(const Rect& r) const;

    // One cluster of changed pixels: its exact bounds and how many pixels it holds.
    struct Cluster {
        Rect bounds;
        int pixels = 0;
    };
    // Every changed pixel outside all of the given frames, grouped into clusters of pixels that
    // lie within `link` pixels of each other.
    std::vector<Cluster> StrayChanges(const std::vector<Rect>& frames, int link = 8) const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
               static_cast<std::size_t>(x);
    }
    std::int32_t Sum(int x, int y) const {
        return _sums[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width + 1) +
                     static_cast<std::size_t>(x)];
    }

    void Threshold(double threshold);

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _changed;
    std::vector<std::uint8_t> _distance;  // in half units of CIEDE2000
    // Summed-area table of _changed, (width + 1) x (height + 1), for constant-time counts.
    std::vector<std::int32_t> _sums;
};

}  // namespace Tools
