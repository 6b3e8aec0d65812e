/*
 * Draws two kinds of PNG with cairo for looking over a pack. WriteDifficultyPlot has the contact
 * sheet drawn first, because its size decides that of the output, then puts the curve on the left
 * and the scaled sheet on the right. WriteDifferenceCrops works from the level list alone and
 * passes over levels it cannot show. Cairo keeps colour, line style, clip and transform in the
 * context, so the order of calls matters.
 */
#include "tools/levelcheck/Plot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/common/Canvas.h"
#include "tools/levelcheck/ContactSheet.h"

namespace Tools::Levelcheck {
namespace {

constexpr int kPlotWidth = 1400;
constexpr int kPlotHeight = 760;
constexpr double kLeft = 90, kRight = 40, kTop = 70, kBottom = 80;

// y is the baseline. To centre, half the ink width and the bearing before the ink are taken off x.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size,
          bool centred = false) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, text.c_str());
}

void DrawCurve(cairo_t* cr, const std::vector<LevelScore>& scores) {
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
    // This fills the whole canvas, not just the plot's part, so the curve must be drawn before
    // anything beside it.
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    Text(cr, kLeft, 40, "Difficulty by level (0 easiest, 100 hardest)", 24);

    const double w = kPlotWidth - kLeft - kRight, h = kPlotHeight - kTop - kBottom;
    double lo = 100, hi = 0, sum = 0;
    for (const LevelScore& s : scores) {
        lo = std::min(lo, s.difficulty);
        hi = std::max(hi, s.difficulty);
        sum += s.difficulty;
    }
    // The axis spans the scores in steps of ten, so a gentle ramp still shows its slope.
    double y0 = std::floor(std::max(0.0, lo - 5) / 10) * 10;
    // Scores from 23 to 61 give an axis from 10 to 70. With no scores, lo and hi keep their start
    // values and give y0 = 90 and y1 = 10; the next line makes that 90 to 100, so py does not
    // divide by zero.
    double y1 = std::ceil(std::min(100.0, hi + 5) / 10) * 10;
    if (y1 <= y0) y1 = y0 + 10;
    // Spreads the scores from the left edge to the right; a single score stays at the left, which
    // avoids dividing by zero.
    auto px = [&](std::size_t i) {
        return kLeft + (scores.size() > 1 ? w * static_cast<double>(i) / (scores.size() - 1) : 0);
    };
    // Cairo's y grows downward, so the value is flipped: y1 lands at 70 and y0 at 680.
    auto py = [&](double v) { return kTop + h * (1 - (v - y0) / (y1 - y0)); };

    cairo_set_line_width(cr, 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (double v = y0; v <= y1 + 0.01; v += 10) {
        cairo_set_source_rgb(cr, 0.3, 0.32, 0.38);
        cairo_move_to(cr, kLeft, py(v));
        cairo_line_to(cr, kLeft + w, py(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
        Text(cr, kLeft - 50, py(v) + 6, std::to_string(static_cast<int>(v)), 16);
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // Labels the first level and each one whose position divides by five: 1, 5, 10, 15.
        if ((i + 1) % 5 != 0 && i != 0) continue;
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.78);
        Text(cr, px(i), kTop + h + 28, scores[i].level, 16, true);
    }
    Text(cr, kLeft + w / 2, kPlotHeight - 20, "level", 18, true);

    // The grid is drawn even without scores, but the mean would divide by zero.
    if (scores.empty()) return;
    double mean = sum / static_cast<double>(scores.size());
    cairo_set_source_rgba(cr, 0.55, 0.75, 1.0, 0.6);
    double dash = 8;
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_move_to(cr, kLeft, py(mean));
    cairo_line_to(cr, kLeft + w, py(mean));
    cairo_stroke(cr);
    // Back to a solid line, or the curve would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    Text(cr, kLeft + w - 140, py(mean) - 8, "mean " + std::to_string(static_cast<int>(mean)), 16);

    cairo_set_source_rgb(cr, 1.0, 0.72, 0.25);
    cairo_set_line_width(cr, 3);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, px(i), py(scores[i].difficulty));
        else
            cairo_line_to(cr, px(i), py(scores[i].difficulty));
    }
    cairo_stroke(cr);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        cairo_arc(cr, px(i), py(scores[i].difficulty), 5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace

Engine::Result<bool> WriteDifficultyPlot(const std::vector<LevelScore>& scores,
                                         const std::vector<LevelEntry>& levels,
                                         const std::string& imagesDir,
                                         const std::set<std::string>& faulty,
                                         const std::string& outPath) {
    Canvas sheet = DrawContactSheet(levels, imagesDir, faulty);
    // The sheet beside the curve, at the height of the whole plot or its own, whichever is less.
    const int sheetHeight = std::min(sheet.Height(), 2400);
    // A sheet of 1000 x 4800 shrinks to 500 x 2400; one no taller than 2400 keeps its size.
    const int sheetWidth = sheet.Width() * sheetHeight / std::max(1, sheet.Height());
    const int height = std::max(kPlotHeight, sheetHeight);
    Canvas out(kPlotWidth + sheetWidth, height);
    cairo_t* cr = out.Cr();
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
    cairo_paint(cr);
    DrawCurve(cr, scores);
    cairo_save(cr);
    // Moved before scaling, so the offset counts in output pixels; the other way round it would be
    // scaled with the sheet.
    cairo_translate(cr, kPlotWidth, 0);
    cairo_scale(cr, static_cast<double>(sheetWidth) / sheet.Width(),
                static_cast<double>(sheetHeight) / sheet.Height());
    cairo_set_source_surface(cr, sheet.Surface(), 0, 0);
    // The filter belongs to the current source pattern, so it can only be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return out.SavePng(outPath);
}

Engine::Result<int> WriteDifferenceCrops(const std::vector<LevelEntry>& levels,
                                         const std::string& imagesDir, const std::string& outDir) {
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) return Engine::Result<int>::Failure(outDir + ": " + error.message());
    constexpr int kBorder = 40;
    int written = 0;
    for (const LevelEntry& level : levels) {
        // Levels without an id, with a picture that does not load or with no frame that parses get
        // no file and are not counted.
        if (!level.hasId) continue;
        auto top =
            Canvas::LoadPng((std::filesystem::path(imagesDir) / (level.id + "_top.png")).string());
        auto bottom = Canvas::LoadPng(
            (std::filesystem::path(imagesDir) / (level.id + "_bottom.png")).string());
        if (!top || !bottom) continue;
        std::vector<Rect> frames = ValidFrames(level);
        std::vector<Rect> areas;
        int width = 0, height = 0;
        for (const Rect& frame : frames) {
            // Cut to the top picture's bounds, so the border is narrower near an edge. The drawing
            // loop pairs areas and frames by index.
            Rect area = frame.Inflated(kBorder).Intersected({0, 0, top->Width(), top->Height()});
            areas.push_back(area);
            // The widest row sets the width: areas of 200 x 200 and 300 x 220 give 612 x 444, gaps
            // included.
            width = std::max(width, 2 * area.w + 12);
            height += area.h + 12;
        }
        if (width == 0) continue;
        Canvas crops(width, height);
        cairo_t* cr = crops.Cr();
        cairo_set_source_rgb(cr, 0.13, 0.14, 0.17);
        cairo_paint(cr);
        double y = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Rect& area = areas[i];
            for (int side = 0; side < 2; ++side) {
                const Canvas& picture = side == 0 ? *top : *bottom;
                double ox = side * (area.w + 12);
                // A clip can only shrink until it is restored, so each half has its own save and
                // restore. The clip keeps a picture from painting over its neighbour.
                cairo_save(cr);
                cairo_rectangle(cr, ox, y, area.w, area.h);
                cairo_clip(cr);
                // Shifts the picture so that its pixel (area.x, area.y) falls on (ox, y). With
                // area.x = 300 and ox = 212, its left edge lies at -88.
                cairo_set_source_surface(cr, picture.Surface(), ox - area.x, y - area.y);
                cairo_paint(cr);
                cairo_set_source_rgb(cr, 1, 0.1, 0.2);
                cairo_set_line_width(cr, 2);
                cairo_rectangle(cr, ox + frames[i].x - area.x, y + frames[i].y - area.y,
                                frames[i].w, frames[i].h);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            y += area.h + 12;
        }
        auto saved = crops.SavePng((std::filesystem::path(outDir) / (level.id + ".png")).string());
        // A failed save ends the run, but files saved earlier stay on disk.
        if (!saved) return Engine::Result<int>::Failure(saved.ErrorMessage());
        ++written;
    }
    return written;
}

}  // namespace Tools::Levelcheck
