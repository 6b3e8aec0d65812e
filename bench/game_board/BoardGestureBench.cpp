// One gesture step on the board: a one-finger pan step and a two-finger pinch step, each going
// through the event system, the picture, the clamp and the partner's copy. Reports the heap
// allocations per step (the goal is none) next to the time.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TweenRunner.h"
#include "game/levels/BoardTemplates.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"

namespace {

using Engine::UI::PointerInput;
using Engine::UI::Vector2;
using namespace GameScripts::Levels;

// Declaration order matters here: members are destroyed in reverse, so the canvas goes before the
// scope, the scope before the runner it refers to, and the frame context last. Keep anything that
// depends on another member below it.
struct Board {
    Engine::TestFrameContext ctx;
    Engine::UI::TweenRunner runner;
    Engine::UI::ScopedTweenRunner scope{runner};
    Engine::UI::Canvas canvas;
    Engine::MemoryKeyValueStore store;
    LevelView* view = nullptr;

    Board() {
        // The clamp's position line is a debug line; a player's build does not log it.
        Engine::Log::SetLevel(Engine::Log::Level::Info);
        runner.Attach(ctx.loop);
        canvas.Attach(ctx.loop);
        view = &BuildLevelView(canvas.Root(), BoardArt{}, store);
        const std::vector<LevelView::Frame> frames = {{100, 100, 200, 200},
                                                      {500, 300, 150, 150},
                                                      {900, 500, 200, 120},
                                                      {1300, 200, 180, 180},
                                                      {1600, 700, 200, 200}};
        view->Initialize(std::make_shared<Engine::Picture>("t", "t.png", 1928, 1066),
                         std::make_shared<Engine::Picture>("b", "b.png", 1928, 1066), frames,
                         "bench");
        ctx.driver.Advance(1);
        view->TopImage().SetZoomSencivity(0.004f);
        // Each picture is given the same starting zoom directly, so the two begin in step without
        // relying on one to pass its zoom to the other.
        view->TopImage().SetZoomWithoutNotification(1.8f);
        view->BottomImage().SetZoomWithoutNotification(1.8f);
    }
    // Hands the input to the event system at once instead of queueing it for a frame. The measured
    // loops never advance the frame driver, so a step's cost is the event handling alone.
    void Send(PointerInput::Type type, int id, Vector2 p) {
        canvas.Events().Process({type, id, p});
    }
};

constexpr Vector2 TopCentre{540, 1257};

// The library may call this several times with different iteration counts; each call builds a
// fresh board outside the timed loop.
void BM_PanStep(benchmark::State& state) {
    Board board;
    board.Send(PointerInput::Type::Down, 0, TopCentre);
    board.Send(PointerInput::Type::Move, 0, TopCentre + Vector2{40, 0});  // the drag begins
    float t = 0;
    long allocations = 0;
    for (auto _ : state) {
        t += 0.05f;
        // The finger follows an ellipse around the centre, one lap in about 126 steps (2π / 0.05).
        // At t = 0 the offset is {40, 0}, where the setup move left it, so the first step is
        // small: t = 0.05 gives about {39.95, 1.5}.
        const Vector2 p = TopCentre + Vector2{40 * std::cos(t), 30 * std::sin(t)};
        // The count is read right around the send, so only allocations made by the step itself are
        // added up.
        const long before = static_cast<long>(Engine::Bench::AllocationCount());
        board.Send(PointerInput::Type::Move, 0, p);
        allocations += static_cast<long>(Engine::Bench::AllocationCount()) - before;
    }
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
    board.Send(PointerInput::Type::Up, 0, TopCentre);
}
BENCHMARK(BM_PanStep);

void BM_PinchStep(benchmark::State& state) {
    Board board;
    board.Send(PointerInput::Type::Down, 0, TopCentre - Vector2{60, 0});
    board.Send(PointerInput::Type::Down, 1, TopCentre + Vector2{60, 0});
    board.Send(PointerInput::Type::Move, 1, TopCentre + Vector2{80, 0});
    float t = 0;
    long allocations = 0;
    for (auto _ : state) {
        t += 0.05f;
        // Finger 0 rests at -60 while finger 1 swings between 20 and 140, so the gap runs from 80
        // to 200 and the fingers never meet. At t = 0 the spread is 80, matching the setup move.
        const float spread = 80 + 60 * std::sin(t);
        const long before = static_cast<long>(Engine::Bench::AllocationCount());
        board.Send(PointerInput::Type::Move, 1, TopCentre + Vector2{spread, 0});
        allocations += static_cast<long>(Engine::Bench::AllocationCount()) - before;
    }
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PinchStep);

}  // namespace

BENCHMARK_MAIN();
