#pragma once

// Sprites already stretched, nine-sliced and tinted the way they are drawn. Internal to the
// backend, used with the software renderer only. There, a translucent picture drawn at another
// size than its own, or with a colour or alpha tint, takes SDL's general blitter (about 70
// instructions a pixel, and a scratch surface per draw when stretched), while an untinted one
// drawn at its own size is a plain alpha blend at a fraction of that.
//
// So a sprite is composed once per (picture, drawn size, borders, tint) and reused while it is
// drawn. A picture that is a streaming texture (every picture under the software renderer) is
// composed by our own stretch straight into the sprite's pixels, with SDL's samples and
// rounding (Stretch.h); any other source goes through SDL's target textures.
//
// A sprite is composed only once it has been asked for two frames running: a fade changes the
// alpha every frame and a pulse or a window scaling in changes the size, and composing each
// step would cost more than the draws it saves. Until then the caller draws a sprite of the
// same picture at another size scaled (Resizable: a pop-up prepared at rest scales in from
// its final sprite), or the untinted stretched sprite tinted at draw time, or the picture
// itself. A screen prepared ahead (Prepare) has its sprites composed at once.
//
// Each sprite also keeps its rows as runs of visible pixels, so that the renderer can skip the
// empty ones, copy the solid ones and blend only the rest, straight into its target surface.
//
// The byte budget is a hard bound: entries unused in the current and the previous frame go first
// (least recently used first), and when that is not enough the sprite is not cached and the
// caller draws it directly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SpriteRuns.h"
#include "engine/sdl/Stretch.h"

namespace Engine::Sdl {

class SpriteCache {
public:
    // A tint as 0xRRGGBBAA; white and opaque leaves the pixels as they are.
    static constexpr std::uint32_t Untinted = 0xffffffffu;

    struct Key {
        const std::string* path;  // the picture's file: the same file always has the same pixels
        int width, height;        // the drawn size in whole pixels
        float sourceBorder[4];    // nine-slice borders in source pixels (left, bottom, right, top)
        float border[4];          // the same borders in screen pixels
        std::uint32_t tint;       // baked into the pixels; Untinted for none
    };

    // A composed sprite: a streaming texture (its pixels can be locked) and its visible runs.
    struct Sprite {
        SDL_Texture* texture = nullptr;
        const SpriteRuns* runs = nullptr;
        explicit operator bool() const { return texture != nullptr; }
    };

    SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes);

    void BeginFrame();
    // The composed sprite for `key`, made now from `source` when missing. Null when it is not
    // cached: a size or tint first asked for in this frame, a sprite that does not fit
    // the budget, or a renderer that cannot make target textures. A returned texture is drawn
    // with no tint of its own when `key.tint` is set, and tinted at draw time when it is not.
    Sprite Acquire(const Key& key, SDL_Texture* source, int sourceWidth, int sourceHeight);
    // Acquire for a screen being prepared: composed even when first asked for now.
    Sprite Prepare(const Key& key, SDL_Texture* source, int sourceWidth, int sourceHeight);
    // The sprite for `key` when it is composed already; never composes one.
    Sprite Cached(const Key& key);
    // A sprite of the same picture and borders composed at another size, with `key`'s colour
    // baked opaque (the form a prepared screen holds), to be drawn scaled to `key`'s size and
    // faded by `key`'s alpha: each step of a window scaling in is drawn from its final-size
    // sprite. A sliced picture takes only a sprite whose borders scale with its size. The
    // nearest size wins; none is composed.
    Sprite Resizable(const Key& key);

    std::size_t BytesInUse() const { return _bytes; }
    std::size_t Count() const { return _entries.size(); }
    // Sprites composed since creation; steady frames add none.
    std::uint64_t Renders() const { return _renders; }
    std::uint64_t Evictions() const { return _evictions; }

private:
    struct Entry {
        std::string path;
        int width = 0, height = 0;
        float sourceBorder[4] = {0, 0, 0, 0};
        float border[4] = {0, 0, 0, 0};
        std::uint32_t tint = Untinted;
        TexturePtr texture;
        SpriteRuns runs;
        std::uint64_t lastFrameUsed = 0;
    };

    // How many new sizes and tints a frame remembers while waiting to see them again.
    static constexpr std::size_t MaxPendingTints = 64;

    Sprite Find(const Key& key, SDL_Texture* source, int sourceWidth, int sourceHeight,
                bool steadyOnly);
    // The entry for `key` (whose hash is `hash`), marked as used in this frame; none when missing.
    Sprite Lookup(const Key& key, std::uint64_t hash);
    static std::uint64_t Hash(const Key& key);
    static bool Matches(const Entry& entry, const Key& key);
    // Evicts entries unused this frame and the last, oldest first, until `incoming` more bytes
    // fit the budget. False when they still do not fit.
    bool MakeRoom(std::size_t incoming);
    // True when a tinted key was also asked for, and not cached, in the previous frame.
    bool SeenLastFrame(std::uint64_t hash);
    // Draws `key` into a new streaming texture and finds its runs; false when SDL cannot.
    bool Compose(const Key& key, SDL_Texture* source, int sourceWidth, int sourceHeight,
                 Entry& entry);
    // The same done by our own stretch, straight into the sprite's pixels, when the source is a
    // streaming texture whose pixels can be read in place; false leaves it to SDL.
    bool ComposeInPlace(const Key& key, SDL_Texture* source, int sourceWidth, int sourceHeight,
                        Entry& entry);

    SDL_Renderer* _renderer;
    std::size_t _budget;
    std::unordered_multimap<std::uint64_t, Entry> _entries;
    std::vector<std::uint64_t> _pendingNow;   // tinted keys missed this frame, by hash
    std::vector<std::uint64_t> _pendingLast;  // ... and in the previous frame
    std::size_t _bytes = 0;
    std::uint64_t _frame = 1;
    std::uint64_t _renders = 0;
    std::uint64_t _evictions = 0;
    bool _unsupported = false;
    Stretcher _stretcher;
};

// Draws `source` stretched into `dst`, nine-sliced when a border is set (borders already in
// screen pixels: source border times its scale, shrunk to fit).
void DrawSliced(SDL_Renderer* renderer, SDL_Texture* source, int sourceWidth, int sourceHeight,
                const float border[4], const float sourceBorder[4], const SDL_FRect& dst);

}  // namespace Engine::Sdl
