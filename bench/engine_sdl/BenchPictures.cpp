/*
 * Draws the PNG files the benchmarks use and wraps each in a Picture. Both makers create the
 * folder, paint only the files missing from it into an SDL surface, and pass that to Save. A file
 * already there is kept unchanged, so edits to the painting code show only once the old files are
 * deleted.
 */
#include "bench/engine_sdl/BenchPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Engine::Sdl::Bench {

namespace {

// Takes ownership of the surface: it is freed here, so callers must not use it afterwards.
void Save(SDL_Surface* surface, const std::filesystem::path& path) {
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

}  // namespace

std::vector<std::shared_ptr<Picture>> MakeLevelPictures(const std::filesystem::path& dir,
                                                        int count) {
    std::filesystem::create_directories(dir);
    std::vector<std::shared_ptr<Picture>> pictures;
    for (int i = 0; i < count; ++i) {
        const auto path = dir / ("level_" + std::to_string(i) + ".png");
        if (!std::filesystem::exists(path)) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
                0, LevelPictureWidth, LevelPictureHeight, 24, SDL_PIXELFORMAT_RGB24);
            // Seeded from the index alone, so a picture comes out the same on every run.
            std::uint32_t noise = 0x9e3779b9u + static_cast<std::uint32_t>(i) * 7919u;
            for (int y = 0; y < s->h; ++y) {
                // Rows are stepped by pitch because SDL may pad them beyond 3 * w bytes.
                auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
                for (int x = 0; x < s->w; ++x) {
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    const double wave = std::sin((x + 37 * i) * 0.011) * std::cos(y * 0.017);
                    row[3 * x + 0] = static_cast<std::uint8_t>(120 + 100 * wave + (noise & 15));
                    // The cast wraps past 255: in picture 20 the far corner gives (1927 + 1065 +
                    // 260) / 12 = 271, stored as 15 when the noise adds 0.
                    row[3 * x + 1] =
                        static_cast<std::uint8_t>((x + y + 13 * i) / 12 + ((noise >> 8) & 7));
                    row[3 * x + 2] = static_cast<std::uint8_t>(200 - (y * 150) / s->h);
                }
            }
            Save(s, path);
        }
        pictures.push_back(std::make_shared<Picture>(path.stem().string(), path, LevelPictureWidth,
                                                     LevelPictureHeight));
    }
    return pictures;
}

std::shared_ptr<Picture> MakeSprite(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const auto path = dir / "button.png";
    constexpr int Side = 64;
    if (!std::filesystem::exists(path)) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < Side; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         y * s->pitch);
            for (int x = 0; x < Side; ++x) {
                // dx and dy measure how far a pixel lies outside the inner square 16..47, so only
                // corners are cut: (5, 5) gives 121 + 121 = 242, inside 256, while (4, 4) gives
                // 288 and is transparent.
                const int dx = std::max({0, 16 - x, x - (Side - 17)});
                const int dy = std::max({0, 16 - y, y - (Side - 17)});
                const bool inside = dx * dx + dy * dy <= 16 * 16;
                row[x] = inside ? 0xfff0f0f0u : 0x00000000u;
            }
        }
        Save(s, path);
    }
    return std::make_shared<Picture>("button", path, Side, Side);
}

}  // namespace Engine::Sdl::Bench
