#include "tools/uiart/AppIcon.h"

#include <system_error>

#include "tools/uiart/Canvas.h"
#include "tools/uiart/Draw.h"

namespace UiArt {
namespace {

// The icon is drawn on a 512-unit grid and scaled to the size asked for.
constexpr double kGrid = 512.0;

// One of the two pictures: a sky over a hill, a sun in the corner.
void DrawPicture(cairo_t* cr, double x, double y, double w, double h, bool ringed) {
    const double radius = 26.0;
    RoundedRect(cr, x, y, w, h, radius);
    FillVertical(cr, y, Palette::Sky, y + h, Palette::SkyDeep);

    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    // The hill.
    cairo_move_to(cr, x, y + h * 0.72);
    cairo_curve_to(cr, x + w * 0.30, y + h * 0.48, x + w * 0.62, y + h * 0.52, x + w, y + h * 0.66);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    FillVertical(cr, y + h * 0.5, Palette::Mint, y + h, Palette::MintDeep);
    cairo_restore(cr);

    // The sun: the upper picture has it, the lower one does not (the difference).
    const double sunX = x + w * 0.74;
    const double sunY = y + h * 0.32;
    if (!ringed) {
        Circle(cr, sunX, sunY, h * 0.15);
        SetColor(cr, Palette::Gold);
        cairo_fill(cr);
    }

    RoundedRect(cr, x, y, w, h, radius);
    SetColor(cr, Palette::Ink);
    cairo_set_line_width(cr, 10.0);
    cairo_stroke(cr);

    if (ringed) {
        // The ring the board draws round a difference found.
        Circle(cr, sunX, sunY, h * 0.21);
        SetColor(cr, Palette::White);
        cairo_set_line_width(cr, 22.0);
        cairo_stroke_preserve(cr);
        SetColor(cr, Palette::Coral);
        cairo_set_line_width(cr, 12.0);
        cairo_stroke(cr);
    }
}

}  // namespace

void DrawAppIcon(cairo_t* cr, double size, bool maskable) {
    cairo_save(cr);
    cairo_scale(cr, size / kGrid, size / kGrid);
    // The page's own cream behind everything, to the edges: launchers round the corners.
    cairo_rectangle(cr, 0, 0, kGrid, kGrid);
    SetColor(cr, Palette::Cream);
    cairo_fill(cr);
    // A maskable icon's launcher may cut down to the circle of 40 % of the size: the pictures
    // shrink into it.
    const double scale = maskable ? 0.72 : 1.0;
    cairo_translate(cr, kGrid / 2.0 * (1.0 - scale), kGrid / 2.0 * (1.0 - scale));
    cairo_scale(cr, scale, scale);
    DrawPicture(cr, 96.0, 52.0, 320.0, 192.0, false);
    DrawPicture(cr, 96.0, 268.0, 320.0, 192.0, true);
    cairo_restore(cr);
}

std::string WriteAppIcons(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create " + folder.string() + ": " + error.message();
    struct Size {
        const char* file;
        int pixels;
        bool maskable;
    };
    constexpr Size sizes[] = {{"icon-192.png", 192, false},
                              {"icon-512.png", 512, false},
                              {"icon-maskable-512.png", 512, true},
                              {"apple-touch-icon.png", 180, false}};
    for (const Size& size : sizes) {
        Canvas canvas(size.pixels, size.pixels, 1.0);
        DrawAppIcon(canvas.Context(), size.pixels, size.maskable);
        if (std::string failure = canvas.WritePng((folder / size.file).string());
            !failure.empty()) {
            return failure;
        }
    }
    return {};
}

}  // namespace UiArt
