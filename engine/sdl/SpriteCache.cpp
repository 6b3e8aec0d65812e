#include "engine/sdl/SpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Log.h"
#include "engine/sdl/Stretch.h"

namespace Engine::Sdl {

namespace {

// The parts a nine-sliced draw of `dst` copies: source rects and where they land.
struct Slices {
    SDL_Rect src[9];
    SDL_FRect dst[9];
    int count = 0;
};

Slices SliceParts(int sourceWidth, int sourceHeight, const float border[4],
                  const float sourceBorder[4], const SDL_FRect& dst) {
    // Nine slices: the corners keep their size, the edges stretch one way, the centre both.
    // Order of the borders: left, bottom, right, top; SDL's y runs down, so the top comes first.
    const float w = static_cast<float>(sourceWidth), h = static_cast<float>(sourceHeight);
    const float srcX[4] = {0, sourceBorder[0], w - sourceBorder[2], w};
    const float srcY[4] = {0, sourceBorder[3], h - sourceBorder[1], h};
    // The slices meet on whole pixels: SDL truncates each part's position and size apart, so
    // parts placed at fractions (a pop-up scaling in) would leave hairline seams between them.
    const float dstX[4] = {std::round(dst.x), std::round(dst.x + border[0]),
                           std::round(dst.x + dst.w - border[2]), std::round(dst.x + dst.w)};
    const float dstY[4] = {std::round(dst.y), std::round(dst.y + border[3]),
                           std::round(dst.y + dst.h - border[1]), std::round(dst.y + dst.h)};
    Slices slices;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{static_cast<int>(std::lround(srcX[col])),
                               static_cast<int>(std::lround(srcY[row])),
                               static_cast<int>(std::lround(srcX[col + 1] - srcX[col])),
                               static_cast<int>(std::lround(srcY[row + 1] - srcY[row]))};
            const SDL_FRect part{dstX[col], dstY[row], dstX[col + 1] - dstX[col],
                                 dstY[row + 1] - dstY[row]};
            if (src.w <= 0 || src.h <= 0 || part.w <= 0 || part.h <= 0) continue;
            slices.src[slices.count] = src;
            slices.dst[slices.count] = part;
            ++slices.count;
        }
    }
    return slices;
}

bool Sliced(const float border[4]) {
    return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
}

}  // namespace

void DrawSliced(SDL_Renderer* renderer, SDL_Texture* source, int sourceWidth, int sourceHeight,
                const float border[4], const float sourceBorder[4], const SDL_FRect& dst) {
    if (!Sliced(border)) {
        SDL_RenderCopyF(renderer, source, nullptr, &dst);
        return;
    }
    const Slices slices = SliceParts(sourceWidth, sourceHeight, border, sourceBorder, dst);
    for (int i = 0; i < slices.count; ++i) {
        SDL_RenderCopyF(renderer, source, &slices.src[i], &slices.dst[i]);
    }
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : _renderer(renderer), _budget(budgetBytes) {
    _pendingNow.reserve(MaxPendingTints);
    _pendingLast.reserve(MaxPendingTints);
}

// Borders enter in steps of 1/64 pixel, so 2.0 and 2.001 both become 128. Different keys can
// therefore share a hash, which is why the entries form a multimap and Find checks each candidate
// with Matches.
std::uint64_t SpriteCache::Hash(const Key& key) {
    std::uint64_t h = std::hash<std::string>{}(*key.path);
    auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<std::uint64_t>(key.width));
    mix(static_cast<std::uint64_t>(key.height));
    for (float b : key.border) mix(static_cast<std::uint64_t>(std::lround(b * 64)));
    for (float b : key.sourceBorder) mix(static_cast<std::uint64_t>(std::lround(b * 64)));
    mix(key.tint);
    return h;
}

// Compares borders bit for bit, finer than the hash does. A field added to Key has to be compared
// here too, or one key would be given another's sprite.
bool SpriteCache::Matches(const Entry& e, const Key& key) {
    return e.width == key.width && e.height == key.height && e.tint == key.tint &&
           e.path == *key.path && std::memcmp(e.border, key.border, sizeof e.border) == 0 &&
           std::memcmp(e.sourceBorder, key.sourceBorder, sizeof e.sourceBorder) == 0;
}

void SpriteCache::BeginFrame() {
    ++_frame;
    // Swapping before clearing turns the keys just recorded into last frame's list and reuses the
    // older list's storage.
    std::swap(_pendingLast, _pendingNow);
    _pendingNow.clear();
}

// A key missed in frame 5 lands in _pendingNow, BeginFrame moves it to _pendingLast, and the
// request in frame 6 finds it there. Only hashes are compared, so a collision at worst composes a
// sprite a frame early. Once the list is full, further new keys go unrecorded and have to wait for
// a later frame.
bool SpriteCache::SeenLastFrame(std::uint64_t hash) {
    if (std::find(_pendingLast.begin(), _pendingLast.end(), hash) != _pendingLast.end()) {
        return true;
    }
    if (_pendingNow.size() < MaxPendingTints &&
        std::find(_pendingNow.begin(), _pendingNow.end(), hash) == _pendingNow.end()) {
        _pendingNow.push_back(hash);
    }
    return false;
}

