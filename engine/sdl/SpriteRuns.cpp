/*
 * Finds the visible pixels of a composed sprite and draws only those into an SDL surface, at the
 * sprite's own size or scaled. Build scans the pixels once and leaves an index of horizontal runs
 * per row, each marked as copied or blended. Draw and DrawScaled walk that index, so Build has to
 * run first, on the same pixels they are later given. The blending functions put 32-bit pixels
 * with alpha in the top byte over a target, four at a time with SSE2 and singly otherwise. Both
 * ways round alike, so a pixel's result does not depend on its place in a run.
 */
#include "engine/sdl/SpriteRuns.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Sdl {

namespace {

// Decided by the alpha byte alone: a pixel with colour but alpha 0 counts as Empty.
enum class Kind { Empty, Solid, Translucent };

Kind KindOf(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    return alpha == 0 ? Kind::Empty : alpha == 255 ? Kind::Solid : Kind::Translucent;
}

// A copy pays off only over a few pixels: shorter solid stretches, and short gaps, are blended
// along with the translucent pixels around them (a blend of alpha 0 or 255 leaves the same
// pixel a skip or a copy would).
constexpr int MinSolidRun = 8;
constexpr int MinGap = 4;

// Takes straight alpha, not premultiplied: the source colour is multiplied by its alpha here.
std::uint32_t BlendOne(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24, ia = 255 - a;
    s |= 0xff000000u;  // the alpha channel blends 255 over the target's alpha
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Adding 128 and folding t >> 8 back in divides by 255 with rounding, without a division.
        // Source 200 at alpha 128 over 100 gives 25600 + 12700 + 128 = 38428; adding 150 and
        // shifting gives 150, as 38300 / 255 rounds to.
        const std::uint32_t t = ((s >> shift) & 0xff) * a + ((d >> shift) & 0xff) * ia + 128;
        out |= ((t + (t >> 8)) >> 8) << shift;
    }
    return out;
}

// `value` * `scale` / 255, rounded (both 0-255).
std::uint32_t ScaleByte(std::uint32_t value, std::uint32_t scale) {
    const std::uint32_t t = value * scale + 128;
    return (t + (t >> 8)) >> 8;
}

#if defined(__SSE2__)
// Blends four pixels of `src` over four of `dst` (any alignment), each source alpha first
// scaled by `fade` / 255 when `Faded`.
template <bool Faded = false>
inline void BlendFour(const std::uint32_t* src, std::uint32_t* dst, __m128i fade = __m128i{}) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    auto blendHalf = [&](__m128i s, __m128i d, __m128i sa) {
        // Two pixels in 16-bit lanes; `sa` holds each pixel's alpha in all four of its lanes.
        const __m128i t = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(s, sa), _mm_mullo_epi16(d, _mm_sub_epi16(full, sa))),
            half);
        // The sum peaks at 255 * 255 + 128 = 65153, and 65407 after the fold, so it fits an
        // unsigned 16-bit lane. The shifts must stay logical: an arithmetic one would take the
        // upper half of that range as negative.
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Only the colour operand gets alpha 255. The blend weights below come from the untouched `s`;
    // taken from `so`, they would turn every blend into a copy.
    const __m128i so = _mm_or_si128(s, opaque);
    const __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
    // 0xff repeats lane 3, the alpha, over all four lanes of each pixel, low pixel first and then
    // the high one.
    __m128i alphaLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xff), 0xff);
    __m128i alphaHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xff), 0xff);
    if constexpr (Faded) {
        const auto scale = [&](__m128i a) {
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, fade), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        alphaLo = scale(alphaLo);
        alphaHi = scale(alphaHi);
    }
    const __m128i outLo =
        blendHalf(_mm_unpacklo_epi8(so, zero), _mm_unpacklo_epi8(d, zero), alphaLo);
    const __m128i outHi =
        blendHalf(_mm_unpackhi_epi8(so, zero), _mm_unpackhi_epi8(d, zero), alphaHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(outLo, outHi));
}
#endif

}  // namespace

