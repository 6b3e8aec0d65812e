#pragma once

#include <cairo.h>

#include <cstdint>

// Reading the pixels of a cairo ARGB32 surface (premultiplied, one 32-bit word a pixel).
namespace ArtTests {

struct Pixel {
    int a, r, g, b;
    bool operator==(const Pixel&) const = default;
};

inline Pixel PixelAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const std::uint32_t word = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {int(word >> 24), int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF)};
}

}  // namespace ArtTests
