#pragma once

// What the board and game-screen benchmarks share with the executable, so that they measure
// what a player's frame costs: the renderer of a headless run (SDL's software renderer on a
// dummy-driver window, with the options the executable gives it), the executable's log
// level, and a baseline that draws the two level pictures exactly as the measured frames drew
// them (same zoom, pan and masks).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/Window.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/PointerInput.h"

namespace Engine::Bench {

struct GameRenderer {
    std::unique_ptr<Sdl::Window> window;
    std::unique_ptr<Sdl::Renderer> renderer;
    std::string failure;  // empty when both are open
};

// Starts SDL as a headless run does (dummy video and audio), once the built assets are found
// in `assets`. Null, with the reason in `failure`, when either is missing.
std::unique_ptr<Sdl::SdlSystem> StartHeadless(const std::filesystem::path& assets,
                                              std::string& failure);

// The window and renderer a headless run of the executable draws with, `width` x `height`
// pixels; SDL must be started (headless). Also sets the executable's default log level.
GameRenderer OpenGameRenderer(int width, int height, const std::filesystem::path& assets);

// The level's two pictures of each measured frame, as that frame drew them.
class PictureFrames {
public:
    static constexpr std::size_t MaxFrames = 256;

    // Keeps `frame`'s commands that draw `top` and `bottom` (up to MaxFrames frames).
    void Record(const UI::DrawList& frame, const Picture* top, const Picture* bottom);
    bool Empty() const { return _frames.empty(); }
    std::size_t Size() const { return _frames.size(); }
    // The next recorded pair, in recorded order and round again, as the only commands of
    // `list` (its clear colour is left as it is).
    void Next(UI::DrawList& list);

private:
    std::vector<std::array<UI::DrawCommand, 2>> _frames;
    std::size_t _next = 0;
};

// The baseline benchmark's loop: each iteration clears to `clearColor` and draws the next
// recorded pair. Skips with an error when nothing was recorded.
void DrawRecordedPictures(benchmark::State& state, Sdl::Renderer& renderer, PictureFrames& frames,
                          UI::Color clearColor);

// Two fingers either side of `centre`, kept down across the library's calls of a benchmark
// function: `pointer(type, finger, position)` feeds the game's input, `frame()` runs a frame.
struct TwoFingerPinch {
    bool down = false;
    float phase = 0;

    // Puts both fingers down 240 units apart and moves them past the drag threshold, so that
    // the pinch has begun; nothing when they are down already.
    template <class Pointer, class Frame>
    void Begin(UI::Vector2 centre, Pointer&& pointer, Frame&& frame) {
        if (down) return;
        down = true;
        pointer(UI::PointerInput::Type::Down, 0, centre - UI::Vector2{120, 0});
        pointer(UI::PointerInput::Type::Down, 1, centre + UI::Vector2{120, 0});
        frame();
        Spread(centre, pointer, 150);
        frame();
    }
    // The next step: the fingers spread from 150 to 450 units apart and back, about once a
    // second.
    template <class Pointer>
    void Step(UI::Vector2 centre, Pointer&& pointer) {
        phase += 0.1f;
        Spread(centre, pointer, 300 - 150 * std::cos(phase));
    }

private:
    template <class Pointer>
    static void Spread(UI::Vector2 centre, Pointer& pointer, float spread) {
        pointer(UI::PointerInput::Type::Move, 0, centre - UI::Vector2{spread, 0});
        pointer(UI::PointerInput::Type::Move, 1, centre + UI::Vector2{spread, 0});
    }
};

}  // namespace Engine::Bench