void BlendPixels(const std::uint32_t* src, std::uint32_t* dst, int count) {
#if defined(__SSE2__)
    int i = 0;
    for (; i + 4 <= count; i += 4) BlendFour(src + i, dst + i);
    if (i < count) {
        // The last one to three pixels, through a copy: text is mostly runs this short, and the
        // four-pixel blend beats three pixels one channel at a time. Empty pixels pad the copy.
        const auto rest = static_cast<std::size_t>(count - i) * sizeof(std::uint32_t);
        std::uint32_t s[4] = {0, 0, 0, 0}, d[4] = {0, 0, 0, 0};
        std::memcpy(s, src + i, rest);
        std::memcpy(d, dst + i, rest);
        BlendFour(s, d);
        // Writes back only the real pixels, so the target beyond `count` is neither read nor
        // changed.
        std::memcpy(dst + i, d, rest);
    }
#else
    for (int i = 0; i < count; ++i) dst[i] = BlendOne(src[i], dst[i]);
#endif
}

// Scales each source alpha by `alpha` / 255 and then blends as usual; the colour stays as it is
// because it is not premultiplied. A pixel of alpha 128 faded by 128 blends with alpha 64.
void BlendPixelsFaded(const std::uint32_t* src, std::uint32_t* dst, int count, std::uint8_t alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i fade = _mm_set1_epi16(alpha);
    for (; i + 4 <= count; i += 4) BlendFour<true>(src + i, dst + i, fade);
#endif
    // Finishes what is left after the groups of four, or does the whole run when SSE2 is not
    // there.
    for (; i < count; ++i) {
        const std::uint32_t s = src[i];
        dst[i] = BlendOne((s & 0x00ffffffu) | ScaleByte(s >> 24, alpha) << 24, dst[i]);
    }
}

// Blends one colour over `count` pixels, with the same result as BlendPixels on a row filled with
// that colour.
void BlendFill(std::uint32_t pixel, std::uint32_t* dst, int count) {
    int i = 0;
#if defined(__SSE2__)
    // The colour's share of every channel is the same for every pixel: worked out once.
    const std::uint32_t a = pixel >> 24;
    const std::uint32_t s = pixel | 0xff000000u;
    const auto lane = [&](int shift) {
        // The rounding 128 is already included, so the loop adds only the target's part. For
        // channel 200 at alpha 128 the share is 25728; a target of 100 adds 100 * 127 and reaches
        // the same 38428 as BlendOne. Values above 32767 turn negative as a short but keep their
        // bits, which is all the lanes use.
        return static_cast<short>(((s >> shift) & 0xff) * a + 128);
    };
    const __m128i share =
        _mm_set_epi16(lane(24), lane(16), lane(8), lane(0), lane(24), lane(16), lane(8), lane(0));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
    const __m128i zero = _mm_setzero_si128();
    const auto blendHalf = [&](__m128i d) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, keep), share);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = blendHalf(_mm_unpacklo_epi8(d, zero));
        const __m128i hi = blendHalf(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) dst[i] = BlendOne(pixel, dst[i]);
}

