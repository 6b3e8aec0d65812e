// The sprite drawings themselves: what the screens rely on when they tint, slice and scale them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <set>
#include <string>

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
