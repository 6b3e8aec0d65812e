/*
 * Draws a grid of levels, three to a row, each cell holding a caption above the top and bottom
 * thumbnails. DrawContactSheet works out the sheet size from the number of levels, then loads the
 * pictures of one level at a time and hands them to DrawThumb. Frames come from ValidFrames, so
 * entries that do not parse as a frame are left out of the drawing. WriteContactSheet saves the
 * same canvas as a PNG.
 */
#include "tools/levelcheck/ContactSheet.h"

#include <filesystem>
#include <optional>

#include "tools/common/Canvas.h"
#include "tools/levelcheck/PackCheck.h"

namespace Tools::Levelcheck {
namespace {

constexpr int kThumbWidth = 300;
constexpr int kThumbHeight = 166;  // 300 x 1066 / 1928, rounded
constexpr int kGap = 8;
constexpr int kLabel = 26;
constexpr int kPad = 16;
constexpr int kColumns = 3;

void DrawThumb(cairo_t* cr, const std::optional<Canvas>& picture, const std::vector<Rect>& frames,
               double x, double y) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, kThumbWidth, kThumbHeight);
    // The clip keeps outlines of frames that reach past the picture from spilling into
    // neighbouring cells; the closing restore lifts it.
    cairo_clip(cr);
    if (!picture) {
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.38);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
    double sx = static_cast<double>(kThumbWidth) / picture->Width();
    double sy = static_cast<double>(kThumbHeight) / picture->Height();
    cairo_translate(cr, x, y);
    cairo_save(cr);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, picture->Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 1, 0.1, 0.2);
    for (const Rect& f : frames) {
        cairo_rectangle(cr, f.x * sx, f.y * sy, f.w * sx, f.h * sy);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

Canvas DrawContactSheet(const std::vector<LevelEntry>& levels, const std::string& imagesDir,
                        const std::set<std::string>& faulty) {
    const int cellWidth = 2 * kThumbWidth + kGap;
    const int cellHeight = kLabel + kThumbHeight;
    // Rounds up, so 7 levels need (7 + 2) / 3 = 3 rows.
    const int rows = (static_cast<int>(levels.size()) + kColumns - 1) / kColumns;
    const int width = kPad + kColumns * (cellWidth + kPad);
    // An empty list still gets the height of one row, 16 + 208 = 224 pixels.
    const int height = kPad + std::max(rows, 1) * (cellHeight + kPad);

    Canvas sheet(width, height);
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 17);

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelEntry& level = levels[i];
        double x = kPad + static_cast<double>(i % kColumns) * (cellWidth + kPad);
        double y = kPad + static_cast<double>(i / kColumns) * (cellHeight + kPad);
        // The set is matched against labels, so a level without an id is found by its
        // "#<position>" form.
        bool bad = faulty.count(level.label) > 0;
        cairo_set_source_rgb(cr, bad ? 1.0 : 0.92, bad ? 0.3 : 0.92, bad ? 0.3 : 0.92);
        cairo_move_to(cr, x, y + 18);
        std::string caption = "Level " + level.label + (bad ? "  (faults)" : "");
        cairo_show_text(cr, caption.c_str());

        std::vector<Rect> frames = ValidFrames(level);
        for (int side = 0; side < 2; ++side) {
            // Stays empty when there is no id or the PNG does not load, and DrawThumb then paints
            // the grey box.
            std::optional<Canvas> picture;
            if (level.hasId) {
                auto path = std::filesystem::path(imagesDir) /
                            (level.id + (side == 0 ? "_top.png" : "_bottom.png"));
                if (auto loaded = Canvas::LoadPng(path.string())) {
                    picture = std::move(loaded).Value();
                }
            }
            DrawThumb(cr, picture, frames, x + side * (kThumbWidth + kGap), y + kLabel);
        }
    }
    return sheet;
}

Engine::Result<bool> WriteContactSheet(const std::vector<LevelEntry>& levels,
                                       const std::string& imagesDir,
                                       const std::set<std::string>& faulty,
                                       const std::string& outPath) {
    return DrawContactSheet(levels, imagesDir, faulty).SavePng(outPath);
}

}  // namespace Tools::Levelcheck