// Replaces any earlier index. Columns are stored in 16 bits, so the width must not exceed 65535.
// `pitch` is in bytes and may be larger than the row's pixels.
void SpriteRuns::Build(const std::uint32_t* pixels, int width, int height, int pitch) {
    _width = width;
    _height = height;
    _rowStart.clear();
    _runs.clear();
    _blended = _copied = 0;
    _rowStart.reserve(static_cast<std::size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        // Row y owns the runs from _rowStart[y] up to _rowStart[y + 1]; an empty row has two equal
        // values.
        _rowStart.push_back(static_cast<std::uint32_t>(_runs.size()));
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        const std::size_t first = _runs.size();
        for (int x = 0; x < width;) {
            const Kind kind = KindOf(row[x]);
            int end = x + 1;
            while (end < width && KindOf(row[end]) == kind) ++end;
            if (kind != Kind::Empty) {
                const bool solid = kind == Kind::Solid && end - x >= MinSolidRun;
                // Joins the previous run when both blend, or when only a short gap parts them.
                if (_runs.size() > first) {
                    // Looking only past `first` keeps a run from being joined to one of the row
                    // above.
                    Run& last = _runs.back();
                    // Both runs must blend and the gap must be under MinGap. Translucent 0-4,
                    // empty 4-6 and solid 6-10 become one blended run 0-10, as four solid pixels
                    // are too few to copy. A long solid run is never extended, since its pixels
                    // are copied without looking at their alpha.
                    if (!last.opaque && !solid && x - last.end < MinGap) {
                        last.end = static_cast<std::uint16_t>(end);
                        x = end;
                        continue;
                    }
                }
                _runs.push_back(
                    {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end), solid});
            }
            x = end;
        }
        // Counted once the row is done, because joining still changes a run's end. Gaps taken into
        // a blended run count as blended. SpriteCache turns blending off only when the copied
        // count equals the whole area, so a solid sprite six pixels wide, with runs too short to
        // copy, keeps it on.
        for (std::size_t i = first; i < _runs.size(); ++i) {
            const std::uint64_t n = _runs[i].end - _runs[i].begin;
            (_runs[i].opaque ? _copied : _blended) += n;
        }
    }
    // The closing entry gives the last row its end, so the drawing loops can read sy + 1 for every
    // row.
    _rowStart.push_back(static_cast<std::uint32_t>(_runs.size()));
}

// Draws with the sprite's top left corner at (x, y). The target's pixels must be 32-bit and in the
// sprite's channel order, since runs are copied as raw memory.
void SpriteRuns::Draw(const std::uint32_t* pixels, int pitch, SDL_Surface* target, int x, int y,
                      const SDL_Rect& clip, std::uint8_t alpha) const {
    if (alpha == 0) return;
    // Cutting to the sprite, the clip and the surface at once keeps the writes inside the target
    // and `sy` inside the rows Build indexed.
    const int x0 = std::max({x, clip.x, 0});
    const int y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + _width, clip.x + clip.w, target->w});
    const int y1 = std::min({y + _height, clip.y + clip.h, target->h});
    if (x1 <= x0 || y1 <= y0) return;
    auto* targetBytes = static_cast<std::uint8_t*>(target->pixels);
    const auto* sourceBytes = reinterpret_cast<const std::uint8_t*>(pixels);
    for (int ty = y0; ty < y1; ++ty) {
        const int sy = ty - y;
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            sourceBytes + static_cast<std::ptrdiff_t>(sy) * pitch);
        auto* dst = reinterpret_cast<std::uint32_t*>(targetBytes + static_cast<std::ptrdiff_t>(ty) *
                                                                       target->pitch);
        const std::uint32_t end = _rowStart[static_cast<std::size_t>(sy) + 1];
        for (std::uint32_t i = _rowStart[static_cast<std::size_t>(sy)]; i < end; ++i) {
            const Run& run = _runs[i];
            // Runs are in sprite columns: with x = 10 and a clip starting at 15, a run 3-20 starts
            // at target column 15 and reads from source column 5.
            const int from = std::max(x + run.begin, x0);
            const int to = std::min(x + run.end, x1);
            if (to <= from) continue;
            // A fade makes solid pixels translucent too, so opaque runs cannot be copied here.
            if (alpha != 255) {
                BlendPixelsFaded(src + (from - x), dst + from, to - from, alpha);
            } else if (run.opaque) {
                std::memcpy(dst + from, src + (from - x),
                            static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
            } else {
                BlendPixels(src + (from - x), dst + from, to - from);
            }
        }
    }
}

