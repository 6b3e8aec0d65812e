// The home-screen icons: the sizes the platforms ask for, opaque (a launcher shows any
// transparency as black), and a maskable one whose drawing survives the roundest mask.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "tests/engine/core/TempDirectory.h"
#include "tests/tools/art/Pixels.h"
#include "tools/uiart/AppIcon.h"
#include "tools/uiart/Canvas.h"
#include "tools/uiart/Palette.h"

namespace {

using ArtTests::Pixel;
using ArtTests::PixelAt;

bool IsCream(Pixel p) {
    const UiArt::Color cream = UiArt::Palette::Cream;
    auto near = [](int channel, double value) { return std::abs(channel - value * 255) <= 2; };
    return p.a == 255 && near(p.r, cream.r) && near(p.g, cream.g) && near(p.b, cream.b);
}

TEST(AppIcons, EverySizeIsWrittenOpaqueAtItsPixelSize) {
    Engine::Testing::TempDirectory folder;
    ASSERT_EQ(UiArt::WriteAppIcons(folder.Path()), "");
    for (const auto& [file, size] :
         {std::pair{"icon-192.png", 192}, std::pair{"icon-512.png", 512},
          std::pair{"icon-maskable-512.png", 512}, std::pair{"apple-touch-icon.png", 180}}) {
        SCOPED_TRACE(file);
        cairo_surface_t* png =
            cairo_image_surface_create_from_png((folder.Path() / file).string().c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(png), size);
        EXPECT_EQ(cairo_image_surface_get_height(png), size);
        int transparent = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) transparent += PixelAt(png, x, y).a != 255;
        }
        EXPECT_EQ(transparent, 0);
        cairo_surface_destroy(png);
    }
}

TEST(AppIcons, TheMaskableIconDrawsOnlyInsideTheSafeCircle) {
    constexpr int size = 512;
    for (const bool maskable : {true, false}) {
        UiArt::Canvas canvas(size, size, 1.0);
        UiArt::DrawAppIcon(canvas.Context(), size, maskable);
        cairo_surface_flush(canvas.Surface());
        // The safe zone is the circle of 40 % of the size round the centre.
        int outside = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = x + 0.5 - size / 2.0;
                const double dy = y + 0.5 - size / 2.0;
                if (std::hypot(dx, dy) > 0.4 * size && !IsCream(PixelAt(canvas.Surface(), x, y)))
                    ++outside;
            }
        }
        // The plain icon fills its square, past the circle: that is what tells them apart.
        if (maskable) {
            EXPECT_EQ(outside, 0);
        } else {
            EXPECT_GT(outside, 1000);
        }
    }
}

}  // namespace
