#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/sdl/SpriteRuns.h"
#include "engine/sdl/Stretch.h"

namespace Engine::Sdl {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface Make(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

std::uint32_t* Pixels(SDL_Surface* s) {
    return static_cast<std::uint32_t*>(s->pixels);
}

std::uint32_t At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
}

// Noise with every alpha from clear to solid, so that each channel's rounding shows.
Surface Noise(int w, int h, std::uint32_t seed) {
    Surface s = Make(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                             y * s->pitch)[x] = seed;
        }
    }
    return s;
}

struct Case {
    SDL_Rect src;  // inside a 23 x 17 source
    int dstW, dstH;
    std::uint32_t tint;
};

const Case Cases[] = {
    {{0, 0, 23, 17}, 23, 17, 0xffffffffu},  // the same size: a copy
    {{0, 0, 23, 17}, 61, 40, 0xffffffffu},  // up both ways
    {{0, 0, 23, 17}, 9, 6, 0xffffffffu},    // down both ways
    {{3, 2, 12, 9}, 31, 9, 0xffffffffu},    // a part of it, up one way only
    {{5, 4, 2, 2}, 40, 3, 0xffffffffu},     // two pixels spread wide
    {{0, 0, 23, 17}, 50, 11, 0xfff4e0ffu},  // tinted, as a panel's colour
    {{2, 1, 19, 15}, 14, 33, 0x3d7c84b0u},  // tinted and translucent
};

