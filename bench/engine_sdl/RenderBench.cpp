// A frame of the board against the least a board frame must do.
//
// Board: two 1928 x 1066 level pictures drawn at 1020 x 564 inside their masks, about thirty
// other nodes (markers, nine-sliced buttons, bars, icons) and ten text labels, with the software
// renderer at 1080 x 1920. Baseline: clear, then the same two pictures. The goal is a board
// frame at most 1.5 times the baseline; steady frames render no text and allocate nothing.
//
// Both are drawn as the executable draws a headless run: SDL's software renderer on a window of
// the dummy video driver, cached sprites and steady labels blended by our own loop straight into
// the window's surface. The same pair is also drawn offscreen, for comparison only: the two
// targets take the same path and should cost the same.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/engine_sdl/BenchPictures.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/PictureCache.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/Window.h"

namespace Engine::Sdl::Bench {
namespace {

using UI::Color;
using UI::DrawCommand;
using UI::DrawList;
using UI::Rect;

struct Scene {
    std::unique_ptr<SdlSystem> sdl;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> game;       // what the executable draws with
    std::unique_ptr<Renderer> offscreen;  // into a surface of its own
    std::vector<std::shared_ptr<Picture>> pictures;
    std::shared_ptr<Picture> sprite;
    std::vector<std::string> labels;
    DrawList board;
    DrawList baseline;
};

void AddMaskedPictures(Scene& s, DrawList& list) {
    // The two halves of the board, each in its mask.
    const Rect top{30, 1920 - 260 - 564, 1020, 564};
    const Rect bottom{30, 1920 - 260 - 564 - 40 - 564, 1020, 564};
    for (auto [rect, picture] :
         {std::pair{top, s.pictures[0].get()}, {bottom, s.pictures[1].get()}}) {
        list.commands.push_back(DrawCommand::OfPicture(*picture, rect).ClipTo(rect));
    }
}

Scene& TheScene() {
    static Scene* scene = [] {
        auto* s = new Scene;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        s->sdl = SdlSystem::Start(VideoMode::Headless).system;
        RendererOptions options;
        options.missPolicy = PictureMissPolicy::DecodeNow;
        options.fontPath = FindFont({});
        s->window = std::move(*Window::Create({"bench", 1080, 1920, false}));
        s->game = std::move(*Renderer::ForWindow(*s->window, RendererKind::Software, options));
        s->offscreen = std::move(*Renderer::Offscreen(1080, 1920, options));
        const auto dir = std::filesystem::temp_directory_path() / "spotdiff-bench-pictures";
        s->pictures = MakeLevelPictures(dir, 2);
        s->sprite = MakeSprite(dir);
        s->labels = {"Level 12", "00:45",   "3 / 5", "Hint", "x2", "Find the differences",
                     "Settings", "Lives 4", "+10",   "Skip"};

        DrawList& b = s->board;
        b.clearColor = {0.95f, 0.93f, 0.88f, 1};
        b.commands.push_back(
            DrawCommand::Solid({0, 1920 - 220, 1080, 220}, {0.2f, 0.3f, 0.5f, 1}));  // top bar
        b.commands.push_back(
            DrawCommand::Solid({0, 0, 1080, 260}, {0.2f, 0.3f, 0.5f, 1}));  // bottom bar
        b.commands.push_back(
            DrawCommand::Solid({40, 1920 - 200, 1000, 24}, {0.1f, 0.1f, 0.1f, 0.4f}));  // timer bar
        b.commands.push_back(DrawCommand::Solid({40, 1920 - 200, 640, 24}, {0.3f, 0.9f, 0.4f, 1}));
        AddMaskedPictures(*s, b);
        // Markers on both pictures, clipped like the pictures.
        for (int i = 0; i < 10; ++i) {
            const float x = 80.0f + 90.0f * static_cast<float>(i);
            const float y = i % 2 ? 1920 - 260 - 300 : 1920 - 260 - 564 - 40 - 300;
            b.commands.push_back(
                DrawCommand::OfPicture(*s->sprite, {x, y, 80, 80}, {1, 0.2f, 0.2f, 0.9f})
                    .ClipTo({30, y - 100, 1020, 564}));
        }
        // Nine-sliced buttons and icons.
        for (int i = 0; i < 8; ++i) {
            DrawCommand button = DrawCommand::OfPicture(
                *s->sprite, {30.0f + 130.0f * static_cast<float>(i), 40, 120, 160},
                {0.9f, 0.8f, 0.3f, 1});
            for (float& border : button.border) border = 20;
            b.commands.push_back(button);
        }
        for (int i = 0; i < 8; ++i) {
            b.commands.push_back(DrawCommand::OfPicture(
                *s->sprite, {50.0f + 130.0f * static_cast<float>(i), 120, 64, 64},
                {1, 1, 1, 0.8f}));
        }
        // Ten labels.
        for (std::size_t i = 0; i < s->labels.size(); ++i) {
            const Rect box{40.0f + 100.0f * static_cast<float>(i % 10),
                           i < 5 ? 1920.0f - 120 : 200.0f, 200, 60};
            b.commands.push_back(
                DrawCommand::Label(s->labels[i], box, Color::White(), 40, 1000 + i));
        }

        s->baseline.clearColor = b.clearColor;
        AddMaskedPictures(*s, s->baseline);
        return s;
    }();
    return *scene;
}

void RenderFrames(benchmark::State& state, Renderer& r, const DrawList& list) {
    for (int i = 0; i < 3; ++i) {  // warm up: decode the pictures, render the labels
        r.Render(list);
        r.Present();
    }
    const std::uint64_t texts = r.Texts().Renders();
    const std::uint64_t uploads = r.Pictures().Uploads();
    // Allocations of steady frames, counted outside the benchmark's own bookkeeping.
    const std::uint64_t allocations = Engine::Bench::AllocationCount();
    constexpr int CountedFrames = 20;
    for (int i = 0; i < CountedFrames; ++i) {
        r.Render(list);
        r.Present();
    }
    const std::uint64_t steadyAllocations = Engine::Bench::AllocationCount() - allocations;
    for (auto _ : state) {
        r.Render(list);
        r.Present();
    }
    state.counters["text_renders"] = static_cast<double>(r.Texts().Renders() - texts);
    state.counters["uploads"] = static_cast<double>(r.Pictures().Uploads() - uploads);
    state.counters["allocs_per_frame"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(CountedFrames);
    state.counters["commands"] = static_cast<double>(list.commands.size());
    // Every frame this process has rendered, warm-up included: with two runs under callgrind,
    // their difference in instructions over their difference in frames is the cost of a frame.
    state.counters["frames_so_far"] = static_cast<double>(r.Stats().frames);
}

void BM_BaselineTwoPictures(benchmark::State& state) {
    RenderFrames(state, *TheScene().game, TheScene().baseline);
}
void BM_BoardFrame(benchmark::State& state) {
    RenderFrames(state, *TheScene().game, TheScene().board);
}
void BM_BaselineTwoPicturesOffscreen(benchmark::State& state) {
    RenderFrames(state, *TheScene().offscreen, TheScene().baseline);
}
void BM_BoardFrameOffscreenOwnBlend(benchmark::State& state) {
    RenderFrames(state, *TheScene().offscreen, TheScene().board);
}

BENCHMARK(BM_BaselineTwoPictures)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BaselineTwoPicturesOffscreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BoardFrameOffscreenOwnBlend)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace Engine::Sdl::Bench

int main(int argc, char** argv) {
    return Engine::Bench::RunWithRatios(
               argc, argv, 5,
               {{"BM_BoardFrame/min_time:1.000", "BM_BaselineTwoPictures/min_time:1.000", 1.5},
                {"BM_BoardFrameOffscreenOwnBlend/min_time:1.000",
                 "BM_BaselineTwoPicturesOffscreen/min_time:1.000", 0}})
               ? 0
               : 1;
}
