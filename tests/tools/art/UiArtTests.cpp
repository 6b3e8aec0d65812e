// The sprite drawings themselves: what the screens rely on when they tint, slice and scale them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "tests/tools/art/Pixels.h"
#include "tools/uiart/Catalog.h"
#include "tools/uiart/SpriteWriter.h"

namespace {

using ArtTests::Pixel;
using ArtTests::PixelAt;
using UiArt::Coloring;
using UiArt::SpriteRecipe;

const std::vector<SpriteRecipe>& Sprites() {
    static const std::vector<SpriteRecipe> sprites = UiArt::SpriteCatalog();
    return sprites;
}

TEST(UiArtSprites, NamesArePlainAndUnique) {
    const std::regex plain("[a-z][a-z0-9_]*");
    std::set<std::string> seen;
    for (const SpriteRecipe& sprite : Sprites()) {
        EXPECT_TRUE(std::regex_match(sprite.name, plain)) << sprite.name;
        EXPECT_TRUE(seen.insert(sprite.name).second) << "twice: " << sprite.name;
    }
}

TEST(UiArtSprites, EveryDensityHasSomethingVisibleAndIsScaledExactly) {
    for (const SpriteRecipe& sprite : Sprites()) {
        for (const int density : UiArt::kDensities) {
            SCOPED_TRACE(sprite.name + " @" + std::to_string(density) + "x");
            const UiArt::Canvas canvas = UiArt::RenderSprite(sprite, density);
            ASSERT_EQ(canvas.PixelWidth(), sprite.width * density);
            ASSERT_EQ(canvas.PixelHeight(), sprite.height * density);
            int visible = 0;
            for (int y = 0; y < canvas.PixelHeight(); ++y) {
                for (int x = 0; x < canvas.PixelWidth(); ++x) {
                    visible += PixelAt(canvas.Surface(), x, y).a > 32 ? 1 : 0;
                }
            }
            EXPECT_GT(visible, canvas.PixelWidth() * canvas.PixelHeight() / 50);
        }
    }
}

// A tint multiplies the sprite, so a tinted sprite must hold no colour of its own.
TEST(UiArtSprites, TintedSpritesAreWhiteAndGreysOnly) {
    for (const SpriteRecipe& sprite : Sprites()) {
        if (sprite.coloring != Coloring::Tinted) continue;
        SCOPED_TRACE(sprite.name);
        const UiArt::Canvas canvas = UiArt::RenderSprite(sprite, 2);
        int coloured = 0;
        for (int y = 0; y < canvas.PixelHeight(); ++y) {
            for (int x = 0; x < canvas.PixelWidth(); ++x) {
                const Pixel p = PixelAt(canvas.Surface(), x, y);
                coloured += (std::abs(p.r - p.g) > 1 || std::abs(p.g - p.b) > 1) ? 1 : 0;
            }
        }
        EXPECT_EQ(coloured, 0);
    }
}

int IconSide() {
    for (const SpriteRecipe& sprite : Sprites()) {
        if (sprite.name == "hint") return sprite.width;
    }
    return 0;
}

// An icon's ink stays inside it: a shape that runs into the border is cut flat there.
TEST(UiArtSprites, IconsKeepClearOfTheirEdges) {
    for (const SpriteRecipe& sprite : Sprites()) {
        // The icons: square, tinted, never sliced, all of one size.
        if (sprite.coloring != Coloring::Tinted || sprite.width != sprite.height ||
            !sprite.border.IsEmpty() || sprite.width != IconSide())
            continue;
        SCOPED_TRACE(sprite.name);
        const UiArt::Canvas canvas = UiArt::RenderSprite(sprite, 2);
        const int n = canvas.PixelWidth();
        int touching = 0;
        for (int i = 0; i < n; ++i) {
            for (const auto& [x, y] :
                 {std::pair{i, 0}, std::pair{i, n - 1}, std::pair{0, i}, std::pair{n - 1, i}}) {
                touching += PixelAt(canvas.Surface(), x, y).a > 8 ? 1 : 0;
            }
        }
        EXPECT_EQ(touching, 0);
    }
}

// A glow over the dark mode's background must read as coloured light, not as a grey haze.
TEST(UiArtSprites, GlowsStayColouredOverTheDarkBackground) {
    const double bg[3] = {0x1E / 255.0, 0x22 / 255.0, 0x35 / 255.0};
    for (const char* name : {"wave_back", "wave_front", "diff_frame_glow", "hint_highlight"}) {
        SCOPED_TRACE(name);
        const SpriteRecipe* sprite = nullptr;
        for (const SpriteRecipe& s : Sprites()) {
            if (s.name == name) sprite = &s;
        }
        ASSERT_NE(sprite, nullptr);
        const UiArt::Canvas canvas = UiArt::RenderSprite(*sprite, 1);
        // Each pixel counts by how much it covers: a glow's faint rim matters little, a wide
        // veil of thin colour a lot.
        double covered = 0, muddy = 0;
        for (int y = 0; y < canvas.PixelHeight(); ++y) {
            for (int x = 0; x < canvas.PixelWidth(); ++x) {
                const Pixel p = PixelAt(canvas.Surface(), x, y);
                if (p.a < 16) continue;
                // Premultiplied: over the background, each channel is c + (1 - a) * bg.
                const double a = p.a / 255.0;
                const double c[3] = {p.r / 255.0 + (1 - a) * bg[0], p.g / 255.0 + (1 - a) * bg[1],
                                     p.b / 255.0 + (1 - a) * bg[2]};
                const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
                const double saturation = hi > 0 ? (hi - lo) / hi : 0;
                covered += a;
                // Muddy: dark and greyish, neither the background nor the glow's colour.
                muddy += (saturation < 0.3 && hi < 0.5) ? a : 0;
            }
        }
        ASSERT_GT(covered, 0);
        EXPECT_LT(muddy / covered, 0.15);
    }
}

// Stretching a nine-slice sprite repeats its centre rows and columns; they must therefore be
// alike along the stretch, or a stretched panel would smear.
TEST(UiArtSprites, NineSliceCentresAreUniformAlongTheStretch) {
    int sliced = 0;
    for (const SpriteRecipe& sprite : Sprites()) {
        if (sprite.border.IsEmpty()) continue;
        ++sliced;
        const auto& b = sprite.border;
        ASSERT_LE(b.left + b.right, sprite.width) << sprite.name;
        ASSERT_LE(b.top + b.bottom, sprite.height) << sprite.name;
        for (const int d : UiArt::kDensities) {
            SCOPED_TRACE(sprite.name + " @" + std::to_string(d) + "x");
            const UiArt::Canvas canvas = UiArt::RenderSprite(sprite, d);
            cairo_surface_t* s = canvas.Surface();
            const int x0 = b.left * d, x1 = (sprite.width - b.right) * d;
            const int y0 = b.top * d, y1 = (sprite.height - b.bottom) * d;
            int mismatches = 0;
            // Horizontal stretch: along every row, the centre columns match the first of them.
            if (b.left + b.right > 0) {
                for (int y = 0; y < canvas.PixelHeight(); ++y) {
                    for (int x = x0; x < x1; ++x)
                        mismatches += !(PixelAt(s, x, y) == PixelAt(s, x0, y));
                }
            }
            // Vertical stretch: down every column, the centre rows match the first of them.
            if (b.top + b.bottom > 0) {
                for (int x = 0; x < canvas.PixelWidth(); ++x) {
                    for (int y = y0; y < y1; ++y)
                        mismatches += !(PixelAt(s, x, y) == PixelAt(s, x, y0));
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
    EXPECT_GE(sliced, 8);
}

// The 2x picture is the same drawing with twice the detail: averaged down it matches the 1x.
TEST(UiArtSprites, DoubleDensityMatchesSingleDensityAveragedDown) {
    for (const SpriteRecipe& sprite : Sprites()) {
        SCOPED_TRACE(sprite.name);
        const UiArt::Canvas one = UiArt::RenderSprite(sprite, 1);
        const UiArt::Canvas two = UiArt::RenderSprite(sprite, 2);
        double difference = 0.0;
        for (int y = 0; y < sprite.height; ++y) {
            for (int x = 0; x < sprite.width; ++x) {
                int sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += PixelAt(two.Surface(), 2 * x + k % 2, 2 * y + k / 2).a;
                difference += std::abs(sum / 4.0 - PixelAt(one.Surface(), x, y).a) / 255.0;
            }
        }
        EXPECT_LT(difference / (sprite.width * sprite.height), 0.03);
    }
}

TEST(UiArtSprites, DrawingIsDeterministic) {
    for (const SpriteRecipe& sprite : Sprites()) {
        const UiArt::Canvas first = UiArt::RenderSprite(sprite, 2);
        const UiArt::Canvas second = UiArt::RenderSprite(sprite, 2);
        const std::size_t bytes =
            std::size_t(cairo_image_surface_get_stride(first.Surface())) * first.PixelHeight();
        EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(first.Surface()),
                                 cairo_image_surface_get_data(second.Surface()), bytes))
            << sprite.name;
    }
}

}  // namespace