// SDL's way with a tinted texture copied into a cleared target: stretched into a scratch
// surface first, then blitted with the colour and alpha modulation and no blending.
Surface BySdl(SDL_Surface* src, const Case& c, bool linear) {
    Surface stretched = Make(c.dstW, c.dstH);
    SDL_Rect from = c.src;
    SDL_Rect to{0, 0, c.dstW, c.dstH};
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    if (linear) {
        EXPECT_EQ(SDL_SoftStretchLinear(src, &from, stretched.get(), &to), 0) << SDL_GetError();
    } else {
        EXPECT_EQ(SDL_SoftStretch(src, &from, stretched.get(), &to), 0) << SDL_GetError();
    }
    Surface out = Make(c.dstW, c.dstH);
    SDL_SetSurfaceBlendMode(stretched.get(), SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(stretched.get(), static_cast<Uint8>(c.tint >> 24),
                           static_cast<Uint8>(c.tint >> 16), static_cast<Uint8>(c.tint >> 8));
    SDL_SetSurfaceAlphaMod(stretched.get(), static_cast<Uint8>(c.tint));
    SDL_BlitSurface(stretched.get(), nullptr, out.get(), nullptr);
    return out;
}

TEST(StretcherTest, GivesSdlsPixelsForEverySizeFilterAndTint) {
    const Surface src = Noise(23, 17, 99);
    Stretcher stretcher;
    for (const bool linear : {false, true}) {
        for (const Case& c : Cases) {
            SCOPED_TRACE(::testing::Message()
                         << (linear ? "linear " : "nearest ") << c.src.w << "x" << c.src.h << " to "
                         << c.dstW << "x" << c.dstH << " tint " << std::hex << c.tint);
            const Surface expected = BySdl(src.get(), c, linear);
            // Drawn at an offset into a larger target, whose other pixels stay as they were.
            Surface ours = Make(c.dstW + 4, c.dstH + 3);
            SDL_FillRect(ours.get(), nullptr, 0x12345678u);
            stretcher.Stretch(Pixels(src.get()), src->pitch, {c.src.x, c.src.y, c.src.w, c.src.h},
                              Pixels(ours.get()), ours->pitch, {3, 2, c.dstW, c.dstH},
                              linear ? Stretcher::Filter::Linear : Stretcher::Filter::Nearest,
                              c.tint);
            for (int y = 0; y < ours->h; ++y) {
                for (int x = 0; x < ours->w; ++x) {
                    const bool inside = x >= 3 && x < 3 + c.dstW && y >= 2 && y < 2 + c.dstH;
                    const std::uint32_t want =
                        inside ? At(expected.get(), x - 3, y - 2) : 0x12345678u;
                    // SDL's vector path rounds one step apart from its own plain loop, which
                    // this follows: one step per channel, and only when filtering.
                    const std::uint32_t got = At(ours.get(), x, y);
                    for (int shift = 0; shift < 32; shift += 8) {
                        const int diff = static_cast<int>((got >> shift) & 0xffu) -
                                         static_cast<int>((want >> shift) & 0xffu);
                        ASSERT_LE(std::abs(diff), linear && inside ? 1 : 0)
                            << "pixel " << x << ", " << y << ": " << std::hex << got << " against "
                            << want;
                    }
                }
            }
        }
    }
}

TEST(StretcherTest, AnOpaqueSourcesAlphaByteReadsAsSolid) {
    Surface src = Make(4, 4);
    SDL_FillRect(src.get(), nullptr, 0x00a0b0c0u);  // RGB888 leaves the top byte to chance
    Surface out = Make(9, 9);
    Stretcher stretcher;
    stretcher.Stretch(Pixels(src.get()), src->pitch, {0, 0, 4, 4}, Pixels(out.get()), out->pitch,
                      {0, 0, 9, 9}, Stretcher::Filter::Linear, 0xffffffffu, true);
    EXPECT_EQ(At(out.get(), 4, 4), 0xffa0b0c0u);
    EXPECT_EQ(At(out.get(), 8, 0), 0xffa0b0c0u);
}

// The scaled draw blends exactly what a nearest stretch of the sprite, drawn at its new size,
// would: inside the clip and the target only, solid runs copied, faded when asked.
TEST(StretcherTest, AScaledSpriteDrawMatchesTheStretchedSpriteDrawn) {
    Surface sprite = Noise(13, 7, 7);
    // Clear and solid stretches too, so that skipped and copied runs are mapped as well.
    for (int x = 0; x < 13; ++x) {
        Pixels(sprite.get())[x] &= 0x00ffffffu;
        Pixels(sprite.get())[2 * 13 + x] |= 0xff000000u;
    }
    SpriteRuns runs;
    runs.Build(Pixels(sprite.get()), 13, 7, sprite->pitch);
    struct Draw {
        SDL_Rect dst;
        SDL_Rect clip;
        std::uint8_t alpha;
    };
    const Draw draws[] = {
        {{2, 1, 31, 17}, {0, 0, 40, 24}, 255},    // up
        {{5, 3, 9, 4}, {0, 0, 40, 24}, 255},      // down
        {{1, 1, 13, 7}, {0, 0, 40, 24}, 255},     // its own size
        {{-6, -3, 30, 20}, {0, 0, 40, 24}, 255},  // past the target's top-left
        {{20, 10, 26, 19}, {0, 0, 40, 24}, 200},  // past its bottom-right, fading
        {{3, 2, 33, 18}, {9, 5, 7, 6}, 90},       // a clip inside it, fading
    };
    constexpr std::uint32_t Background = 0xff406080u;
    for (const Draw& d : draws) {
        SCOPED_TRACE(::testing::Message() << d.dst.x << "," << d.dst.y << " " << d.dst.w << "x"
                                          << d.dst.h << " alpha " << int{d.alpha});
        Surface ours = Make(40, 24), theirs = Make(40, 24);
        SDL_FillRect(ours.get(), nullptr, Background);
        SDL_FillRect(theirs.get(), nullptr, Background);
        runs.DrawScaled(Pixels(sprite.get()), sprite->pitch, ours.get(), d.dst, d.clip, d.alpha);

        Surface stretched = Make(d.dst.w, d.dst.h);
        SDL_Rect whole{0, 0, d.dst.w, d.dst.h};
        SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_NONE);
        ASSERT_EQ(SDL_SoftStretch(sprite.get(), nullptr, stretched.get(), &whole), 0);
        SpriteRuns big;
        big.Build(Pixels(stretched.get()), d.dst.w, d.dst.h, stretched->pitch);
        big.Draw(Pixels(stretched.get()), stretched->pitch, theirs.get(), d.dst.x, d.dst.y, d.clip,
                 d.alpha);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(At(ours.get(), x, y), At(theirs.get(), x, y)) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace Engine::Sdl
