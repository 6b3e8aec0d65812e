// Costs of the UI layer on a board-like tree: hit-testing a tap and building a frame's draw
// list. Allocations are counted by the shared allocation counter, so "allocs/frame" must read 0.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine::UI;

Node& AddBox(Node& parent, Rect rect) {
    Node& n = parent.AddChild("box");
    RectTransform& t = n.Transform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition(rect.Min());
    t.SetSizeDelta(rect.Size());
    return n;
}

// Two masked pictures with five markers each, a HUD of buttons and labels, and a grid of
// tiles behind, about `nodes` nodes in all.
struct BoardScene {
    Canvas canvas;
    std::shared_ptr<Engine::Picture> picture =
        std::make_shared<Engine::Picture>("Images/1_top", "1_top.png", 1928, 1066);

    explicit BoardScene(int nodes) {
        Node& root = canvas.Root();
        int count = 0;
        Node& grid = AddBox(root, {0, 0, 1080, 1920});
        for (int i = 0; count < nodes - 40; ++i, ++count) {
            AddBox(grid, {static_cast<float>(i % 12) * 90, static_cast<float>(i / 12) * 90, 80, 80})
                .AddComponent<Image>();
        }
        for (int p = 0; p < 2; ++p) {
            Node& view = AddBox(root, {30, 300 + p * 600.0f, 1020, 564});
            view.AddComponent<RectMask>();
            view.AddComponent<CanvasGroup>();
            Node& content = AddBox(view, {0, 0, 1020, 564});
            content.AddComponent<Image>().SetPicture(picture);
            for (int m = 0; m < 5; ++m) {
                AddBox(content, {100.0f + m * 150, 200, 80, 80}).AddComponent<Image>().SetAlpha(0);
            }
        }
        for (int l = 0; l < 10; ++l) {
            Node& button = AddBox(root, {20.0f + l * 100, 1750, 90, 90});
            button.AddComponent<Image>();
            AddBox(button, {0, 0, 90, 90}).AddComponent<Text>("12");
        }
    }
};

void BM_RaycastAmong200Nodes(benchmark::State& state) {
    BoardScene scene(200);
    EventSystem& events = scene.canvas.Events();
    float x = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 37;
        benchmark::DoNotOptimize(events.Raycast({x, 1000 - x * 0.5f}));
    }
}
BENCHMARK(BM_RaycastAmong200Nodes);

void BM_BuildDrawListSteadyState(benchmark::State& state) {
    BoardScene scene(200);
    DrawList list;
    scene.canvas.BuildDrawList(list);  // the first frame sizes the vector
    const long long before = static_cast<long long>(Engine::Bench::AllocationCount());
    long long frames = 0;
    for (auto _ : state) {
        scene.canvas.BuildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
        ++frames;
    }
    const long long allocations = static_cast<long long>(Engine::Bench::AllocationCount()) - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["commands"] = static_cast<double>(list.commands.size());
    if (allocations != 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_BuildDrawListSteadyState);

}  // namespace

BENCHMARK_MAIN();
