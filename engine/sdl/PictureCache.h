#pragma once

// The decoded level pictures and sprites, as textures, least recently used first out once the
// byte budget is spent. Internal to the backend.
//
// A picture handle only knows its file and size; its pixels are decoded here on first draw,
// or earlier on the worker thread when the game asks for a prefetch. Textures drawn in the
// current frame are never evicted, so a frame that needs more than the budget still draws
// everything and the cache shrinks back on the next frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/PictureMissPolicy.h"
#include "engine/sdl/SdlHandles.h"

namespace Engine::Sdl {

class PictureCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool hasAlpha = false;
    };

    // `opaqueFormat`, when not 0, is the pixel format opaque pictures are uploaded in: the
    // format of a software renderer's output (see Renderer), so that SDL stretches them straight
    // into it rather than through scratch surfaces it makes and frees on every draw.
    PictureCache(SDL_Renderer* renderer, std::size_t budgetBytes, PictureMissPolicy policy,
                 std::uint32_t opaqueFormat = 0);

    // Starts a frame: finished background decodes become textures, then the cache is trimmed
    // to the budget (sparing what the previous frame drew).
    void BeginFrame();
    // The texture for `picture`, or an empty Texture when it is not available yet (being
    // decoded) or cannot be decoded (logged once). Marks it as used in this frame.
    Texture Acquire(const Picture& picture);
    // Starts decoding `picture` on the worker unless it is cached or already on its way.
    void Prefetch(const Picture& picture);
    // Drops every texture and forgets failures (e.g. after the renderer was reset).
    void Clear();

    void SetBudget(std::size_t bytes);
    std::size_t Budget() const { return _budget; }
    std::size_t BytesInUse() const { return _bytes; }
    std::size_t TextureCount() const;
    bool Contains(const Picture& picture) const;

    // Counters since creation.
    std::uint64_t Uploads() const { return _uploads; }
    std::uint64_t Evictions() const { return _evictions; }
    std::uint64_t Misses() const { return _misses; }

    // Waits for the worker's queue to drain and collects the results. For tests.
    void WaitForDecodes();

private:
    enum class State { Decoding, Ready, Failed };

    struct Entry {
        State state = State::Decoding;
        TexturePtr texture;
        int width = 0, height = 0;
        bool hasAlpha = false;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;  // a tick, for least-recently-used order
        std::uint64_t lastFrameUsed = 0;
    };

    void Upload(PictureDecoder::Decoded& decoded);
    SDL_Texture* CreateTexture(SDL_Surface* surface, bool hasAlpha) const;
    void Trim(std::uint64_t spareFrame);

    SDL_Renderer* _renderer;
    std::size_t _budget;
    PictureMissPolicy _policy;
    std::uint32_t _opaqueFormat = 0;
    PictureDecoder _decoder;
    std::unordered_map<std::string, Entry> _entries;  // by file path
    std::vector<PictureDecoder::Decoded> _finished;   // reused between frames
    std::size_t _bytes = 0;
    std::uint64_t _tick = 0;
    std::uint64_t _frame = 1;
    std::uint64_t _uploads = 0;
    std::uint64_t _evictions = 0;
    std::uint64_t _misses = 0;
};

}  // namespace Engine::Sdl
