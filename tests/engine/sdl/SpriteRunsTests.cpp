/*
 * Checks pixel blending and run-based sprite drawing against a plain per-pixel model. Reference
 * works out the expected value of one pixel, and the tests compare it with what BlendPixels and
 * SpriteRuns::Draw leave in memory. Sprites are written as text and turned into ARGB pixels by
 * FromRows; SpriteRuns::Build then reads them, and Draw is handed the same pixels and pitch again.
 * The faded test adds SDL's own blit as a second, looser yardstick.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sdl/SpriteRuns.h"

namespace Engine::Sdl {
namespace {

// Straight alpha over the target, rounded to nearest: what the blend must give, channel by
// channel, with the target's alpha accumulating.
std::uint32_t Reference(std::uint32_t s, std::uint32_t d) {
    const int a = static_cast<int>(s >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int sc = static_cast<int>((s >> shift) & 0xff);
        const int dc = static_cast<int>((d >> shift) & 0xff);
        // Adding 127 before dividing by 255 rounds to nearest, and as 255 is odd there are no
        // ties. A source of 0x44 at alpha 128 over 0x80 gives (68 * 128 + 128 * 127 + 127) / 255 =
        // 98, where the exact value is 97.88.
        const int c = (sc * a + dc * (255 - a) + 127) / 255;
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    const int da = static_cast<int>(d >> 24);
    // Alpha blends as a channel whose source value is 255: an opaque target stays at 255, and a
    // clear one takes on the source's alpha.
    const int outA = (255 * a + da * (255 - a) + 127) / 255;
    return out | static_cast<std::uint32_t>(outA) << 24;
}

TEST(SpriteRunsTest, BlendMatchesStraightAlphaOverForEveryLengthAndAlpha) {
    // Lengths around the four-pixel steps, so the vector loop and its tail both run.
    std::uint32_t seed = 12345;
    // The fixed seed repeats the same pixels on each run of the test, and it carries on from round
    // to round so that the rounds differ.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (int count = 0; count <= 11; ++count) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::uint32_t> src(static_cast<std::size_t>(count));
            std::vector<std::uint32_t> dst(src.size()), expected(src.size());
            for (std::size_t i = 0; i < src.size(); ++i) {
                src[i] = next();
                // The ends get rounds of their own because random alphas seldom hit them: 0 must
                // leave the target unchanged, and 255 must give exactly the source.
                if (round == 0) src[i] &= 0x00ffffffu;  // alpha 0
                if (round == 1) src[i] |= 0xff000000u;  // alpha 255
                dst[i] = next();
                // Worked out before the blend, which overwrites dst in place.
                expected[i] = Reference(src[i], dst[i]);
            }
            // With count 0 the vectors are empty and data() may be null, so the call must not
            // touch memory.
            BlendPixels(src.data(), dst.data(), count);
            for (std::size_t i = 0; i < src.size(); ++i) {
                ASSERT_EQ(dst[i], expected[i])
                    << "count " << count << " round " << round << " pixel " << i << " source "
                    << std::hex << src[i];
            }
        }
    }
}

// A sprite row by row from text: '.' empty, '#' solid, 'o' half alpha.
struct Sprite {
    int width, height;
    // Row by row from the top without padding, hence the pitch of width * 4 bytes passed along
    // with it.
    std::vector<std::uint32_t> pixels;
};
Sprite FromRows(const std::vector<const char*>& rows) {
    // The width comes from the first row alone, so there must be at least one row and all must be
    // equally long, or the later rows would shift sideways.
    Sprite s{static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()), {}};
    for (const char* row : rows) {
        for (const char* c = row; *c; ++c) {
            s.pixels.push_back(*c == '#' ? 0xff112233u : *c == 'o' ? 0x80445566u : 0u);
        }
    }
    return s;
}

TEST(SpriteRunsTest, EmptyPixelsAreSkippedAndLongSolidStretchesCopied) {
    const Sprite s = FromRows({
        "................",
        "..##########....",  // ten solid: copied
        "..###.......o...",  // short solid and a lone translucent pixel: blended
        "oo.oo...........",  // a short gap inside a blend is blended with it
    });
    SpriteRuns runs;
    runs.Build(s.pixels.data(), s.width, s.height, s.width * 4);
    EXPECT_EQ(runs.CopiedPixels(), 10u);
    // The terms are the three solid pixels, the lone 'o', and "oo.oo" with its clear middle pixel
    // counted in.
    EXPECT_EQ(runs.BlendedPixels(), 3u + 1u + 5u);
}

TEST(SpriteRunsTest, DrawsOnlyInsideTheClipAndTheTarget) {
    const Sprite s = FromRows({
        "#########o.o",
        "o.##########",
        "############",
    });
    SpriteRuns runs;
    runs.Build(s.pixels.data(), s.width, s.height, s.width * 4);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 6, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    constexpr std::uint32_t Background = 0xff808080u;
    struct Case {
        int x, y;
        SDL_Rect clip;
    };
    // The sprite is 12 x 3, so at 2, 1 it covers x 2 to 13 and y 1 to 3. The second case therefore
    // shows columns 3 to 6 of its middle row, and the last shows nothing, as its clip starts at x
    // 14.
    const Case cases[] = {
        {2, 1, {0, 0, 16, 6}},    // all of it
        {2, 1, {5, 2, 4, 1}},     // a clip inside it
        {-3, -1, {0, 0, 16, 6}},  // past the target's top-left
        {9, 4, {0, 0, 16, 6}},    // past its bottom-right
        {2, 1, {14, 0, 2, 6}},    // a clip beside it
    };
    for (const Case& c : cases) {
        // Refilled for each case, or the previous draw would show through. Rows are stepped by the
        // pitch, which counts bytes and may be more than the width needs.
        for (int y = 0; y < target->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(
                static_cast<std::uint8_t*>(target->pixels) + y * target->pitch);
            for (int x = 0; x < target->w; ++x) row[x] = Background;
        }
        runs.Draw(s.pixels.data(), s.width * 4, target, c.x, c.y, c.clip);
        for (int y = 0; y < target->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch);
            for (int x = 0; x < target->w; ++x) {
                const int sx = x - c.x, sy = y - c.y;
                const bool inClip = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y &&
                                    y < c.clip.y + c.clip.h;
                const bool onSprite = sx >= 0 && sx < s.width && sy >= 0 && sy < s.height;
                // Gaps in the sprite need no branch here, because Reference gives back the
                // background for alpha 0.
                const std::uint32_t expected =
                    inClip && onSprite
                        ? Reference(s.pixels[static_cast<std::size_t>(sy * s.width + sx)],
                                    Background)
                        : Background;
                ASSERT_EQ(row[x], expected)
                    << "sprite at " << c.x << ", " << c.y << ": pixel " << x << ", " << y;
            }
        }
    }
    SDL_FreeSurface(target);
}

TEST(SpriteRunsTest, AFadedDrawScalesEveryPixelsAlphaSolidRunsIncluded) {
    // A step of a fade: solid stretches must blend too, and the whole must match SDL's
    // alpha-modulated blit (what the window drew before) to within two steps per channel: SDL
    // truncates where this loop rounds.
    const Sprite s = FromRows({
        "..##########o.o.",
        "o.###########...",
        "oooooooooooo####",
    });
    SpriteRuns runs;
    runs.Build(s.pixels.data(), s.width, s.height, s.width * 4);
    SDL_Surface* ours =
        SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdl =
        SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
    // This surface borrows the sprite's pixels without copying them, so s must outlive it, and
    // freeing it leaves them alone.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(s.pixels.data()), s.width,
                                           s.height, 32, s.width * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(ours && sdl && source) << SDL_GetError();
    constexpr std::uint32_t Background = 0xff30c060u;
    const SDL_Rect clip{0, 0, s.width, s.height};
    // At 0 nothing may show and at 255 nothing is faded; 254 is the step where a solid run copied
    // by mistake would differ least.
    for (const int fade : {0, 1, 77, 128, 200, 254, 255}) {
        SDL_FillRect(ours, nullptr, Background);
        SDL_FillRect(sdl, nullptr, Background);
        runs.Draw(s.pixels.data(), s.width * 4, ours, 0, 0, clip, static_cast<std::uint8_t>(fade));
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(source, static_cast<Uint8>(fade));
        SDL_BlitSurface(source, nullptr, sdl, nullptr);
        // One flat index for all three images relies on both surfaces having a pitch of exactly
        // width * 4.
        for (int i = 0; i < s.width * s.height; ++i) {
            const std::uint32_t p = s.pixels[static_cast<std::size_t>(i)];
            // This is alpha * fade / 255 rounded to nearest, doubled so that the added half stays
            // whole. For alpha 128 and fade 77 it is (9856 * 2 + 255) / 510 = 39, where truncating
            // 38.65 would give 38.
            const std::uint32_t a = ((p >> 24) * static_cast<std::uint32_t>(fade) * 2 + 255) / 510;
            const std::uint32_t expected = Reference((p & 0x00ffffffu) | a << 24, Background);
            const std::uint32_t got = static_cast<const std::uint32_t*>(ours->pixels)[i];
            // Only colour is compared, exactly with the model here and loosely with SDL below.
            ASSERT_EQ(got & 0x00ffffffu, expected & 0x00ffffffu)
                << "fade " << fade << " pixel " << i;
            const std::uint32_t theirs = static_cast<const std::uint32_t*>(sdl->pixels)[i];
            for (int shift = 0; shift < 24; shift += 8) {
                const int diff = static_cast<int>((got >> shift) & 0xff) -
                                 static_cast<int>((theirs >> shift) & 0xff);
                ASSERT_LE(std::abs(diff), 2) << "fade " << fade << " pixel " << i;
            }
        }
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(ours);
}

}  // namespace
}  // namespace Engine::Sdl
