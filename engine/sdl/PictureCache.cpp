#include "engine/sdl/PictureCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdl/Platform.h"

namespace Engine::Sdl {

PictureCache::PictureCache(SDL_Renderer* renderer, std::size_t budgetBytes,
                           PictureMissPolicy policy, std::uint32_t opaqueFormat,
                           std::unique_ptr<DecodeWorker> decoder)
    : _renderer(renderer),
      _budget(budgetBytes),
      _policy(policy),
      _opaqueFormat(opaqueFormat),
      _decoder(decoder ? std::move(decoder) : std::make_unique<PictureDecoder>()) {
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Texture* PictureCache::CreateTexture(SDL_Surface* surface, bool hasAlpha,
                                         bool withPixels) const {
    // Decoded pictures are ARGB8888. An opaque one becomes an RGB888 texture from the same
    // bytes (the two share their layout; the alpha byte is ignored) when the output is RGB888:
    // SDL's software renderer then scales it into the output directly, where a format that
    // differs from the output's costs it two scratch surfaces (four allocations) and a pass
    // over every pixel, on every draw.
    // An empty texture (filled by bands later) takes the same format the whole upload would.
    const bool asOutput = !hasAlpha && _opaqueFormat == SDL_PIXELFORMAT_RGB888 &&
                          surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    // Under the software renderer every picture is streaming: the sprite cache reads its
    // pixels where they lie (a software texture is a surface, locked without a copy) to
    // compose its stretched, sliced and tinted forms itself.
    const bool readable = _software;
    if (asOutput || !withPixels || readable) {
        SDL_Texture* texture = SDL_CreateTexture(
            _renderer, asOutput ? Uint32{SDL_PIXELFORMAT_RGB888} : surface->format->format,
            readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, surface->w,
            surface->h);
        if (texture && (!withPixels || SDL_UpdateTexture(texture, nullptr, surface->pixels,
                                                         surface->pitch) == 0)) {
            return texture;
        }
        if (texture) SDL_DestroyTexture(texture);
        if (!withPixels) return nullptr;
    }
    return SDL_CreateTextureFromSurface(_renderer, surface);
}

void PictureCache::BeginFrame() {
    ++_frame;
    _decoder->TakeFinished(_finished);
    for (PictureDecoder::Decoded& decoded : _finished) Upload(decoded, UploadMode::Staged);
    _finished.clear();
    std::size_t left = _uploadBudget > 0 ? _uploadBudget : SIZE_MAX;
    std::size_t uploaded = 0;
    while (!_uploading.empty() && left > 0) {
        auto it = _entries.find(_uploading.front());
        if (it != _entries.end() && it->second.state == State::Uploading) {
            const std::size_t copied = UploadRows(it->second, left);
            uploaded += copied;
            left -= std::min(left, copied);
            if (it->second.state == State::Uploading) break;  // the budget is spent
            if (it->second.state == State::Ready &&
                static_cast<long long>(it->second.width) * it->second.height > PrepareNowPixels) {
                Log::Info("Picture '{}' is in its texture", it->first);
            }
        }
        _uploading.erase(_uploading.begin());
    }
    _largestFrameUpload = std::max(_largestFrameUpload, uploaded);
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
            Upload(decoded, UploadMode::Whole);
            // In use from now on, so that making room for it cannot evict it.
            it->second.lastFrameUsed = _frame;
            Trim(_frame);
        } else {
            Prefetch(picture);
            return {};
        }
    }
    // A run that must show every picture on its first draw waits for one still on the worker
    // (asked for ahead of time), and does not wait for the bands. Otherwise one that is drawn
    // now goes before those asked for ahead of time.
    if (it->second.state == State::Decoding) {
        if (_policy == PictureMissPolicy::DecodeNow) {
            IsReady(picture);
        } else {
            Promote(it->first, it->second);
        }
    }
    Entry& entry = it->second;
    if (entry.state == State::Uploading && _policy == PictureMissPolicy::DecodeNow) {
        UploadRows(entry, SIZE_MAX);
    }
    if (entry.state != State::Ready) return {};
    entry.lastUse = ++_tick;
    entry.lastFrameUsed = _frame;
    return {entry.texture.get(), entry.width, entry.height, entry.hasAlpha, entry.solid};
}

PictureCache::Texture PictureCache::Prepare(const Picture& picture) {
    // Nothing is decoded here: a picture not asked for yet goes to the worker. A run that must
    // show every picture on its first draw (DecodeNow) waits for interface art to come back
    // and uploads it whole, so its frames stay the same from run to run; the game asks for
    // its screens' art ahead (while the lobby is up), so that wait is normally over at once.
    const bool small =
        static_cast<long long>(picture.Width()) * picture.Height() <= PrepareNowPixels;
    Prefetch(picture);
    auto it = _entries.find(picture.Path().native());
    // The screen is about to show: its pictures go before those only asked for ahead.
    if (it->second.state == State::Decoding) Promote(it->first, it->second);
    if (small && _policy == PictureMissPolicy::DecodeNow) {
        if (it->second.state == State::Decoding) IsReady(picture);
        if (it->second.state == State::Uploading) UploadRows(it->second, SIZE_MAX);
    }
    Entry& entry = it->second;
    if (entry.state != State::Ready) return {};
    entry.lastUse = ++_tick;
    entry.lastFrameUsed = _frame;
    return {entry.texture.get(), entry.width, entry.height, entry.hasAlpha, entry.solid};
}