bool SpriteCache::MakeRoom(std::size_t incoming) {
    // A sprite bigger than the whole budget is refused before anything is evicted for it.
    if (incoming > _budget) return false;
    while (_bytes + incoming > _budget) {
        // Only entries unused this frame and the last may go: the others are on screen now and
        // evicting them would make every frame compose them again.
        auto oldest = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            // In frame 10 an entry last used in frame 8 may go, since 8 + 1 < 10, while one from
            // frame 9 stays. This also keeps sprites already handed out in the current frame
            // valid.
            if (it->second.lastFrameUsed + 1 < _frame &&
                (oldest == _entries.end() ||
                 it->second.lastFrameUsed < oldest->second.lastFrameUsed)) {
                oldest = it;
            }
        }
        if (oldest == _entries.end()) return false;
        // Has to be the same width * height * 4 that Find added, or _bytes would drift from the
        // real total.
        _bytes -= static_cast<std::size_t>(oldest->second.width) *
                  static_cast<std::size_t>(oldest->second.height) * 4;
        _entries.erase(oldest);
        ++_evictions;
    }
    return true;
}

SpriteCache::Sprite SpriteCache::Acquire(const Key& key, SDL_Texture* source, int sourceWidth,
                                         int sourceHeight) {
    return Find(key, source, sourceWidth, sourceHeight, true);
}

SpriteCache::Sprite SpriteCache::Prepare(const Key& key, SDL_Texture* source, int sourceWidth,
                                         int sourceHeight) {
    return Find(key, source, sourceWidth, sourceHeight, false);
}

SpriteCache::Sprite SpriteCache::Cached(const Key& key) {
    if (_unsupported || key.width <= 0 || key.height <= 0) return {};
    return Lookup(key, Hash(key));
}

SpriteCache::Sprite SpriteCache::Resizable(const Key& key) {
    if (_unsupported || key.width <= 0 || key.height <= 0) return {};
    const std::uint32_t tint = key.tint | 0xffu;
    Entry* best = nullptr;
    int bestDistance = 0;
    for (auto& [hash, entry] : _entries) {
        if (entry.tint != tint || entry.path != *key.path ||
            std::memcmp(entry.sourceBorder, key.sourceBorder, sizeof entry.sourceBorder) != 0) {
            continue;
        }
        // Scaled whole, the sprite's borders scale with it: they must land where key's are,
        // to a pixel. Left and right go with the width, bottom and top with the height.
        const float sx = static_cast<float>(key.width) / static_cast<float>(entry.width);
        const float sy = static_cast<float>(key.height) / static_cast<float>(entry.height);
        bool fits = true;
        for (int i = 0; i < 4 && fits; ++i) {
            fits = std::abs(entry.border[i] * (i % 2 == 0 ? sx : sy) - key.border[i]) <= 1.0f;
        }
        if (!fits) continue;
        // The nearest size, and of two as near, the larger: it loses detail rather than
        // inventing it.
        const int distance =
            std::abs(entry.width - key.width) + std::abs(entry.height - key.height);
        if (!best || distance < bestDistance ||
            (distance == bestDistance && entry.width > best->width)) {
            best = &entry;
            bestDistance = distance;
        }
    }
    if (!best) return {};
    best->lastFrameUsed = _frame;
    return {best->texture.get(), &best->runs};
}

SpriteCache::Sprite SpriteCache::Lookup(const Key& key, std::uint64_t hash) {
    auto [first, last] = _entries.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (Matches(it->second, key)) {
            it->second.lastFrameUsed = _frame;
            return {it->second.texture.get(), &it->second.runs};
        }
    }
    return {};
}

SpriteCache::Sprite SpriteCache::Find(const Key& key, SDL_Texture* source, int sourceWidth,
                                      int sourceHeight, bool steadyOnly) {
    if (_unsupported || key.width <= 0 || key.height <= 0) return {};
    const std::uint64_t hash = Hash(key);
    if (const Sprite found = Lookup(key, hash)) return found;
    // A size or tint first asked for now may be one step of an animation (a pulse, a window
    // scaling in, a fade): composing every step would cost more than the draws it saves.
    if (steadyOnly && !SeenLastFrame(hash)) return {};
    const std::size_t bytes =
        static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    if (!MakeRoom(bytes)) return {};

    Entry entry;
    if (!Compose(key, source, sourceWidth, sourceHeight, entry)) {
        _unsupported = true;
        Log::Warning("No stretched-sprite cache ({}); sprites are stretched on every draw",
                     SDL_GetError());
        return {};
    }
    entry.path = *key.path;
    entry.width = key.width;
    entry.height = key.height;
    std::memcpy(entry.sourceBorder, key.sourceBorder, sizeof entry.sourceBorder);
    std::memcpy(entry.border, key.border, sizeof entry.border);
    entry.tint = key.tint;
    entry.lastFrameUsed = _frame;
    _bytes += bytes;
    ++_renders;
    Entry& stored = _entries.emplace(hash, std::move(entry))->second;
    return {stored.texture.get(), &stored.runs};
}

