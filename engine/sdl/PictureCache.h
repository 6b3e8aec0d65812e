#pragma once

// The decoded level pictures and sprites, as textures, least recently used first out once the
// byte budget is spent. Internal to the backend.
//
// A picture handle only knows its file and size; its pixels are decoded here on first draw,
// or earlier on the worker thread when the game asks for a prefetch. A prefetched picture
// reaches its texture in bands of rows, at most the upload budget a frame, so that a level's
// two large pictures never land in one frame; until its last band it is not drawn. Textures
// drawn in the current frame are never evicted, so a frame that needs more than the budget
// still draws everything and the cache shrinks back on the next frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
        // A picture of one colour (ARGB8888), which the renderer draws as a solid fill.
        std::optional<std::uint32_t> solid;
    };

    // `opaqueFormat`, when not 0, is the pixel format opaque pictures are uploaded in: the
    // format of a software renderer's output (see Renderer), so that SDL stretches them straight
    // into it rather than through scratch surfaces it makes and frees on every draw.
    // `decoder`: where pictures are decoded (default: a worker thread).
    PictureCache(SDL_Renderer* renderer, std::size_t budgetBytes, PictureMissPolicy policy,
                 std::uint32_t opaqueFormat = 0, std::unique_ptr<DecodeWorker> decoder = nullptr);

    // Bytes of decoded pixels a frame copies into textures by default: a band of about a
    // third of a 1928 x 1066 level picture. Measured with the software renderer at 1080 x
    // 1920, a band this size takes about 1 ms, where a whole pair took 6 to 9 ms in one frame.
    static constexpr std::size_t DefaultUploadBudgetBytes = std::size_t{3} << 20;

    // Starts a frame: finished background decodes get their textures, up to the upload budget
    // of their rows go in, then the cache is trimmed to the byte budget (sparing what the
    // previous frame drew).
    void BeginFrame();
    // The texture for `picture`, or an empty Texture when it is not available yet (being
    // decoded) or cannot be decoded (logged once). Marks it as used in this frame.
    Texture Acquire(const Picture& picture);
    // Starts decoding `picture` on the worker unless it is cached or already on its way.
    void Prefetch(const Picture& picture);
    // For a screen being prepared: Acquire, except that nothing is decoded on the calling
    // thread. A missing picture is prefetched; with DecodeNow, one of at most
    // `PrepareNowPixels` (interface art) is waited for and uploaded whole, a larger one (a
    // level picture) only prefetched.
    static constexpr long long PrepareNowPixels = 1 << 20;
    Texture Prepare(const Picture& picture);
    // Drops every texture and forgets failures (e.g. after the renderer was reset).
    void Clear();

    void SetBudget(std::size_t bytes);
    // Bytes of pixels a frame uploads from background decodes; 0 uploads each one whole.
    void SetUploadBudget(std::size_t bytesPerFrame) { _uploadBudget = bytesPerFrame; }
    std::size_t UploadBudget() const { return _uploadBudget; }
    std::size_t Budget() const { return _budget; }
    std::size_t BytesInUse() const { return _bytes; }
    std::size_t TextureCount() const;
    bool Contains(const Picture& picture) const;
    // Whether `picture` is in its texture, for a screen that waits for its pictures. With
    // DecodeNow (headless runs, where every frame must show what it should and time does not
    // wait for the worker) a decode still on the worker is waited for; its rows then go in
    // over the coming frames as usual, so the frames before the screen shows stay the same
    // from run to run.
    bool IsReady(const Picture& picture);
    // Why `picture` cannot be shown (its file could not be read or decoded, or its texture
    // made), once the cache has tried; nothing while it is fine or not tried yet.
    std::optional<std::string> Fault(const Picture& picture) const;

    // Counters since creation: pictures that became textures, and the bytes copied in by the
    // busiest frame.
    std::uint64_t Uploads() const { return _uploads; }
    std::size_t LargestFrameUpload() const { return _largestFrameUpload; }
    std::uint64_t Evictions() const { return _evictions; }
    std::uint64_t Misses() const { return _misses; }
    // Decodes moved ahead in the worker's queue because their picture was wanted on screen.
    std::uint64_t Promotions() const { return _promotions; }

    // Waits for the worker's queue to drain and collects the results. For tests.
    void WaitForDecodes();

private:
    enum class State { Decoding, Uploading, Ready, Failed };

    struct Entry {
        State state = State::Decoding;
        TexturePtr texture;
        int width = 0, height = 0;
        bool hasAlpha = false;
        std::optional<std::uint32_t> solid;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;  // a tick, for least-recently-used order
        std::uint64_t lastFrameUsed = 0;
        SurfacePtr pixels;  // Uploading: the decoded picture, and the rows already in
        int rowsUploaded = 0;
        bool promoted = false;  // Decoding: moved ahead in the worker's queue
        std::string fault;      // Failed: why
    };

    // The entry can never be shown: says why, once, in the log and to Fault().
    void Fail(const std::string& key, Entry& entry, std::string why);

    // A picture still queued on the worker is wanted now: it goes ahead of the others.
    void Promote(const std::string& key, Entry& entry);

    // A finished decode becomes a texture: whole, or (Staged) empty, to be filled by
    // UploadRows over the coming frames.
    enum class UploadMode { Whole, Staged };
    void Upload(PictureDecoder::Decoded& decoded, UploadMode mode);
    // Copies up to `budget` bytes of the entry's next rows into its texture; the bytes copied.
    std::size_t UploadRows(Entry& entry, std::size_t budget);
    void FinishUpload(Entry& entry);
    // A texture for `surface`: with its pixels, or (withPixels false) empty, to be filled.
    SDL_Texture* CreateTexture(SDL_Surface* surface, bool hasAlpha, bool withPixels) const;
    void Trim(std::uint64_t spareFrame);

    SDL_Renderer* _renderer;
    std::size_t _budget;
    PictureMissPolicy _policy;
    std::uint32_t _opaqueFormat = 0;
    bool _software = false;  // the renderer draws in software
    std::unique_ptr<DecodeWorker> _decoder;
    std::unordered_map<std::string, Entry> _entries;  // by file path
    std::vector<PictureDecoder::Decoded> _finished;   // reused between frames
    std::vector<std::string> _uploading;              // keys being uploaded, oldest first
    std::size_t _uploadBudget = DefaultUploadBudgetBytes;
    std::size_t _largestFrameUpload = 0;
    std::size_t _bytes = 0;
    std::uint64_t _tick = 0;
    std::uint64_t _frame = 1;
    std::uint64_t _uploads = 0;
    std::uint64_t _evictions = 0;
    std::uint64_t _misses = 0;
    std::uint64_t _promotions = 0;
};

}  // namespace Engine::Sdl
