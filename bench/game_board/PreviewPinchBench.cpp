// The level preview's frame during a continuous pinch, against the least a board frame must
// do, both with the software renderer at 1080 x 1920 in the same run.
//
// Preview: the whole preview scene on level 1 of the built assets (config store, level,
// board, readout, effects), two fingers on the top picture spreading and closing without
// pause, so every frame zooms both pictures, clamps them and redraws; each frame runs input,
// the scene, the components, the tweens, the draw list and the render. Baseline: clear, then
// the level's two pictures at the board's picture rects inside their masks. Goal: a preview
// frame at most 1.5 times the baseline.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/PreviewLevelScene.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlHaptics.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/scenes/SceneContext.h"

namespace {

using namespace Engine;
using UI::PointerInput;
using UI::Vector2;

constexpr float FrameSeconds = 1.0f / 60;
// The board's picture rects on the reference canvas (y up): the game screen's board runs from
// 250 to 1500 units, its 1020 x 564 pictures 15 units either side of y 875.
constexpr UI::Rect TopPicture{30, 890, 1020, 564};
constexpr UI::Rect BottomPicture{30, 296, 1020, 564};

// The app's run-long parts, as the executable makes them for a headless run.
struct Harness {
    std::unique_ptr<Sdl::SdlSystem> sdl;
    std::unique_ptr<Sdl::Renderer> renderer;
    std::unique_ptr<Sdl::AudioDevice> audio;
    std::unique_ptr<IAudioSource> effects, music;
    ManualClock clock{std::chrono::system_clock::now()};
    std::unique_ptr<Sdl::SdlHaptics> haptics;
    MemoryKeyValueStore store;
    std::unique_ptr<Resources> resources;
    Random random{7};
    Scheduler scheduler{clock};
    ScopedScheduler schedulerScope{scheduler};
    FrameLoop loop{scheduler};
    UI::Canvas canvas;
    Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    Core::Scenes::KeyEvents keys;
    Core::Scenes::LaunchOptions launch;
    std::unique_ptr<Core::Scenes::SceneContext> context;
    std::unique_ptr<App::PreviewLevelScene> scene;
    std::vector<PointerInput> pending;
    bool pinching = false;  // both fingers are down on the top picture
    float pinchPhase = 0;
    UI::DrawList drawList;
    std::string failure;