bool SpriteCache::ComposeInPlace(const Key& key, SDL_Texture* source, int sourceWidth,
                                 int sourceHeight, Entry& entry) {
    // Only a streaming texture can be read where it lies; the others are composed by SDL.
    int access = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(source, &format, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888)) {
        return false;
    }
    TexturePtr texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, key.width, key.height));
    if (!texture) return false;
    void* from = nullptr;
    int fromPitch = 0;
    if (SDL_LockTexture(source, nullptr, &from, &fromPitch) != 0) return false;
    void* to = nullptr;
    int toPitch = 0;
    if (SDL_LockTexture(texture.get(), nullptr, &to, &toPitch) != 0) {
        SDL_UnlockTexture(source);
        return false;
    }
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(source, &mode);
    const Stretcher::Filter filter =
        mode == SDL_ScaleModeNearest ? Stretcher::Filter::Nearest : Stretcher::Filter::Linear;
    const auto* src = static_cast<const std::uint32_t*>(from);
    auto* dst = static_cast<std::uint32_t*>(to);
    // The new texture's pixels start clear; the parts cover all of it but what a border
    // squeezed to nothing leaves out, which stays clear as SDL's cleared target would.
    const SDL_FRect whole{0, 0, static_cast<float>(key.width), static_cast<float>(key.height)};
    Slices slices;
    if (Sliced(key.border)) {
        slices = SliceParts(sourceWidth, sourceHeight, key.border, key.sourceBorder, whole);
    } else {
        slices.src[0] = {0, 0, sourceWidth, sourceHeight};
        slices.dst[0] = whole;
        slices.count = 1;
    }
    for (int i = 0; i < slices.count; ++i) {
        const SDL_Rect& s = slices.src[i];
        const SDL_FRect& d = slices.dst[i];
        const int x0 = std::clamp(static_cast<int>(d.x), 0, key.width);
        const int y0 = std::clamp(static_cast<int>(d.y), 0, key.height);
        const int x1 = std::clamp(static_cast<int>(d.x + d.w), 0, key.width);
        const int y1 = std::clamp(static_cast<int>(d.y + d.h), 0, key.height);
        _stretcher.Stretch(src, fromPitch, {s.x, s.y, s.w, s.h}, dst, toPitch,
                           {x0, y0, x1 - x0, y1 - y0}, filter, key.tint,
                           format == SDL_PIXELFORMAT_RGB888);
    }
    entry.runs.Build(dst, key.width, key.height, toPitch);
    SDL_UnlockTexture(texture.get());
    SDL_UnlockTexture(source);
    const bool opaque = entry.runs.CopiedPixels() == static_cast<std::uint64_t>(key.width) *
                                                         static_cast<std::uint64_t>(key.height);
    SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    entry.texture = std::move(texture);
    return true;
}

bool SpriteCache::Compose(const Key& key, SDL_Texture* source, int sourceWidth, int sourceHeight,
                          Entry& entry) {
    if (ComposeInPlace(key, source, sourceWidth, sourceHeight, entry)) return true;
    // SDL composes into a target texture; the pixels then move to a streaming one, which the
    // renderer can read without a copy. The target lives only while the sprite is composed.
    TexturePtr scratch(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, key.width, key.height));
    TexturePtr texture(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, key.width, key.height));
    if (!scratch || !texture) return false;
    // Copy the pixels with the tint applied and alpha included, without blending: the sprite
    // then holds exactly what a tinted draw would blend onto the frame.
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, scratch.get());
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(_renderer);
    Uint8 r, g, b, a;
    SDL_BlendMode mode;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetTextureBlendMode(source, &mode);
    SDL_SetTextureColorMod(source, static_cast<Uint8>(key.tint >> 24),
                           static_cast<Uint8>(key.tint >> 16), static_cast<Uint8>(key.tint >> 8));
    SDL_SetTextureAlphaMod(source, static_cast<Uint8>(key.tint));
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    const SDL_FRect whole{0, 0, static_cast<float>(key.width), static_cast<float>(key.height)};
    DrawSliced(_renderer, source, sourceWidth, sourceHeight, key.border, key.sourceBorder, whole);
    void* pixels = nullptr;
    int pitch = 0;
    bool read = SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) == 0;
    if (read) {
        read =
            SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
        if (read) {
            entry.runs.Build(static_cast<const std::uint32_t*>(pixels), key.width, key.height,
                             pitch);
        }
        SDL_UnlockTexture(texture.get());
    }
    SDL_SetRenderTarget(_renderer, previous);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // A sprite with no translucent pixel (opaque art stretched) is copied, not blended.
    const bool opaque =
        read && entry.runs.CopiedPixels() ==
                    static_cast<std::uint64_t>(key.width) * static_cast<std::uint64_t>(key.height);
    SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!read) return false;
    entry.texture = std::move(texture);
    return true;
}

}  // namespace Engine::Sdl
