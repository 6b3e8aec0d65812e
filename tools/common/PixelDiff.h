#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/common/Rect.h"

namespace Tools {

// Where two pictures of the same size differ visibly. A pixel counts as changed when one of its
// channels differs by more than the threshold (0..255), so the faint noise of antialiased edges
// that land a little differently does not count as a difference a player could see.
class PixelDiff {
public:
    // Both canvases must have the same size.
    static PixelDiff Compare(const Canvas& a, const Canvas& b, int threshold);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Changed(int x, int y) const { return _changed[Index(x, y)] != 0; }

    // Changed pixels inside the rectangle (clipped to the picture).
    int CountIn(const Rect& r) const;
    // The bounding box of the changed pixels inside the rectangle; empty when none changed.
    Rect BoundsIn(const Rect& r) const;

    // Clusters of change outside every one of the given frames. The picture is cut into square
    // blocks; a block counts when at least minPerBlock of its pixels outside the frames changed,
    // and neighbouring blocks are merged into one rectangle per cluster.
    std::vector<Rect> ChangesOutside(const std::vector<Rect>& frames, int block,
                                     int minPerBlock) const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
               static_cast<std::size_t>(x);
    }
    std::int32_t Sum(int x, int y) const {
        return _sums[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width + 1) +
                     static_cast<std::size_t>(x)];
    }

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _changed;
    // Summed-area table of _changed, (width + 1) x (height + 1), for constant-time counts.
    std::vector<std::int32_t> _sums;
};

}  // namespace Tools
