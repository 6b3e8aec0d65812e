#pragma once

// Draws the UI layer's draw list with SDL's renderer: pictures (tinted, nine-sliced), solid
// rectangles and text labels, each clipped to its masks and to the letterboxed viewport.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Result.h"
#include "engine/sdl/PictureCache.h"
#include "engine/sdl/PictureMissPolicy.h"
#include "engine/sdl/SpriteCache.h"
#include "engine/sdl/Viewport.h"
#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Texture;

namespace Engine::Sdl {

class SpriteRuns;
class TextCache;
class Window;

enum class RendererKind {
    Hardware,  // the GPU when there is one, else SDL's software renderer
    Software,  // always the software renderer (headless runs, tests, benchmarks)
};

struct RendererOptions {
    std::size_t pictureBudgetBytes = std::size_t{80} << 20;  // about nine level pictures
    std::size_t textBudgetBytes = std::size_t{8} << 20;
    // Software renderer: translucent sprites stretched and tinted once per drawn size and tint.
    // At 1080 x 1920 a pop-up's panel and its shadow are 4 to 5 MB each, and the screen below
    // keeps its own: this holds two screens' worth, so opening one evicts nothing in use.
    std::size_t spriteBudgetBytes = std::size_t{48} << 20;
    // Software renderer: cached sprites (faded ones too), and labels drawn at their own size
    // with a steady tint, are blended by our own loop straight into the frame, the offscreen
    // target or the window's surface, skipping their empty pixels and copying their solid ones;
    // false hands every one to SDL's blits. The one switch for that loop (see SpriteRuns.h).
    bool ownSpriteBlend = true;
    PictureMissPolicy missPolicy = PictureMissPolicy::DecodeInBackground;
    // Pictures are decoded on a worker thread; false decodes one a frame on the frame loop
    // (FrameSlicedDecoder), for builds without threads.
    bool decodeOnWorkerThread = true;
    // Bytes of prefetched pictures copied into textures a frame (0: each picture whole).
    std::size_t uploadBudgetBytes = PictureCache::DefaultUploadBudgetBytes;
    std::filesystem::path fontPath;  // a TrueType font; empty draws no text
    bool vsync = true;
};

// Counters since the renderer was made.
struct RenderStats {
    std::uint64_t frames = 0;
    std::uint64_t pictureDraws = 0;
    std::uint64_t pictureSkips = 0;  // picture commands drawn as nothing (not decoded yet)
    std::uint64_t textDraws = 0;
    std::uint64_t rectDraws = 0;
    // Frames whose first command, an opaque rect over the whole output, was drawn as the clear.
    std::uint64_t rectsAsClear = 0;
    // Software renderer: sprites composed at a new size or with a new tint, sprites dropped to
    // stay within the budget, and the bytes the composed sprites hold now.
    std::uint64_t spritesStretched = 0;
    std::uint64_t spritesEvicted = 0;
    std::size_t spriteBytes = 0;
    // Sprites and labels blended by our own loop rather than by SDL (see ownSpriteBlend).
    std::uint64_t ownBlends = 0;
};

class Renderer {
public:
    static Result<std::unique_ptr<Renderer>> ForWindow(Window& window, RendererKind kind,
                                                       const RendererOptions& options);
    // A software renderer that draws into a surface of its own, without any window.
    static Result<std::unique_ptr<Renderer>> Offscreen(int width, int height,
                                                       const RendererOptions& options);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output (the letterbox black, the viewport in the list's clear colour) and
    // draws every command in order. Call Present() afterwards to show it.
    void Render(const UI::DrawList& list);
    // Carries out the drawing SDL still holds queued (Present does it anyway).
    void Flush();
    void Present();
    // Writes the frame drawn by the last Render() as a PNG; an error message on failure.
    // Call it between Render() and Present().
    std::optional<std::string> SaveScreenshot(const std::filesystem::path& path);
    // Reads one pixel of the frame drawn last, in output pixels from the top-left, as
    // 0xAARRGGBB.
    std::uint32_t ReadPixel(int x, int y) const;

    // The output's size in pixels (with a high-density display, more than the window's points).
    int OutputWidth() const;
    int OutputHeight() const;
    // Reads the output size and places the 9:16 viewport in it; Render() does this itself.
    const Viewport& UpdateViewport();
    const Viewport& GetViewport() const { return _viewport; }

    // Decodes `picture` on the worker thread now and uploads it over the coming frames, so
    // its first draw does not wait; PictureReady() tells when it is in.
    void Prefetch(const Picture& picture);
    bool PictureReady(const Picture& picture);
    // Why `picture` cannot be shown, once the renderer has tried; nothing while it is fine.
    std::optional<std::string> PictureFault(const Picture& picture) const;
    // Readies what `list` draws without drawing anything: its pictures decoded and uploaded
    // (a large one only prefetched), with the software renderer their stretched, sliced and
    // tinted forms composed at the sizes and tints in the list, and its labels rendered (their
    // fonts opened at their sizes). A screen prepared when it is built draws its first frame,
    // and the first show of a hidden part of it, from the caches.
    //
    // With a budget, stops once the sprites composed and labels rendered hold that many bytes
    // (the one that crosses it is still made): call it again in later frames to go on, a slice
    // of the work a frame. True when nothing was left: every picture on hand, and every label,
    // is ready (a picture still being decoded or uploaded is readied when it comes).
    bool Prepare(const UI::DrawList& list, std::size_t budgetBytes = SIZE_MAX);
    PictureCache& Pictures() { return *_pictures; }
    TextCache& Texts() { return *_texts; }
    const RenderStats& Stats() const { return _stats; }

    SDL_Renderer* Handle() const { return _renderer.get(); }
    bool IsSoftware() const;
    bool HasVsync() const;
    std::string Name() const;

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* target, const RendererOptions& options);

    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const;
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };

    // How a picture command lands: its output rect, whether it is stretched, and its sprite
    // key (drawn size, borders in screen pixels, tint).
    struct SpriteForm {
        SDL_FRect dst;
        bool stretched = false;
        SpriteCache::Key key;
    };
    SpriteForm SpriteFormOf(const UI::DrawCommand& command, int pictureWidth,
                            int pictureHeight) const;
    void DrawPicture(const UI::DrawCommand& command);
    // Whether the software renderer draws `picture` in `form` from the sprite cache;
    // `wholeShows`: all of it lies inside the clip.
    static bool UsesSprite(const PictureCache::Texture& picture, const SpriteForm& form,
                           bool wholeShows);
    // Whether `r` (output pixels) lies wholly inside the clip set now.
    bool InsideClip(const SDL_FRect& r) const;
    void UpdateSpriteStats();
    void DrawText(const UI::DrawCommand& command);
    void DrawRect(const UI::DrawCommand& command);
    // The software renderer's frame as a surface our own loops may write (after a flush):
    // the offscreen target or the window's surface, 32-bit RGB. Null otherwise.
    SDL_Surface* FrameSurface() const;
    // Fills `rect` (output pixels) with `color`, blended when translucent.
    void Fill(const SDL_FRect& rect, const UI::Color& color);
    // The colour `command` paints every pixel of its rect with: a solid rect's, or a one-colour
    // picture's under its tint. None for any other command.
    std::optional<UI::Color> FillOf(const UI::DrawCommand& command);
    void SetClip(const UI::DrawCommand& command, bool& visible);
    // The clip `command` draws in, output pixels: x0, y0, x1, y1 (empty when x1 <= x0 or
    // y1 <= y0).
    std::array<int, 4> ClipOf(const UI::DrawCommand& command) const;
    // Whether `command` is an opaque rect that paints every pixel of the output.
    bool CoversOutput(const UI::DrawCommand& command, const UI::Color& fill) const;
    // Whether a fill covers the whole letterboxed picture, and so goes over the bars as well.
    bool ReachesBars(const UI::DrawCommand& command) const;
    // Fills the whole output, bars included (no clip), counted as a draw of `kind`.
    void FillOutput(const UI::Color& color, UI::DrawCommand::Kind kind);
    // Draws a cached sprite into `at` (whole pixels), untinted, scaled when `at` is not its
    // size (a step of a scaling), its alpha scaled by `alpha` (a step of a fade).
    void DrawSprite(SDL_Texture* sprite, const SpriteRuns& runs, const SDL_FRect& at,
                    std::uint8_t alpha = 255);
    // Draws only the part of a stretched picture inside the clip; false when all of it shows.
    bool DrawVisiblePart(SDL_Texture* texture, int width, int height, const SDL_FRect& dst);

    // Declared so that the caches' textures go first, then the renderer, then its surface.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> _target;  // offscreen only
    std::unique_ptr<SDL_Renderer, RendererDeleter> _renderer;
    std::unique_ptr<PictureCache> _pictures;
    std::unique_ptr<TextCache> _texts;
    std::unique_ptr<SpriteCache> _sprites;  // software renderer only
    Viewport _viewport;
    int _outputWidth = 0, _outputHeight = 0;  // as UpdateViewport() read them
    int _clip[4] = {0, 0, 0, 0};              // the clip rect set on SDL now: x, y, w, h
    UI::Color _barColor;                      // the letterbox bars' colour in this frame
    bool _directSprites = false;  // cached sprites and labels drawn into _target by SpriteRuns
    std::string _textSpriteName;  // a scaled label's name in the sprite cache, reused
    RenderStats _stats;
};

}  // namespace Engine::Sdl