    Harness() {
        // The pictures log each clamp at debug level; a player's build does not.
        Log::SetLevel(Log::Level::Info);
        const std::filesystem::path assets = SPOTDIFF_ASSETS_DIR;
        if (!std::filesystem::exists(assets / "LevelsConfig.json")) {
            failure = "no level list in " + assets.string() + " (build the assets first)";
            return;
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sdl = Sdl::SdlSystem::Start(Sdl::VideoMode::Headless).system;
        if (!sdl) {
            failure = "SDL did not start";
            return;
        }
        Sdl::RendererOptions renderOptions;
        renderOptions.missPolicy = Sdl::PictureMissPolicy::DecodeNow;
        renderOptions.fontPath = Sdl::FindFont(assets);
        auto made = Sdl::Renderer::Offscreen(1080, 1920, renderOptions);
        if (!made) {
            failure = made.ErrorMessage();
            return;
        }
        renderer = std::move(*made);
        audio = Sdl::AudioDevice::Open(Sdl::AudioDevice::Mode::Silent);
        effects = audio->CreateEffectsSource();
        music = audio->CreateMusicSource();
        haptics = std::make_unique<Sdl::SdlHaptics>(Sdl::SdlHaptics::Mode::RecordOnly, clock);
        resources = std::make_unique<Resources>(assets);
        launch.headless = true;
        launch.previewLevel = 1;
        relay.Awake();
        relay.AttachTo(loop);

        loop.Input.Add([this](float) {
            for (const PointerInput& input : pending) canvas.Events().Process(input);
            pending.clear();
        });
        loop.Update.Add([this](float dt) { scene->Update(dt); });
        loop.Render.Add([this](float) {
            canvas.BuildDrawList(drawList);
            renderer->Render(drawList);
            renderer->Present();
        });
        canvas.Attach(loop);
        canvas.SetScreenSize(1080, 1920);
        context.reset(new Core::Scenes::SceneContext{
            canvas, *resources, store, clock, scheduler, loop, *effects, *music, *haptics, random,
            relay, keys, launch, [this](const Picture& p) { renderer->Prefetch(p); },
            [](std::string_view) {}, [] {}});
        scene = std::make_unique<App::PreviewLevelScene>(App::PreviewLevelOptions{1, false});
        scene->Build(*context);
        // The config store's load delay, then a few frames to lay out and decode.
        for (int i = 0; i < 200 && !scene->BoardShown(); ++i) Frame();
        for (int i = 0; i < 5; ++i) Frame();
        if (!scene->Board()) failure = "the preview showed no board";
    }

    ~Harness() {
        if (scene) scene->Teardown();
        canvas.Detach();
    }

    void Frame() {
        clock.AdvanceSeconds(FrameSeconds);
        loop.RunFrame(FrameSeconds);
    }

    // The render alone of the two pictures, as the engine's baseline draws them.
    void BaselineFrame(UI::DrawList& list) {
        renderer->Render(list);
        renderer->Present();
    }

    void Pointer(PointerInput::Type type, int id, Vector2 canvasPoint) {
        pending.push_back({type, id, canvasPoint});  // scale 1: canvas units are pixels
    }
};

Harness& TheHarness() {
    static Harness* harness = new Harness;  // SDL stays up for the whole run
    return *harness;
}

UI::DrawCommand MaskedPicture(const Picture& picture, UI::Rect rect) {
    UI::DrawCommand command;
    command.kind = UI::DrawCommand::Kind::Picture;
    command.picture = &picture;
    command.rect = rect;
    command.color = UI::Color::White();
    command.clipped = true;
    command.clip = rect;
    return command;
}

void BM_BaselineTwoPictures(benchmark::State& state) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    const auto top = h.resources->LoadPicture("Images/1_top");
    const auto bottom = h.resources->LoadPicture("Images/1_bottom");
    if (!top || !bottom) {
        state.SkipWithError("level 1 has no pictures in the assets");
        return;
    }
    UI::DrawList list;
    list.clearColor = {1, 0.96f, 0.88f, 1};
    list.commands.push_back(MaskedPicture(*top, TopPicture));
    list.commands.push_back(MaskedPicture(*bottom, BottomPicture));
    for (int i = 0; i < 3; ++i) h.BaselineFrame(list);  // decode and upload
    for (auto _ : state) h.BaselineFrame(list);
    state.counters["commands"] = static_cast<double>(list.commands.size());
}

void BM_PreviewPinchFrame(benchmark::State& state) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    // Two fingers either side of the top picture's centre, kept down across the library's
    // calls of this function; the pinch begins once both have moved past the drag threshold.
    const Vector2 centre{540, TopPicture.y + TopPicture.height / 2};
    auto fingers = [&](float spread) {
        h.Pointer(PointerInput::Type::Move, 0, centre - Vector2{spread, 0});
        h.Pointer(PointerInput::Type::Move, 1, centre + Vector2{spread, 0});
    };
    if (!h.pinching) {
        h.pinching = true;
        h.Pointer(PointerInput::Type::Down, 0, centre - Vector2{120, 0});
        h.Pointer(PointerInput::Type::Down, 1, centre + Vector2{120, 0});
        h.Frame();
        fingers(150);
        h.Frame();
    }

    GameScripts::Levels::ZoomableImage& top = h.scene->Board()->TopImage();
    float lowest = 10, highest = 0;
    for (auto _ : state) {
        // Spreads from 150 to 450 units and back, about once a second.
        h.pinchPhase += 0.1f;
        fingers(300 - 150 * std::cos(h.pinchPhase));
        h.Frame();
        lowest = std::min(lowest, top.Zoom());
        highest = std::max(highest, top.Zoom());
    }
    state.counters["zoom_min"] = lowest;
    state.counters["zoom_max"] = highest;
    // Over a whole spread and close the zoom must have moved, or nothing was measured.
    if (state.iterations() >= 64 && highest - lowest < 0.5f) {
        state.SkipWithError("the pinch did not zoom the picture");
    }
}

BENCHMARK(BM_BaselineTwoPictures)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PreviewPinchFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// After the table, the preview frame as a multiple of the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    static constexpr double Goal = 1.5;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                _time[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto preview = _time.find("BM_PreviewPinchFrame");
        const auto baseline = _time.find("BM_BaselineTwoPictures");
        if (preview == _time.end() || baseline == _time.end() || baseline->second <= 0) return;
        const double ratio = preview->second / baseline->second;
        _met = ratio <= Goal;
        std::printf(
            "\nPreview frame during a pinch: %.2fx the two-picture baseline "
            "(goal <= %.1fx: %s)\n",
            ratio, Goal, _met ? "met" : "MISSED");
    }
    bool Met() const { return _met; }

private:
    std::map<std::string, double> _time;
    bool _met = true;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Met() ? 0 : 1;
}
