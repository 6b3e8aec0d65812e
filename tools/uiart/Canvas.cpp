/*
 * Turns a size in 1x units and a density into a pixel surface, and scales its context so that
 * drawing code can ignore pixels.
 */
#include "tools/uiart/Canvas.h"

#include <cmath>

namespace UiArt {

// The surface has to be declared before the context, since members are initialised in that order
// and the context is created on it. A width of 96 at density 1.5 gives 144 pixels.
Canvas::Canvas(int width, int height, double density)
    : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                          static_cast<int>(std::lround(width * density)),
                                          static_cast<int>(std::lround(height * density)))),
      _context(cairo_create(_surface.get())),
      _density(density) {
    cairo_scale(_context.get(), density, density);
    cairo_set_line_cap(_context.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(_context.get(), CAIRO_LINE_JOIN_ROUND);
}

int Canvas::PixelWidth() const {
    return cairo_image_surface_get_width(_surface.get());
}

int Canvas::PixelHeight() const {
    return cairo_image_surface_get_height(_surface.get());
}

std::string Canvas::WritePng(const std::string& path) const {
    // Finishes pending drawing before the pixels are read.
    cairo_surface_flush(_surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(_surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        return "cannot write " + path + ": " + cairo_status_to_string(status);
    }
    return {};
}

}  // namespace UiArt
