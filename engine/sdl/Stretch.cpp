/*
 * Scales one rect of 32-bit pixels into another, a target row at a time. A nearest or same-size
 * request picks or copies whole source pixels. Anything else is bilinear in two passes: two source
 * lines are blended vertically into a scratch line, then neighbouring pixels of that line are
 * blended horizontally into the target row. Alpha forcing and tint run last, in place on the
 * finished target row. The sample tables, weights and scratch line are members refilled by each
 * call, so one Stretcher must not run two calls at the same time.
 */
#include "engine/sdl/Stretch.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::Sdl {

namespace {

constexpr int FracOne = 128;  // bilinear weights have 7 bits, as SDL's

// The pitch counts bytes, so the step is taken on a byte pointer. The product is widened first so
// that a tall image cannot overflow an int.
const std::uint32_t* Row(const std::uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * pitch);
}

std::uint32_t* Row(std::uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
}

// (a * (128 - frac) + b * frac) >> 7 on each channel.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int frac) {
    // The two weights add up to 128, so equal inputs come back unchanged. With a = 100, b = 200
    // and frac = 32 a channel is (100 * 96 + 200 * 32) >> 7 = 125.
    const auto w1 = static_cast<std::uint32_t>(FracOne - frac),
               w0 = static_cast<std::uint32_t>(frac);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= ((((a >> shift) & 0xffu) * w1 + ((b >> shift) & 0xffu) * w0) >> 7) << shift;
    }
    return out;
}

// Two source lines blended into one with weights (128 - frac, frac).
void MixLines(const std::uint32_t* a, const std::uint32_t* b, int frac, std::uint32_t* out,
              int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i w1 = _mm_set1_epi16(static_cast<short>(FracOne - frac));
    const __m128i w0 = _mm_set1_epi16(static_cast<short>(frac));
    // Four pixels at a time, widened to 16-bit lanes. As the weights add up to 128, a lane's sum
    // is at most 255 * 128 = 32640, which fits even a signed lane, so the wrapping multiply and
    // add lose nothing.
    for (; i + 4 <= count; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const auto half = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, w1), _mm_mullo_epi16(y, w0)), 7);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Finishes the up to three pixels left over, or the whole line without SSE2. Mix does the same
    // arithmetic, so a pixel's value does not depend on which loop reached it.
    for (; i < count; ++i) out[i] = Mix(a[i], b[i], frac);
}

// Each channel times the tint's over 255, truncated: SDL's colour and alpha modulation.
void Modulate(std::uint32_t* pixels, int count, std::uint32_t tint) {
    // Ordered as the bytes of an ARGB8888 pixel from the lowest up, while the tint is 0xRRGGBBAA.
    // A tint of 0xFF804020 gives {0x40, 0x80, 0xFF, 0x20}.
    const std::uint32_t mod[4] = {(tint >> 8) & 0xffu, (tint >> 16) & 0xffu, tint >> 24,
                                  tint & 0xffu};  // blue, green, red, alpha
    int i = 0;
#if defined(__SSE2__)
    // x / 255 truncated is (x + 1 + (x >> 8)) >> 8 for every product of two bytes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const auto m = [&](int c) { return static_cast<short>(mod[c]); };
    const __m128i scale = _mm_set_epi16(m(3), m(2), m(1), m(0), m(3), m(2), m(1), m(0));
    // The largest product is 255 * 255 = 65025, and adding 1 and 254 gives 65280, which still fits
    // 16 unsigned bits and shifts down to 255. The shifts must be logical ones, since products
    // above 32767 have the lane's top bit set.
    const auto half = [&](__m128i p) {
        const __m128i x = _mm_mullo_epi16(p, scale);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i lo = half(_mm_unpacklo_epi8(p, zero)), hi = half(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        std::uint32_t p = pixels[i], out = 0;
        for (int c = 0; c < 4; ++c) out |= (((p >> (8 * c)) & 0xffu) * mod[c] / 255u) << (8 * c);
        pixels[i] = out;
    }
}

// Nearest neighbour: target pixel i takes source pixel (step / 2 + i * step) >> 16.
void NearestSamples(int srcSize, int dstSize, std::vector<int>& out) {
    out.resize(static_cast<std::size_t>(dstSize));
    // A 16.16 fixed-point step, so dstSize must not be zero and srcSize must stay below 65536.
    // Starting half a step in picks the pixel under each centre: 4 pixels into 2 gives a step of
    // 2.0 and samples 1 and 3. Equal sizes give 0, 1, 2 and so on.
    const std::uint32_t step =
        (static_cast<std::uint32_t>(srcSize) << 16) / static_cast<std::uint32_t>(dstSize);
    std::uint32_t at = step / 2;
    for (int i = 0; i < dstSize; ++i, at += step) {
        out[static_cast<std::size_t>(i)] = std::min(static_cast<int>(at >> 16), srcSize - 1);
    }
}

}  // namespace

void Stretcher::LinearSamples(int srcSize, int dstSize, std::vector<Sample>& out) {
    // Pixel centres mapped with a 16.16 step, the first one placed as pixman places it; the
    // pixels whose centres fall outside the first and last source centres take those pixels.
    out.resize(static_cast<std::size_t>(dstSize));
    // Going from 2 pixels to 4, step is 32768 (0.5) and first is -16384 (-0.25). The four
    // positions are -0.25, 0.25, 0.75 and 1.25, which become pixel 0 alone, 0 and 1 with frac 32,
    // 0 and 1 with frac 96, and pixel 1 alone.
    const int step = static_cast<int>((static_cast<std::int64_t>(srcSize) << 16) / dstSize);
    const int first =
        static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    for (int i = 0; i < dstSize; ++i) {
        const std::int64_t at = first + static_cast<std::int64_t>(i) * step;
        Sample& s = out[static_cast<std::size_t>(i)];
        // Left of the first centre, or with a single source pixel, there is no pair to blend.
        if (at < 0 || srcSize < 2) {
            s = {0, 0, 0};
        } else if (static_cast<int>(at >> 16) > srcSize - 2) {
            s = {srcSize - 1, 0, 0};
        } else {
            // Keeps the top 7 of the 16 fraction bits, to match FracOne. The test above has made
            // sure that index + 1 is still inside the source.
            s = {static_cast<int>(at >> 16), 1, static_cast<int>((at >> 9) & (FracOne - 1))};
        }
    }
}