void PictureCache::Prefetch(const Picture& picture) {
    const std::string& key = picture.Path().native();
    auto [it, inserted] = _entries.try_emplace(key);
    if (!inserted) return;
    it->second.state = State::Decoding;
    _decoder->Request({key, picture.Path(), PictureBytesAtHand(picture.Path())});
}

void PictureCache::Promote(const std::string& key, Entry& entry) {
    // Once is enough: it stays ahead of everything that was only asked for ahead.
    if (entry.promoted) return;
    entry.promoted = true;
    _decoder->Promote(key);
    ++_promotions;
}

void PictureCache::Upload(PictureDecoder::Decoded& decoded, UploadMode mode) {
    auto it = _entries.find(decoded.key);
    // Cleared or already decoded on the spot while the worker was busy with it.
    if (it == _entries.end() || it->second.state != State::Decoding) return;
    Entry& entry = it->second;
    if (!decoded.surface) {
        Fail(decoded.key, entry, fmt::format("could not be decoded: {}", decoded.error));
        return;
    }
    SDL_Surface* surface = decoded.surface.get();
    TexturePtr texture(CreateTexture(surface, decoded.hasAlpha, mode == UploadMode::Whole));
    if (!texture) {
        Fail(decoded.key, entry, fmt::format("could not become a texture: {}", SDL_GetError()));
        return;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    entry.texture = std::move(texture);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.hasAlpha = decoded.hasAlpha;
    entry.solid = decoded.solid;
    entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    entry.lastUse = ++_tick;
    _bytes += entry.bytes;
    if (mode == UploadMode::Whole) {
        decoded.surface.reset();
        FinishUpload(entry);
        return;
    }
    entry.state = State::Uploading;
    entry.pixels = std::move(decoded.surface);
    entry.rowsUploaded = 0;
    _uploading.push_back(decoded.key);
}

std::size_t PictureCache::UploadRows(Entry& entry, std::size_t budget) {
    SDL_Surface* surface = entry.pixels.get();
    const std::size_t rowBytes = static_cast<std::size_t>(surface->w) * 4;
    const int rowsLeft = surface->h - entry.rowsUploaded;
    // At least a row, so that a budget smaller than a row still makes progress.
    const int rows = static_cast<int>(
        std::clamp<std::size_t>(budget / rowBytes, 1, static_cast<std::size_t>(rowsLeft)));
    const SDL_Rect band{0, entry.rowsUploaded, surface->w, rows};
    const auto* first =
        static_cast<const std::uint8_t*>(surface->pixels) +
        static_cast<std::size_t>(entry.rowsUploaded) * static_cast<std::size_t>(surface->pitch);
    if (SDL_UpdateTexture(entry.texture.get(), &band, first, surface->pitch) != 0) {
        const std::string why =
            fmt::format("could not be copied into its texture: {}", SDL_GetError());
        Log::Error("A picture {}", why);
        _bytes -= entry.bytes;
        entry.bytes = 0;
        entry.texture.reset();
        entry.pixels.reset();
        entry.state = State::Failed;
        entry.fault = why;
        return 0;
    }
    entry.rowsUploaded += rows;
    if (entry.rowsUploaded >= surface->h) {
        entry.pixels.reset();
        FinishUpload(entry);
    }
    return static_cast<std::size_t>(rows) * rowBytes;
}

void PictureCache::FinishUpload(Entry& entry) {
    entry.state = State::Ready;
    ++_uploads;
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
    _decoder->WaitIdle();
    _decoder->TakeFinished(_finished);
    _finished.clear();
    _uploading.clear();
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

void PictureCache::Fail(const std::string& key, Entry& entry, std::string why) {
    entry.state = State::Failed;
    Log::Error("Picture '{}' {}", key, why);
    entry.fault = std::move(why);
}

std::optional<std::string> PictureCache::Fault(const Picture& picture) const {
    auto it = _entries.find(picture.Path().native());
    if (it == _entries.end() || it->second.state != State::Failed) return std::nullopt;
    return it->second.fault;
}

bool PictureCache::IsReady(const Picture& picture) {
    auto it = _entries.find(picture.Path().native());
    if (it == _entries.end()) return false;
    if (it->second.state == State::Decoding && _policy == PictureMissPolicy::DecodeNow) {
        _decoder->WaitFor(it->first);
        _decoder->TakeFinished(_finished);
        for (PictureDecoder::Decoded& decoded : _finished) Upload(decoded, UploadMode::Staged);
        _finished.clear();
    }
    return it->second.state == State::Ready;
}

void PictureCache::WaitForDecodes() {
    _decoder->WaitIdle();
    _decoder->TakeFinished(_finished);
    for (PictureDecoder::Decoded& decoded : _finished) Upload(decoded, UploadMode::Whole);
    _finished.clear();
    for (const std::string& key : _uploading) {
        auto it = _entries.find(key);
        if (it != _entries.end() && it->second.state == State::Uploading) {
            UploadRows(it->second, SIZE_MAX);
        }
    }
    _uploading.clear();
    Trim(_frame);
}

}  // namespace Engine::Sdl
