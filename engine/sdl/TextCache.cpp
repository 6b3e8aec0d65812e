#include "engine/sdl/TextCache.h"

#include <cmath>
#include <functional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdl/Fonts.h"

namespace Engine::Sdl {

std::uint64_t TextRunKey(const UI::TextRun& run) {
    if (run.cacheKey != 0) return run.cacheKey;
    std::uint64_t h = std::hash<std::string>{}(run.text ? *run.text : std::string());
    h ^= (static_cast<std::uint64_t>(std::lround(run.fontSize * 16)) + 0x9e3779b97f4a7c15ULL +
          (h << 6) + (h >> 2));
    h ^= static_cast<std::uint64_t>(run.alignment) * 0xff51afd7ed558ccdULL;
    return h | 1;  // never zero
}

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontPath,
                     std::size_t budgetBytes, Tinting tinting)
    : _renderer(renderer), _fontPath(std::move(fontPath)), _budget(budgetBytes), _tinting(tinting) {
    if (_fontPath.empty()) Log::Error("No font found; text labels will not be drawn");
}

std::filesystem::path TextCache::FindFont(const std::filesystem::path& assetsDir) {
    // The shipped font goes through the same check as every other asset, so a link cannot
    // lead it out of the assets folder.
    const std::string_view shipped = "Fonts/DejaVuSans";
    if (!assetsDir.empty()) {
        if (auto path = Resources(assetsDir).Resolve(shipped, {".ttf"})) return *path;
    }
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code error;
    if (!std::filesystem::is_regular_file(system, error)) return {};
    // Fine on a desktop; a phone has no such font, and its labels would be blank.
    Log::Warning("The shipped font {} is missing; labels use the system's {} instead",
                 (assetsDir / shipped).string() + ".ttf", system.string());
    return system;
}

std::filesystem::path FindFont(const std::filesystem::path& assetsDir) {
    return TextCache::FindFont(assetsDir);
}

void TextCache::BeginFrame() {
    ++_frame;
    Trim();
}

TTF_Font* TextCache::FontFor(int pixelSize) {
    auto it = _fonts.find(pixelSize);
    if (it != _fonts.end()) return it->second.get();
    FontPtr font(TTF_OpenFont(_fontPath.c_str(), pixelSize));
    if (!font) {
        Log::Error("Font '{}' could not be opened at {} px: {}; text will not be drawn",
                   _fontPath.string(), pixelSize, TTF_GetError());
        _fontPath.clear();
        return nullptr;
    }
    return _fonts.emplace(pixelSize, std::move(font)).first->second.get();
}

TextCache::Texture TextCache::Acquire(const UI::TextRun& run) {
    if (!run.text || run.text->empty() || run.fontSize < 1 || _fontPath.empty()) return {};
    const std::uint64_t key = TextRunKey(run);
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        TTF_Font* font = FontFor(static_cast<int>(std::lround(run.fontSize)));
        if (!font) return {};
        switch (run.alignment) {
            case UI::TextAlignment::Left:
                TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
                break;
            case UI::TextAlignment::Center:
                TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
                break;
            case UI::TextAlignment::Right:
                TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_RIGHT);
                break;
        }
        // Wrap length 0 breaks lines only at the text's own newlines.
        SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, run.text->c_str(),
                                                          SDL_Color{255, 255, 255, 255}, 0));
        if (!surface) {
            Log::Error("Text '{}' could not be rendered: {}", *run.text, TTF_GetError());
            return {};
        }
        TexturePtr texture(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (!texture) {
            Log::Error("Text '{}' could not become a texture: {}", *run.text, SDL_GetError());
            return {};
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        Entry entry;
        entry.width = surface->w;
        entry.height = surface->h;
        entry.bytes =
            static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
        entry.texture = std::move(texture);
        if (_tinting == Tinting::Baked) KeepCoverage(surface.get(), entry);
        _bytes += entry.bytes;
        ++_renders;
        it = _entries.emplace(key, std::move(entry)).first;
    }
    Entry& entry = it->second;
    entry.lastUse = ++_tick;
    entry.lastFrameUsed = _frame;
    return {entry.texture.get(), entry.width, entry.height, key};
}

void TextCache::KeepCoverage(SDL_Surface* surface, Entry& entry) {
    SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return;  // the label is tinted at draw time
        surface = converted.get();
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const std::size_t w = static_cast<std::size_t>(surface->w);
    entry.coverage.resize(w * static_cast<std::size_t>(surface->h));
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        std::uint8_t* out = entry.coverage.data() + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) out[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    entry.bytes += entry.coverage.size();
}

TextCache::TintedPixels TextCache::Tinted(const Texture& texture, std::uint32_t tint) {
    if (_tinting != Tinting::Baked || !texture.texture) return {};
    auto it = _entries.find(texture.key);
    if (it == _entries.end() || it->second.coverage.empty()) return {};
    Entry& entry = it->second;
    if (entry.seenTint != tint || entry.seenTintFrame == 0) {
        entry.seenTint = tint;
        entry.seenTintFrame = _frame;
    }
    if (entry.tinted.empty() || entry.bakedTint != tint) {
        // A tint first asked for in this frame may be one step of a fade.
        if (entry.seenTintFrame >= _frame) return {};
        if (entry.tinted.empty()) {
            const std::size_t bytes = entry.coverage.size() * sizeof(std::uint32_t);
            if (_bytes + bytes > _budget) return {};
            entry.tinted.resize(entry.coverage.size());
            entry.bytes += bytes;
            _bytes += bytes;
        }
        Bake(entry, tint);
        ++_bakes;
    }
    return {entry.tinted.data(), entry.width * static_cast<int>(sizeof(std::uint32_t)),
            &entry.runs};
}

void TextCache::Bake(Entry& entry, std::uint32_t tint) {
    // The glyphs are white, so a tinted pixel is the tint's colour with its alpha scaled by the
    // coverage, as SDL's colour and alpha modulation would make it.
    const std::uint32_t rgb = tint >> 8;
    const std::uint32_t alpha = tint & 0xffu;
    for (std::size_t i = 0; i < entry.coverage.size(); ++i) {
        const std::uint32_t a = (entry.coverage[i] * alpha + 127) / 255;
        entry.tinted[i] = a << 24 | rgb;
    }
    entry.runs.Build(entry.tinted.data(), entry.width, entry.height,
                     entry.width * static_cast<int>(sizeof(std::uint32_t)));
    entry.bakedTint = tint;
}

void TextCache::Trim() {
    while (_bytes > _budget) {
        auto victim = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->second.lastFrameUsed + 1 >= _frame) continue;  // drawn last frame
            if (victim == _entries.end() || it->second.lastUse < victim->second.lastUse)
                victim = it;
        }
        if (victim == _entries.end()) return;
        _bytes -= victim->second.bytes;
        _entries.erase(victim);
    }
}

void TextCache::Clear() {
    _entries.clear();
    _bytes = 0;
}

}  // namespace Engine::Sdl
