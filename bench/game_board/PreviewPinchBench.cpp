// The executable's own level preview (the main scene with level 1 of the built assets chosen:
// the game screen through the real config store, game session and window manager) during a
// continuous pinch, against the least such a frame must do, both at 1080 x 1920 with the renderer
// and log level of a headless run of the executable:
//
// - BM_PreviewPinchFrame: two fingers on the top picture spreading and closing without pause,
//   so every frame zooms both pictures, clamps them and redraws; each frame runs input, the
//   scene, the components, the tweens, the draw list and the render. Each frame's two level
//   pictures are recorded as the frame drew them.
// - BM_BaselineTwoPictures: clear, then those recorded pairs in turn: the same two pictures at
//   the same zoom, pan and masks as the measured frames. Goal: a pinch frame at most 1.5 times
//   the baseline, at the median of five repetitions.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/PreviewLevelScene.h"
#include "bench/support/GameFrames.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/SdlHaptics.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/scenes/SceneContext.h"
#include "shell/scenes/SceneContextBuilder.h"

namespace {

using namespace Engine;
using UI::PointerInput;
using UI::Vector2;

constexpr float FrameSeconds = 1.0f / 60;
constexpr int Width = 1080, Height = 1920;

// The app's run-long parts, as the executable makes them for a headless run.
struct Harness {
    std::unique_ptr<Sdl::SdlSystem> sdl;
    Bench::GameRenderer game;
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
    Bench::TwoFingerPinch pinch;  // on the top picture
    UI::DrawList drawList, prepareList;
    Bench::PictureFrames pictureFrames;
    std::string failure;

    Harness() {
        const std::filesystem::path assets = SPOTDIFF_ASSETS_DIR;
        sdl = Bench::StartHeadless(assets, failure);
        if (!sdl) return;
        game = Bench::OpenGameRenderer(Width, Height, assets);
        if (!game.failure.empty()) {
            failure = game.failure;
            return;
        }
        Sdl::Renderer& renderer = *game.renderer;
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
        loop.Render.Add([this, &renderer](float) {
            canvas.BuildDrawList(drawList);
            renderer.Render(drawList);
            renderer.Present();
        });
        canvas.Attach(loop);
        canvas.SetScreenSize(Width, Height);
        context =
            Core::Scenes::SceneContextBuilder()
                .Canvas(canvas)
                .Resources(*resources)
                .Store(store)
                .Clock(clock)
                .Scheduler(scheduler)
                .FrameLoop(loop)
                .Audio(*effects, *music)
                .Haptics(*haptics)
                .Random(random)
                .Relay(relay)
                .Keys(keys)
                .Launch(launch)
                .RequestReload([](std::string_view) {})
                .RequestQuit([] {})
                .Console(nullptr)
                .Pictures({
                    .prefetchPicture = [&renderer](const Picture& p) { renderer.Prefetch(p); },
                    .pictureReady =
                        [&renderer](const Picture& p) { return renderer.PictureReady(p); },
                    .prepareScreen =
                        [this, &renderer] {
                            canvas.BuildPrepareList(prepareList);
                            renderer.Prepare(prepareList);
                        },
                    .preparePictures = {},
                })
                .Build();
        scene = std::make_unique<App::PreviewLevelScene>(App::PreviewLevelOptions{1, false});
        scene->Build(*context);
        // The config store's load delay, the pictures' upload, then the screen's opening.
        for (int i = 0; i < 300 && !scene->BoardShown(); ++i) Frame();
        for (int i = 0; i < 60; ++i) Frame();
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

    void Pointer(PointerInput::Type type, int id, Vector2 canvasPoint) {
        pending.push_back({type, id, canvasPoint});  // 1080 wide: canvas units are pixels
    }
};

Harness& TheHarness() {
    static Harness* harness = new Harness;  // SDL stays up for the whole run
    return *harness;
}

void BM_PreviewPinchFrame(benchmark::State& state) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    GameScripts::Levels::ZoomableImage& top = h.scene->Board()->TopImage();
    // Two fingers either side of the top picture's centre, kept down across the library's
    // calls of this function; the pinch begins once both have moved past the drag threshold.
    const Vector2 centre = top.GetNode().Transform().WorldRect().Center();
    const auto pointer = [&](PointerInput::Type type, int id, Vector2 point) {
        h.Pointer(type, id, point);
    };
    h.pinch.Begin(centre, pointer, [&] { h.Frame(); });
    const Picture* topPicture = h.scene->CurrentLevel()->TopImage().get();
    const Picture* bottomPicture = h.scene->CurrentLevel()->BottomImage().get();
    float lowest = 10, highest = 0;
    for (auto _ : state) {
        h.pinch.Step(centre, pointer);
        h.Frame();
        lowest = std::min(lowest, top.Zoom());
        highest = std::max(highest, top.Zoom());
        state.PauseTiming();
        h.pictureFrames.Record(h.drawList, topPicture, bottomPicture);
        state.ResumeTiming();
    }
    state.counters["zoom_min"] = lowest;
    state.counters["zoom_max"] = highest;
    // Over a whole spread and close the zoom must have moved, or nothing was measured.
    if (state.iterations() >= 64 && highest - lowest < 0.5f) {
        state.SkipWithError("the pinch did not zoom the picture");
    }
}

void BM_BaselineTwoPictures(benchmark::State& state) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    Bench::DrawRecordedPictures(state, *h.game.renderer, h.pictureFrames, h.drawList.clearColor);
}

// The pinch first: the baseline replays the pictures it drew.
BENCHMARK(BM_PreviewPinchFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineTwoPictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return Engine::Bench::RunWithRatios(argc, argv, 5,
                                        {{"BM_PreviewPinchFrame", "BM_BaselineTwoPictures", 1.5}})
               ? 0
               : 1;
}
