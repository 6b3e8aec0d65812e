#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace UiArt {

// A transparent ARGB picture with a cairo context that draws in 1x units: at density 2 every
// coordinate lands on twice as many pixels, so one drawing function serves every density.
class Canvas {
public:
    Canvas(int width, int height, double density);

    cairo_t* Context() const { return _context.get(); }
    cairo_surface_t* Surface() const { return _surface.get(); }
    double Density() const { return _density; }
    int PixelWidth() const;
    int PixelHeight() const;

    // Writes the picture as PNG; returns an empty string on success, else what went wrong.
    std::string WritePng(const std::string& path) const;

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* context) const { cairo_destroy(context); }
    };

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> _surface;
    std::unique_ptr<cairo_t, ContextDeleter> _context;
    double _density;
};

}  // namespace UiArt
