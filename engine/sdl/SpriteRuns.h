#pragma once

// The visible pixels of a cached sprite, row by row, and the loop that draws them. Internal to
// the backend, used with the software renderer only.
//
// Most translucent sprites are mostly empty (rings, icons, glows) or mostly solid (buttons,
// bars). SDL's alpha blit pays about thirty instructions for every pixel of the rect, empty or
// solid. Here each row is a short list of runs: empty pixels are skipped, solid ones copied, and
// only the rest are blended, four at a time.
//
// It draws into the software renderer's frame, the window's surface as well as an offscreen
// target, so the game and its benchmarks run the same loop. A fade scales each pixel's alpha on
// the way, where SDL's alpha-modulated blit costs several times as much a pixel.
// RendererOptions::ownSpriteBlend = false switches it off.

#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

namespace Engine::Sdl {

class SpriteRuns {
public:
    struct Run {
        std::uint16_t begin, end;  // pixels [begin, end) of the row
        bool opaque;               // every pixel has alpha 255: copied, not blended
    };

    // Splits `pixels` (ARGB8888, `pitch` bytes a row) into runs of visible pixels.
    void Build(const std::uint32_t* pixels, int width, int height, int pitch);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Pixels that are blended, copied, and skipped when the whole sprite is drawn.
    std::uint64_t BlendedPixels() const { return _blended; }
    std::uint64_t CopiedPixels() const { return _copied; }

    // Draws `pixels` (the ones Build() saw) with straight alpha over `target` (ARGB8888 or
    // RGB888) with the top-left at (x, y), only inside `clip`, each pixel's alpha scaled by
    // `alpha` / 255 (below 255, solid runs blend too). Matches SDL's alpha blit to within one
    // step per channel, and its alpha-modulated one to within two (SDL truncates, this rounds).
    void Draw(const std::uint32_t* pixels, int pitch, SDL_Surface* target, int x, int y,
              const SDL_Rect& clip, std::uint8_t alpha = 255) const;
    // The same draw with the sprite scaled to fill `dst`, each target pixel taking the source
    // pixel under its centre (nearest neighbour): a step of a window or an icon scaling in,
    // drawn from the sprite composed at one size rather than stretched anew by SDL every frame.
    // Empty source pixels are still skipped and solid ones copied.
    void DrawScaled(const std::uint32_t* pixels, int pitch, SDL_Surface* target,
                    const SDL_Rect& dst, const SDL_Rect& clip, std::uint8_t alpha = 255) const;

private:
    int _width = 0, _height = 0;
    std::vector<std::uint32_t> _rowStart;  // index of each row's first run; one more at the end
    std::vector<Run> _runs;
    std::uint64_t _blended = 0, _copied = 0;
};

// Blends `count` straight-alpha pixels of `src` over `dst`: each channel becomes
// (src * a + dst * (255 - a)) / 255, rounded, and the alpha a + dstA * (255 - a) / 255.
void BlendPixels(const std::uint32_t* src, std::uint32_t* dst, int count);
// The same blend with each source alpha first scaled by `alpha` / 255, rounded: a fading sprite.
void BlendPixelsFaded(const std::uint32_t* src, std::uint32_t* dst, int count, std::uint8_t alpha);
// The same blend of one straight-alpha colour `pixel` over `count` pixels of `dst` (a
// translucent fill: a dim behind a pop-up).
void BlendFill(std::uint32_t pixel, std::uint32_t* dst, int count);

}  // namespace Engine::Sdl
