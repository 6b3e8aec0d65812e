#pragma once

// Text labels rendered with SDL2_ttf into white textures (tinted at draw time), kept by the
// label's cache key so that a label is rendered again only when its text, size or alignment
// changes. Internal to the backend.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/sdl/SdlHandles.h"
#include "engine/ui/DrawList.h"

namespace Engine::Sdl {

class TextCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    // `fontPath` is the TrueType font; an empty or unreadable path draws no text (logged once).
    TextCache(SDL_Renderer* renderer, std::filesystem::path fontPath, std::size_t budgetBytes);

    void BeginFrame();
    // The texture of `run`, rendered now when its key is new. Empty for empty text.
    Texture Acquire(const UI::TextRun& run);
    void Clear();

    bool HasFont() const { return !_fontPath.empty(); }
    std::size_t BytesInUse() const { return _bytes; }
    std::size_t Count() const { return _entries.size(); }
    // Labels rendered since creation; steady frames add none.
    std::uint64_t Renders() const { return _renders; }

    // The first font that exists: next to the assets, then the system's DejaVu Sans.
    static std::filesystem::path FindFont(const std::filesystem::path& assetsDir);

private:
    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrameUsed = 0;
    };

    TTF_Font* FontFor(int pixelSize);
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
};

// A key for a run whose producer left the cache key unset.
std::uint64_t TextRunKey(const UI::TextRun& run);

}  // namespace Engine::Sdl