void Stretcher::Stretch(const std::uint32_t* src, int srcPitch, const PixelRect& srcRect,
                        std::uint32_t* dst, int dstPitch, const PixelRect& dstRect, Filter filter,
                        std::uint32_t tint, bool opaqueSource) {
    // Besides having nothing to draw, an empty rect would divide by zero in the sample tables and
    // leave the scratch line without a last pixel to repeat.
    if (srcRect.w <= 0 || srcRect.h <= 0 || dstRect.w <= 0 || dstRect.h <= 0) return;
    const auto finish = [&](std::uint32_t* row) {
        // Alpha is forced to 255 before the tint, so the tint's own alpha still scales it. Done
        // the other way round, a fade on an opaque source would be lost.
        if (opaqueSource) {
            for (int x = 0; x < dstRect.w; ++x) row[x] |= 0xff000000u;
        }
        // White at full alpha multiplies each channel by 255 / 255, so skipping it changes
        // nothing.
        if (tint != 0xffffffffu) Modulate(row, dstRect.w, tint);
    };
    // SDL copies a rect of the same size unscaled, whatever the filter; and a nearest sample of
    // the same size is that copy.
    if (filter == Filter::Nearest || (srcRect.w == dstRect.w && srcRect.h == dstRect.h)) {
        std::vector<int>& columns = _nearColumns;
        std::vector<int>& rows = _nearRows;
        NearestSamples(srcRect.w, dstRect.w, columns);
        NearestSamples(srcRect.h, dstRect.h, rows);
        for (int y = 0; y < dstRect.h; ++y) {
            const std::uint32_t* from =
                Row(src, srcPitch, srcRect.y + rows[static_cast<std::size_t>(y)]) + srcRect.x;
            std::uint32_t* to = Row(dst, dstPitch, dstRect.y + y) + dstRect.x;
            // With equal widths the column table is 0, 1, 2 and so on, so the row can be copied
            // whole, even when the heights differ.
            if (srcRect.w == dstRect.w) {
                std::memcpy(to, from, static_cast<std::size_t>(dstRect.w) * sizeof(std::uint32_t));
            } else {
                for (int x = 0; x < dstRect.w; ++x)
                    to[x] = from[columns[static_cast<std::size_t>(x)]];
            }
            finish(to);
        }
        return;
    }
    LinearSamples(srcRect.w, dstRect.w, _columns);
    LinearSamples(srcRect.h, dstRect.h, _rows);
    // Each column's two weights, four lanes each, as the horizontal blend multiplies them.
    _weights.resize(_columns.size());
    for (std::size_t i = 0; i < _columns.size(); ++i) {
        const auto w0 = static_cast<std::int16_t>(_columns[i].frac);
        const auto w1 = static_cast<std::int16_t>(FracOne - _columns[i].frac);
        // The low four lanes weight the pixel at the sample's index, the high four the one after
        // it, matching the order in which the two are loaded below.
        _weights[i] = {w1, w1, w1, w1, w0, w0, w0, w0};
    }
    // One pixel more than the line, so that a sample reading its next pixel with weight 0 at
    // the end stays inside.
    _line.resize(static_cast<std::size_t>(srcRect.w) + 1);
    std::uint32_t* line = _line.data();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
#endif
    for (int y = 0; y < dstRect.h; ++y) {
        const Sample& r = _rows[static_cast<std::size_t>(y)];
        const std::uint32_t* a = Row(src, srcPitch, srcRect.y + r.index) + srcRect.x;
        // A line without a partner is copied. This also keeps the code from reading below the
        // source rect, because a sample on the last row has next == 0.
        if (r.next == 0 || r.frac == 0) {
            std::memcpy(line, a, static_cast<std::size_t>(srcRect.w) * sizeof(std::uint32_t));
        } else {
            const std::uint32_t* b = Row(src, srcPitch, srcRect.y + r.index + 1) + srcRect.x;
            MixLines(a, b, r.frac, line, srcRect.w);
        }
        // Repeats the last pixel for a column whose index is srcRect.w - 1. It has to be refreshed
        // for every row, after the line is filled.
        line[srcRect.w] = line[srcRect.w - 1];
        std::uint32_t* to = Row(dst, dstPitch, dstRect.y + y) + dstRect.x;
        for (int x = 0; x < dstRect.w; ++x) {
            const Sample& c = _columns[static_cast<std::size_t>(x)];
#if defined(__SSE2__)
            // Loads two neighbouring pixels, eight bytes, whatever c.next says. Where next is 0
            // the frac is 0 too, so the second pixel counts for nothing.
            const __m128i pair = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + c.index)), zero);
            const __m128i weights = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(_weights[static_cast<std::size_t>(x)].data()));
            const __m128i weighted = _mm_mullo_epi16(pair, weights);
            // Folds the second pixel's four channels onto the first's, then drops the 7 weight
            // bits. Only the low four lanes hold the result.
            const __m128i sum =
                _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 7);
            to[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
            to[x] = Mix(line[c.index], line[c.index + c.next], c.frac);
#endif
        }
        finish(to);
    }
}

}  // namespace Engine::Sdl
