/*
 * Keeps a cairo image surface and its drawing context as one movable owner, and gives PNG files
 * and raw 32-bit pixels a way in and out of it. Both public ways of making a canvas, by size and
 * from a PNG, end in the adopting constructor, so one Release frees everything. Direct pixel
 * access goes around cairo: the row methods flush pending drawing first, and MarkDirty has to
 * follow any writes.
 */
#include "tools/common/Canvas.h"

#include <fstream>
#include <utility>

namespace Tools {

Canvas::Canvas(int width, int height, Alpha alpha)
    : Canvas(cairo_image_surface_create(
          alpha == Alpha::Keep ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height)) {}

// Takes over the caller's reference to the surface, which must not be destroyed elsewhere
// afterwards. The size is read once here and kept.
Canvas::Canvas(cairo_surface_t* adopted)
    : _surface(adopted),
      _cr(cairo_create(adopted)),
      _width(cairo_image_surface_get_width(adopted)),
      _height(cairo_image_surface_get_height(adopted)) {}

// The source is left with null handles, so its destructor frees nothing; its width and height keep
// their old values.
Canvas::Canvas(Canvas&& other) noexcept
    : _surface(std::exchange(other._surface, nullptr)),
      _cr(std::exchange(other._cr, nullptr)),
      _width(other._width),
      _height(other._height) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this check a self-assignment would release the very surface it is about to take.
    if (this != &other) {
        Release();
        _surface = std::exchange(other._surface, nullptr);
        _cr = std::exchange(other._cr, nullptr);
        _width = other._width;
        _height = other._height;
    }
    return *this;
}

Canvas::~Canvas() {
    Release();
}

void Canvas::Release() {
    // The handles are null after a move, hence the checks, and clearing them below makes a second
    // call do nothing.
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
    _cr = nullptr;
    _surface = nullptr;
}

Engine::Result<Canvas> Canvas::LoadPng(const std::string& path) {
    // cairo reports a missing file and a broken one alike; say which it is.
    if (!std::ifstream(path, std::ios::binary).good()) {
        return Engine::Result<Canvas>::Failure(path + ": file not found");
    }
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t status = cairo_surface_status(loaded);
    // On failure cairo returns an error surface rather than null, and that surface still has to be
    // destroyed.
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(loaded);
        return Engine::Result<Canvas>::Failure(path + ": not a readable PNG (" +
                                               cairo_status_to_string(status) + ")");
    }
    cairo_format_t format = cairo_image_surface_get_format(loaded);
    // Both formats hold one 32-bit word per pixel, as Row expects. The canvas adopts the surface,
    // so it is not destroyed on this path.
    if (format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32) return Canvas(loaded);

    // Grey or palette PNGs come in other formats: repaint them as ARGB so pixel access is uniform.
    Canvas converted(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded),
                     Alpha::Keep);
    cairo_set_source_surface(converted.Cr(), loaded, 0, 0);
    cairo_paint(converted.Cr());
    // The context of the new canvas holds its own reference to its source, so this gives up only
    // the one from loading.
    cairo_surface_destroy(loaded);
    return converted;
}

Engine::Result<bool> Canvas::SavePng(const std::string& path) const {
    cairo_surface_flush(_surface);
    cairo_status_t status = cairo_surface_write_to_png(_surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        return Engine::Result<bool>::Failure(path + ": cannot write PNG (" +
                                             cairo_status_to_string(status) + ")");
    }
    return true;
}

// The row number is not checked: it must be from 0 to Height() - 1. The stride is in bytes and may
// include padding, so the offset is added before the cast to pixels.
const std::uint32_t* Canvas::Row(int y) const {
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    return reinterpret_cast<const std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(_surface));
}

std::uint32_t* Canvas::MutableRow(int y) {
    cairo_surface_flush(_surface);
    unsigned char* data = cairo_image_surface_get_data(_surface);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                       cairo_image_surface_get_stride(_surface));
}

void Canvas::MarkDirty() {
    cairo_surface_mark_dirty(_surface);
}

Canvas Canvas::Scaled(int width, int height) const {
    Alpha alpha = cairo_image_surface_get_format(_surface) == CAIRO_FORMAT_ARGB32 ? Alpha::Keep
                                                                                  : Alpha::Opaque;
    Canvas out(width, height, alpha);
    cairo_save(out.Cr());
    // Going from 200 to 100 pixels wide gives a factor of 0.5. The scale must be set before the
    // source, because cairo fixes a source to the transformation in force when it is set.
    cairo_scale(out.Cr(), static_cast<double>(width) / _width,
                static_cast<double>(height) / _height);
    cairo_set_source_surface(out.Cr(), _surface, 0, 0);
    // The filter belongs to the current source, so it can only be chosen after that source is set.
    cairo_pattern_set_filter(cairo_get_source(out.Cr()), CAIRO_FILTER_GOOD);
    // SOURCE replaces the target pixels, alpha included, instead of blending over them.
    cairo_set_operator(out.Cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.Cr());
    cairo_restore(out.Cr());
    return out;
}

}  // namespace Tools
