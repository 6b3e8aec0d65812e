#include "engine/sdl/PictureCache.h"

#include "engine/core/Log.h"

namespace Engine::Sdl {

PictureCache::PictureCache(SDL_Renderer* renderer, std::size_t budgetBytes,
                           PictureMissPolicy policy, std::uint32_t opaqueFormat)
    : _renderer(renderer), _budget(budgetBytes), _policy(policy), _opaqueFormat(opaqueFormat) {}

SDL_Texture* PictureCache::CreateTexture(SDL_Surface* surface, bool hasAlpha) const {
    // Decoded pictures are ARGB8888. An opaque one becomes an RGB888 texture from the same
    // bytes (the two share their layout; the alpha byte is ignored) when the output is RGB888:
    // SDL's software renderer then scales it into the output directly, where a format that
    // differs from the output's costs it two scratch surfaces (four allocations) and a pass
    // over every pixel, on every draw.
    if (!hasAlpha && _opaqueFormat == SDL_PIXELFORMAT_RGB888 &&
        surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
        if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) == 0) {
            return texture;
        }
        if (texture) SDL_DestroyTexture(texture);
    }
    return SDL_CreateTextureFromSurface(_renderer, surface);
}

void PictureCache::BeginFrame() {
    ++_frame;
    _decoder.TakeFinished(_finished);
    for (PictureDecoder::Decoded& decoded : _finished) Upload(decoded);
    _finished.clear();
    Trim(_frame - 1);
}

PictureCache::Texture PictureCache::Acquire(const Picture& picture) {
    const std::string& key = picture.Path().native();
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        ++_misses;
        if (_policy == PictureMissPolicy::DecodeNow) {
            it = _entries.try_emplace(key).first;
            PictureDecoder::Decoded decoded = PictureDecoder::DecodeNow(key, picture.Path());
            Upload(decoded);
            // In use from now on, so that making room for it cannot evict it.
            it->second.lastFrameUsed = _frame;
            Trim(_frame);
        } else {
            Prefetch(picture);
            return {};
        }
    }
    Entry& entry = it->second;
    if (entry.state != State::Ready) return {};
    entry.lastUse = ++_tick;
    entry.lastFrameUsed = _frame;
    return {entry.texture.get(), entry.width, entry.height, entry.hasAlpha};
}

void PictureCache::Prefetch(const Picture& picture) {
    const std::string& key = picture.Path().native();
    auto [it, inserted] = _entries.try_emplace(key);
    if (!inserted) return;
    it->second.state = State::Decoding;
    _decoder.Request(key, picture.Path());
}

void PictureCache::Upload(PictureDecoder::Decoded& decoded) {
    auto it = _entries.find(decoded.key);
    // Cleared or already decoded on the spot while the worker was busy with it.
    if (it == _entries.end() || it->second.state == State::Ready) return;
    Entry& entry = it->second;
    if (!decoded.surface) {
        entry.state = State::Failed;
        Log::Error("Picture '{}' could not be decoded: {}", decoded.key, decoded.error);
        return;
    }
    SDL_Surface* surface = decoded.surface.get();
    TexturePtr texture(CreateTexture(surface, decoded.hasAlpha));
    if (!texture) {
        entry.state = State::Failed;
        Log::Error("Picture '{}' could not become a texture: {}", decoded.key, SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    entry.state = State::Ready;
    entry.texture = std::move(texture);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.hasAlpha = decoded.hasAlpha;
    entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    entry.lastUse = ++_tick;
    _bytes += entry.bytes;
    ++_uploads;
    decoded.surface.reset();
}

void PictureCache::Trim(std::uint64_t spareFrame) {
    while (_bytes > _budget) {
        auto victim = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            const Entry& e = it->second;
            if (e.state != State::Ready || e.lastFrameUsed >= spareFrame) continue;
            if (victim == _entries.end() || e.lastUse < victim->second.lastUse) victim = it;
        }
        if (victim == _entries.end()) return;  // everything left is in use right now
        _bytes -= victim->second.bytes;
        _entries.erase(victim);
        ++_evictions;
    }
}

void PictureCache::Clear() {
    _decoder.WaitIdle();
    _decoder.TakeFinished(_finished);
    _finished.clear();
    _entries.clear();
    _bytes = 0;
}

void PictureCache::SetBudget(std::size_t bytes) {
    _budget = bytes;
    Trim(_frame);
}

std::size_t PictureCache::TextureCount() const {
    std::size_t count = 0;
    for (const auto& [key, entry] : _entries) count += entry.state == State::Ready ? 1 : 0;
    return count;
}

bool PictureCache::Contains(const Picture& picture) const {
    auto it = _entries.find(picture.Path().native());
    return it != _entries.end() && it->second.state == State::Ready;
}

void PictureCache::WaitForDecodes() {
    _decoder.WaitIdle();
    _decoder.TakeFinished(_finished);
    for (PictureDecoder::Decoded& decoded : _finished) Upload(decoded);
    _finished.clear();
    Trim(_frame);
}

}  // namespace Engine::Sdl
