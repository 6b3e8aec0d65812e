#pragma once

// Sprites already stretched (and nine-sliced) to the size they are drawn at. Internal to the
// backend, used with the software renderer only: there, a translucent picture drawn at another
// size than its own takes a slow path through a scratch surface on every draw, while one drawn
// at its own size is a plain blend. A sprite is stretched once per size and reused while it is
// drawn; entries unused for a frame go once the byte budget is spent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/sdl/SdlHandles.h"

namespace Engine::Sdl {

class SpriteCache {
public:
    struct Key {
        const std::string* path;  // the picture's file: the same file always has the same pixels
        int width, height;        // the drawn size in whole pixels
        float sourceBorder[4];    // nine-slice borders in source pixels (left, bottom, right, top)
        float border[4];          // the same borders in screen pixels
    };

    SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes);

    void BeginFrame();
    // The stretched sprite for `key`, made now from `source` when missing; null when the
    // renderer cannot make target textures.
    SDL_Texture* Acquire(const Key& key, SDL_Texture* source, int sourceWidth, int sourceHeight);

    std::size_t BytesInUse() const { return _bytes; }
    std::uint64_t Renders() const { return _renders; }

private:
    struct Entry {
        std::string path;
        int width = 0, height = 0;
        float sourceBorder[4] = {0, 0, 0, 0};
        float border[4] = {0, 0, 0, 0};
        TexturePtr texture;
        std::uint64_t lastFrameUsed = 0;
    };

    static std::uint64_t Hash(const Key& key);
    void Trim();

    SDL_Renderer* _renderer;
    std::size_t _budget;
    std::unordered_multimap<std::uint64_t, Entry> _entries;
    std::size_t _bytes = 0;
    std::uint64_t _frame = 1;
    std::uint64_t _renders = 0;
    bool _unsupported = false;
};

// Draws `source` stretched into `dst`, nine-sliced when a border is set (borders already in
// screen pixels: source border times its scale, shrunk to fit).
void DrawSliced(SDL_Renderer* renderer, SDL_Texture* source, int sourceWidth, int sourceHeight,
                const float border[4], const float sourceBorder[4], const SDL_FRect& dst);

}  // namespace Engine::Sdl
