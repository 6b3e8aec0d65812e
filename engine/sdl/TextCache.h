#pragma once

// Text labels rendered with SDL2_ttf into white textures (tinted at draw time), kept by the
// label's cache key so that a label is rendered again only when its text, size or alignment
// changes. Internal to the backend.
//
// With the software renderer drawing into a surface of ours, a label can also keep its pixels
// with its tint baked in, and their runs, so that the renderer blends it with its own loop
// (faded, or scaled, as it is drawn) instead of SDL's modulated blit. Its first tint is baked
// at once; another is baked only once it has held for two frames running, as a colour that
// changes every frame would bake anew each frame. The tinted pixels count against the same
// budget as the textures, and go with their label.
//
// A ticking label (a countdown) keeps one texture: a new text that differs from the one shown
// only in its digits is drawn into it from a strip of the font's digit glyphs, kept per pixel
// size, so a tick renders nothing new and allocates nothing. A label ticks this way only once
// its glyphs, laid side by side, gave exactly the pixels the font renderer made for it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SpriteRuns.h"
#include "engine/ui/DrawList.h"

namespace Engine::Sdl {

class TextCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t key = 0;  // for Tinted()
    };

    // A label's pixels with a tint baked in (ARGB8888, straight alpha) and their visible runs.
    struct TintedPixels {
        const std::uint32_t* pixels = nullptr;
        int pitch = 0;  // bytes a row
        const SpriteRuns* runs = nullptr;
        explicit operator bool() const { return pixels != nullptr; }
    };

    enum class Tinting {
        AtDrawTime,  // only textures, tinted by SDL when drawn
        Baked,       // also keeps each label's coverage, so that Tinted() can bake a tint
    };

    // `fontPath` is the TrueType font; an empty or unreadable path draws no text (logged once).
    TextCache(SDL_Renderer* renderer, std::filesystem::path fontPath, std::size_t budgetBytes,
              Tinting tinting = Tinting::AtDrawTime);

    void BeginFrame();
    // The texture of `run`, rendered now when its key is new. Empty for empty text.
    Texture Acquire(const UI::TextRun& run);
    // The pixels of the label Acquire() returned as `texture`, tinted with `tint`
    // (0xRRGGBBAA). Empty with Tinting::AtDrawTime, while a tint other than the one baked has
    // not held since the previous frame, or when the tinted pixels would not fit the budget;
    // then draw the texture.
    TintedPixels Tinted(const Texture& texture, std::uint32_t tint);
    void Clear();

    bool HasFont() const { return !_fontPath.empty(); }
    std::size_t BytesInUse() const { return _bytes; }
    std::size_t Count() const { return _entries.size(); }
    // Labels rendered since creation; steady frames add none.
    std::uint64_t Renders() const { return _renders; }
    // Tints baked into label pixels since creation; steady frames add none.
    std::uint64_t Bakes() const { return _bakes; }
    // Ticking labels whose digits were redrawn into their texture since creation.
    std::uint64_t Redraws() const { return _redraws; }

    // The first font that exists: next to the assets, then the system's DejaVu Sans.
    static std::filesystem::path FindFont(const std::filesystem::path& assetsDir);

private:
    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrameUsed = 0;
        // Tinting::Baked: the rendered alpha of each pixel (the glyphs are white), and the
        // pixels with `bakedTint` in them once a tint has held.
        std::vector<std::uint8_t> coverage;
        std::vector<std::uint32_t> tinted;
        SpriteRuns runs;
        std::uint32_t bakedTint = 0;
        std::uint32_t seenTint = 0;  // the tint asked for last, and in which frame
        std::uint64_t seenTintFrame = 0;
    };

    // One glyph's coverage as the font renders it alone, and where it sits from the pen.
    struct Glyph {
        std::vector<std::uint8_t> coverage;
        int width = 0, height = 0;
        int offset = 0;  // from the pen to the glyph picture's left edge
        int advance = 0;
        bool rendered = false;
    };
    // The glyphs of one pixel size, by character (ASCII only).
    using GlyphStrip = std::array<Glyph, 128>;
    // A ticking label's texture: its text, its entry's key and where each character's pen is.
    struct TickingLabel {
        std::uint64_t key = 0;
        int pixelSize = 0;
        std::string text;
        std::vector<int> pens;
        std::vector<std::uint32_t> pixels;  // the texture's pixels, reused at every tick
    };

    TTF_Font* FontFor(int pixelSize);
    const Glyph* GlyphOf(int pixelSize, TTF_Font* font, char c);
    // Lays `text`'s glyphs out at `pens` into `pixels` (white, alpha the coverage).
    bool Compose(int pixelSize, TTF_Font* font, const std::string& text,
                 const std::vector<int>& pens, int width, int height,
                 std::vector<std::uint32_t>& pixels);
    // Makes the label just rendered as `key` a ticking one when its glyphs compose exactly.
    void StartTicking(const UI::TextRun& run, std::uint64_t key, SDL_Surface* rendered,
                      TTF_Font* font, int pixelSize);
    // Draws `run`'s new digits into its ticking label's texture, now known as `key`.
    bool Tick(const UI::TextRun& run, std::uint64_t key);
    // The alpha of every pixel of `surface`; false when its pixels cannot be read.
    static bool AlphaOf(SDL_Surface* surface, std::vector<std::uint8_t>& out, int& width,
                        int& height);
    // Keeps the alpha of the rendered label `surface` in `entry.coverage`.
    static void KeepCoverage(SDL_Surface* surface, Entry& entry);
    static void Bake(Entry& entry, std::uint32_t tint);
    void Trim();

    SDL_Renderer* _renderer;
    std::filesystem::path _fontPath;
    std::size_t _budget;
    std::unordered_map<int, FontPtr> _fonts;  // by pixel size
    std::unordered_map<std::uint64_t, Entry> _entries;
    std::size_t _bytes = 0;
    std::uint64_t _tick = 0;
    std::uint64_t _frame = 1;
    std::uint64_t _renders = 0;
    std::uint64_t _bakes = 0;
    std::uint64_t _redraws = 0;
    Tinting _tinting;
    std::unordered_map<int, std::unique_ptr<GlyphStrip>> _strips;  // by pixel size
    std::unordered_map<std::uint64_t, TickingLabel> _ticking;      // by the label's id
};

// A key for a run whose producer left the cache key unset.
std::uint64_t TextRunKey(const UI::TextRun& run);

}  // namespace Engine::Sdl
