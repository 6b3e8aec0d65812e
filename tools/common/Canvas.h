#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "engine/core/Result.h"

namespace Tools {

// A cairo image surface and its drawing context, owned and freed together.
// Pictures are opaque RGB unless made with Alpha::Keep (UI sprites need transparency).
class Canvas {
public:
    enum class Alpha { Opaque, Keep };

    Canvas(int width, int height, Alpha alpha = Alpha::Opaque);
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    // Reads a PNG file; fails with a message naming the file when it is missing or not a PNG.
    static Engine::Result<Canvas> LoadPng(const std::string& path);
    // Writes the picture as PNG; the result is false with a message when the file cannot be
    // written.
    Engine::Result<bool> SavePng(const std::string& path) const;

    cairo_t* Cr() const { return _cr; }
    cairo_surface_t* Surface() const { return _surface; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Raw pixel access, valid after drawing has been flushed (Flush is called for you).
    // Each pixel is a native-endian 0xAARRGGBB word (premultiplied when the canvas has alpha).
    const std::uint32_t* Row(int y) const;
    std::uint32_t* MutableRow(int y);
    // Call after writing through MutableRow so that cairo sees the new pixels.
    void MarkDirty();

    // A new canvas of the given size with this picture scaled to fill it.
    Canvas Scaled(int width, int height) const;
    Canvas Copy() const { return Scaled(_width, _height); }

private:
    explicit Canvas(cairo_surface_t* adopted);
    void Release();

    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
    int _width = 0;
    int _height = 0;
};

}  // namespace Tools