// Samples the nearest source pixel and never mixes neighbours, so a run's opaque mark holds at any
// size.
void SpriteRuns::DrawScaled(const std::uint32_t* pixels, int pitch, SDL_Surface* target,
                            const SDL_Rect& dst, const SDL_Rect& clip, std::uint8_t alpha) const {
    if (alpha == 0 || dst.w <= 0 || dst.h <= 0 || _width <= 0 || _height <= 0) return;
    const int x0 = std::max({dst.x, clip.x, 0});
    const int y0 = std::max({dst.y, clip.y, 0});
    const int x1 = std::min({dst.x + dst.w, clip.x + clip.w, target->w});
    const int y1 = std::min({dst.y + dst.h, clip.y + clip.h, target->h});
    if (x1 <= x0 || y1 <= y0) return;
    // Source positions in 16.16 fixed point: target pixel i (from the rect's edge) samples
    // the source at (i + 1/2) * step, which stays below the source's size for every i.
    const std::int64_t stepX = (std::int64_t{_width} << 16) / dst.w;
    const std::int64_t stepY = (std::int64_t{_height} << 16) / dst.h;
    // Also keeps firstAt from dividing by zero.
    if (stepX <= 0 || stepY <= 0) return;  // over 65536 times the source's size
    const std::int64_t halfX = stepX / 2, halfY = stepY / 2;
    // The first target pixel (from the rect's edge) whose sample lies at or past source
    // column `column`.
    const auto firstAt = [&](int column) {
        // Solves the sampling formula for the target pixel, rounding up. For 100 columns drawn 50
        // wide the step is 2.0 and pixel i samples column 2i + 1, so a run 10-20 covers target
        // pixels 5 to 9.
        const std::int64_t at = (std::int64_t{column} << 16) - halfX;
        return at <= 0 ? 0 : static_cast<int>((at + stepX - 1) / stepX);
    };
    auto* targetBytes = static_cast<std::uint8_t*>(target->pixels);
    const auto* sourceBytes = reinterpret_cast<const std::uint8_t*>(pixels);
    constexpr int Chunk = 64;
    std::uint32_t gathered[Chunk];
    for (int ty = y0; ty < y1; ++ty) {
        const auto sy = static_cast<int>((std::int64_t{ty - dst.y} * stepY + halfY) >> 16);
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            sourceBytes + static_cast<std::ptrdiff_t>(sy) * pitch);
        auto* dstRow = reinterpret_cast<std::uint32_t*>(
            targetBytes + static_cast<std::ptrdiff_t>(ty) * target->pitch);
        const std::uint32_t end = _rowStart[static_cast<std::size_t>(sy) + 1];
        for (std::uint32_t i = _rowStart[static_cast<std::size_t>(sy)]; i < end; ++i) {
            const Run& run = _runs[i];
            const int from = std::max(dst.x + firstAt(run.begin), x0);
            // The step is rounded down, so the end can fall past the rect: one column drawn 300
            // wide has step 218, and firstAt(1) is 301. A run that no sample hits comes out empty
            // and is skipped by the loop.
            const int to = std::min(dst.x + std::min(firstAt(run.end), dst.w), x1);
            for (int at = from; at < to; at += Chunk) {
                const int n = std::min(Chunk, to - at);
                // Measured from the rect's edge, not from the clipped start, so clipping or a new
                // chunk does not shift which source pixels are picked.
                std::int64_t sx = std::int64_t{at - dst.x} * stepX + halfX;
                // Gathers the scattered samples side by side, as the copy and the blends need
                // consecutive pixels.
                for (int k = 0; k < n; ++k, sx += stepX) gathered[k] = src[sx >> 16];
                if (alpha != 255) {
                    BlendPixelsFaded(gathered, dstRow + at, n, alpha);
                } else if (run.opaque) {
                    std::memcpy(dstRow + at, gathered,
                                static_cast<std::size_t>(n) * sizeof(std::uint32_t));
                } else {
                    BlendPixels(gathered, dstRow + at, n);
                }
            }
        }
    }
}

}  // namespace Engine::Sdl
