#pragma once

// Scales one rect of ARGB8888 pixels into another with a colour and alpha tint, the way SDL's
// software renderer does it when it copies a tinted texture into a target texture (the one
// blend mode that just writes): the same samples, the same bilinear weights and the same
// truncations, so a sprite composed here has the pixels SDL would have given it. Internal to
// the backend: the sprite cache composes its stretched, nine-sliced and tinted sprites with it
// straight into their own pixels, where SDL would make and free scratch surfaces and run its
// general blitter over every pixel of every slice.

#include <array>
#include <cstdint>
#include <vector>

namespace Engine::Sdl {

struct PixelRect {
    int x, y, w, h;
};

class Stretcher {
public:
    enum class Filter { Nearest, Linear };

    // Writes `dstRect` of `dst` from `srcRect` of `src` (pitches in bytes), each channel times
    // the tint's (0xRRGGBBAA) over 255, truncated. Rects must lie inside their pixels.
    // `opaqueSource`: the source's alpha byte means nothing (RGB888) and reads as 255.
    void Stretch(const std::uint32_t* src, int srcPitch, const PixelRect& srcRect,
                 std::uint32_t* dst, int dstPitch, const PixelRect& dstRect, Filter filter,
                 std::uint32_t tint, bool opaqueSource = false);

private:
    // Where each target pixel along one axis samples the source: its first source pixel (from
    // the rect's edge), whether the next one joins in, and the weight of that next one (0-127).
    struct Sample {
        int index;
        int next;  // 0 or 1
        int frac;
    };
    static void LinearSamples(int srcSize, int dstSize, std::vector<Sample>& out);

    std::vector<Sample> _columns, _rows;
    std::vector<int> _nearColumns, _nearRows;
    std::vector<std::array<std::int16_t, 8>> _weights;  // per column: its weights, per lane
    std::vector<std::uint32_t> _line;                   // one source line blended between two rows
};

}  // namespace Engine::Sdl
