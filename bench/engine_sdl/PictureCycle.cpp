// Cycles through many levels' pictures the way the game does (show a level's two pictures for
// a while, prefetch the next level's) and reports the picture cache's bytes and the process's
// peak resident memory. The peak should stay within the cache budget plus a fixed overhead,
// whatever the number of levels.
//
//   engine_sdl_picture_cycle [LEVELS] [BUDGET_MB]
//
// The first run writes the pictures into a scratch folder; measure the second one, e.g. with
// /usr/bin/time -v.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/engine_sdl/BenchPictures.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/PictureCache.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlSystem.h"

namespace {

// Peak resident memory of this process so far, in MiB (Linux).
double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Engine::Sdl;
    const int levels = argc > 1 ? std::atoi(argv[1]) : 30;
    const double budgetMiB = argc > 2 ? std::atof(argv[2]) : 80;
    const auto dir = std::filesystem::temp_directory_path() / "spotdiff-bench-pictures";
    const bool fresh =
        !std::filesystem::exists(dir / ("level_" + std::to_string(2 * levels - 1) + ".png"));

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto sdl = SdlSystem::Start(VideoMode::Headless).system;
    if (!sdl) return 1;
    auto pictures = Bench::MakeLevelPictures(dir, 2 * levels);
    if (fresh) {
        std::printf("Wrote %d pictures to %s; run again to measure without their making.\n",
                    2 * levels, dir.c_str());
    }

    RendererOptions options;
    options.pictureBudgetBytes = static_cast<std::size_t>(budgetMiB * 1024 * 1024);
    options.missPolicy = PictureMissPolicy::DecodeInBackground;
    options.fontPath = FindFont({});
    auto renderer = std::move(*Renderer::Offscreen(1080, 1920, options));
    renderer->Render({});
    const double overhead = PeakResidentMiB();

    std::size_t peakCache = 0;
    for (int level = 0; level < levels; ++level) {
        const Engine::Picture& top = *pictures[static_cast<std::size_t>(2 * level)];
        const Engine::Picture& bottom = *pictures[static_cast<std::size_t>(2 * level + 1)];
        if (level + 1 < levels) {
            renderer->Prefetch(*pictures[static_cast<std::size_t>(2 * level + 2)]);
            renderer->Prefetch(*pictures[static_cast<std::size_t>(2 * level + 3)]);
        }
        Engine::UI::DrawList list;
        for (auto [picture, y] : {std::pair{&top, 1096.0f}, {&bottom, 492.0f}}) {
            Engine::UI::DrawCommand c;
            c.kind = Engine::UI::DrawCommand::Kind::Picture;
            c.picture = picture;
            c.rect = {30, y, 1020, 564};
            list.commands.push_back(c);
        }
        renderer->Pictures().WaitForDecodes();  // the player spends a while on every level
        for (int frame = 0; frame < 20; ++frame) {
            renderer->Render(list);
            renderer->Present();
            peakCache = std::max(peakCache, renderer->Pictures().BytesInUse());
        }
    }

    const double peak = PeakResidentMiB();
    const RenderStats& stats = renderer->Stats();
    std::printf("levels %d, pictures %d, cache budget %.0f MiB\n", levels, 2 * levels, budgetMiB);
    std::printf("picture cache peak %.1f MiB, now %.1f MiB in %zu textures, %llu evictions\n",
                static_cast<double>(peakCache) / (1024 * 1024),
                static_cast<double>(renderer->Pictures().BytesInUse()) / (1024 * 1024),
                renderer->Pictures().TextureCount(),
                static_cast<unsigned long long>(renderer->Pictures().Evictions()));
    std::printf("frames %llu, pictures drawn %llu, skipped while decoding %llu\n",
                static_cast<unsigned long long>(stats.frames),
                static_cast<unsigned long long>(stats.pictureDraws),
                static_cast<unsigned long long>(stats.pictureSkips));
    std::printf(
        "resident peak %.1f MiB: fixed overhead %.1f MiB (SDL, 1080x1920 target) + "
        "%.1f MiB for pictures (budget %.0f MiB)\n",
        peak, overhead, peak - overhead, budgetMiB);
    return 0;
}
