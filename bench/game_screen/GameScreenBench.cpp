// The game screen's frame, with the software renderer at 1080 x 1920, in one run:
//
// - BM_GameScreenPinchFrame: the real game screen (board, HUD, level path, buttons, effects)
//   on level 1 of the built assets, opened through the window manager on a real game session,
//   two fingers on the top picture spreading and closing without pause; each frame runs input,
//   the session, the components, the tweens, posted work, the draw list and the render.
// - BM_BaselineTwoPictures: clear, then the level's two pictures exactly as the pinch frames
//   drew them (the same zoom, pan and masks, recorded frame by frame). Goal: a game screen
//   frame at most 1.5 times the baseline.
// Both draw with the renderer and at the log level of a headless run of the executable.
// - BM_SteadyCountdownFrame: the same screen at rest with the countdown running and the hint
//   button still (its pulse wait is restarted, untimed, whenever the pulse would start); heap
//   allocations per frame (goal: none; the countdown's label is rendered again only when its
//   text changes, once a second).
// - BM_PulsingHintFrame: the same with the hint button pulsing, for its cost and allocations.
// - BM_DimmedPopupFrame: the same screen under the quit prompt (a dim over the whole screen,
//   the panel, its buttons) once it has popped in; frame cost and allocations (goal: none).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/GameFrames.h"
#include "bench/support/GameSession.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SilentAnalytics.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryKeyValueStore.h"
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
#include "engine/ui/Text.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/levels/Level.h"
#include "game/levels/LevelView.h"
#include "game/levels/ZoomableImage.h"
#include "game/ui/hud/CountdownLabel.h"
#include "game/ui/hud/HintButton.h"
#include "game/ui/windows/CloseIntent.h"
#include "game/ui/windows/CloseWindow.h"
#include "game/ui/windows/GameScreens.h"
#include "game/ui/windows/GameWindow.h"
#include "game/ui/windows/ScreenTemplates.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/sdk/SDK.h"
#include "shell/ui/EmptyIntent.h"
#include "shell/ui/WindowWithIntent.h"
#include "shell/ui/WindowsController.h"

namespace {

using namespace Engine;
using GameScripts::UI::Windows::GameWindow;
using UI::PointerInput;
using UI::Vector2;

constexpr float FrameSeconds = 1.0f / 60;
// The game screen's top picture (y up): the board runs from 250 to 1500 units, so the two
// 1020 x 564 pictures meet 15 units either side of y 875.
constexpr UI::Rect TopPicture{30, 890, 1020, 564};

// The game screen's ways out, unused while measuring.
class NoScreens final : public GameScripts::UI::Windows::GameScreens {
public:
    void OpenLobby(Core::Interfaces::IWindowsController&, GameScripts::Game&) override {}
    Task<> OpenSettingsWindow(Core::Interfaces::IWindowsController&, GameScripts::Game&) override {
        co_return;
    }
    void OpenTutorial(UI::Node&, GameScripts::Game&) override {}
    void CloseTutorial() override {}
};

class MainScreenStandIn final : public Core::UI::WindowWithIntent<Core::UI::EmptyIntent> {
public:
    using WindowWithIntent::WindowWithIntent;
};

struct Harness : Bench::GameSession {
    std::unique_ptr<Sdl::SdlSystem> sdl;
    Bench::GameRenderer gameRenderer;
    Sdl::Renderer* renderer = nullptr;
    Bench::PictureFrames pictureFrames;  // what the pinch frames drew of the level's pictures
    NoScreens screens;
    GameScripts::UI::Windows::ScreenArt art;
    std::unique_ptr<GameScripts::UI::Windows::ScreenTemplateServices> screenServices;
    std::unique_ptr<Core::UI::WindowsController> windows;
    std::unique_ptr<GameScripts::Game> game;
    GameWindow* screen = nullptr;
    std::vector<PointerInput> pending;
    Bench::TwoFingerPinch pinch;
    std::string failure;

    Harness() {
        const std::filesystem::path assets = SPOTDIFF_ASSETS_DIR;
        sdl = Bench::StartHeadless(assets, failure);
        if (!sdl) return;
        gameRenderer = Bench::OpenGameRenderer(1080, 1920, assets);
        if (!gameRenderer.failure.empty()) {
            failure = gameRenderer.failure;
            return;
        }
        renderer = gameRenderer.renderer.get();
        Open(*renderer, assets);
        loop.Input.Add([this](float) {
            for (const PointerInput& input : pending) canvas.Events().Process(input);
            pending.clear();
        });

        store.SetInt(GameWindow::TutorialKey, 1);
        StartServices();
        art = GameScripts::UI::Windows::ScreenArt::Load(*resources);
        screenServices = std::make_unique<GameScripts::UI::Windows::ScreenTemplateServices>(
            GameScripts::UI::Windows::ScreenTemplateServices{screens, store, *haptics, analytics});
        std::vector<Core::UI::WindowTemplate> templates;
        for (int i = 0; i < 2; ++i) {
            templates.push_back(Core::UI::WindowTemplate::Of<MainScreenStandIn>(
                [](UI::Node& parent) -> MainScreenStandIn& {
                    return parent.AddChild("MainScreen").AddComponent<MainScreenStandIn>();
                }));
        }
        for (auto& t : GameScripts::UI::Windows::ScreenWindowTemplates(art, *screenServices)) {
            templates.push_back(std::move(t));
        }
        UI::Node& root = canvas.Root().AddChild("Windows");
        root.Transform().StretchToParent();
        windows = std::make_unique<Core::UI::WindowsController>(root, canvas.Root(),
                                                                std::move(templates), &analytics);
        auto created = GameScripts::Game::Create(*sdk, relay, *services);
        if (!created.Ok()) {
            failure = created.ErrorMessage();
            return;
        }
        game = std::move(created).Value();
        game->CreateNewLevel();
        screen = &windows->Open<GameWindow>(
            std::make_shared<GameScripts::UI::Windows::GameIntent>(*game));
        game->StartLevel();
        for (int i = 0; i < 5; ++i) Frame();
    }

    ~Harness() { canvas.Detach(); }

    void Pointer(PointerInput::Type type, int id, Vector2 point) {
        pending.push_back({type, id, point});
    }
    // A level that never runs out while measuring.
    void KeepTime() {
        if (game->Level()->Timer() < 30) {
            game->CreateNewLevel();
            game->StartLevel();
        }
    }
};

Harness& TheHarness() {
    static Harness* harness = new Harness;  // SDL stays up for the whole run
    return *harness;
}

void BM_BaselineTwoPictures(benchmark::State& state) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    Bench::DrawRecordedPictures(state, *h.renderer, h.pictureFrames, h.drawList.clearColor);
}

void BM_GameScreenPinchFrame(benchmark::State& state) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    const Vector2 centre{540, TopPicture.y + TopPicture.height / 2};
    const auto pointer = [&](PointerInput::Type type, int id, Vector2 point) {
        h.Pointer(type, id, point);
    };
    h.pinch.Begin(centre, pointer, [&] { h.Frame(); });
    GameScripts::Levels::ZoomableImage& top = h.screen->GetParts().levelView->TopImage();
    float lowest = 10, highest = 0;
    for (auto _ : state) {
        h.pinch.Step(centre, pointer);
        h.Frame();
        lowest = std::min(lowest, top.Zoom());
        highest = std::max(highest, top.Zoom());
        state.PauseTiming();
        h.pictureFrames.Record(h.drawList, h.game->Level()->TopImage().get(),
                               h.game->Level()->BottomImage().get());
        h.KeepTime();
        state.ResumeTiming();
    }
    state.counters["zoom_min"] = lowest;
    state.counters["zoom_max"] = highest;
    if (state.iterations() >= 64 && highest - lowest < 0.5f) {
        state.SkipWithError("the pinch did not zoom the picture");
    }
}

// A steady stretch's allocations, frame by frame, and those of the frames whose countdown text
// stayed the same (what a steady frame allocates; the text changes once a second).
struct FrameAllocations {
    const UI::Text& label;
    std::uint64_t all = 0, quiet = 0;
    std::int64_t frames = 0, quietFrames = 0, allocatingFrames = 0;

    void Frame(Harness& h) {
        const auto before = Bench::AllocationCount();
        const auto key = label.CacheKey();
        h.Frame();
        const auto made = Bench::AllocationCount() - before;
        all += made;
        if (made > 0) ++allocatingFrames;
        if (label.CacheKey() == key) {
            quiet += made;
            ++quietFrames;
        }
        ++frames;
    }
    void Report(benchmark::State& state) const {
        state.counters["allocs/iter"] = benchmark::Counter(
            static_cast<double>(all) / static_cast<double>(std::max<std::int64_t>(frames, 1)));
        state.counters["quiet_allocs/frame"] = benchmark::Counter(
            quietFrames ? static_cast<double>(quiet) / static_cast<double>(quietFrames) : 0);
    }
};

void SteadyFrames(benchmark::State& state, bool pulse) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    if (h.pinch.down) {  // lift the fingers of the pinch benchmark
        h.Pointer(PointerInput::Type::Up, 0, {100, 1100});
        h.Pointer(PointerInput::Type::Up, 1, {900, 1100});
        h.pinch.down = false;
    }
    h.game->CreateNewLevel();
    h.game->StartLevel();
    for (int i = 0; i < 90; ++i) h.Frame();  // settle: the zoom-back, the first labels
    const float startTimer = h.game->Level()->Timer();
    GameScripts::UI::HUD::HintButton& hint = *h.screen->GetParts().useHintButton;
    if (pulse) hint.BounceHint();
    FrameAllocations counted{h.screen->GetParts().timer->Label()};
    for (auto _ : state) {
        counted.Frame(h);
        if (!pulse && hint.Bouncing()) {
            state.PauseTiming();
            h.screen->RefreshHint();
            state.ResumeTiming();
        }
        if (h.game->Level()->Timer() < 30) {
            state.PauseTiming();
            h.game->CreateNewLevel();
            h.game->StartLevel();
            for (int i = 0; i < 90; ++i) h.Frame();
            if (pulse) hint.BounceHint();
            state.ResumeTiming();
        }
    }
    counted.Report(state);
    state.counters["countdown_s"] = startTimer - h.game->Level()->Timer();
    // Frames that allocated at all, per second of play.
    state.counters["allocating_frames/s"] =
        benchmark::Counter(static_cast<double>(counted.allocatingFrames) /
                           (static_cast<double>(counted.frames) * FrameSeconds));
}

void BM_DimmedPopupFrame(benchmark::State& state) {
    Harness& h = TheHarness();
    if (!h.failure.empty()) {
        state.SkipWithError(h.failure.c_str());
        return;
    }
    h.game->CreateNewLevel();
    h.game->StartLevel();
    h.screen->GetParts().useHintButton->StopBouncing();
    auto& prompt = h.windows->Open<GameScripts::UI::Windows::CloseWindow>(
        std::make_shared<GameScripts::UI::Windows::CloseIntent>(*h.game));
    for (int i = 0; i < 90; ++i) h.Frame();  // the pop-in, the first labels
    FrameAllocations counted{h.screen->GetParts().timer->Label()};
    for (auto _ : state) counted.Frame(h);
    counted.Report(state);
    prompt.Close();
    for (int i = 0; i < 60; ++i) h.Frame();
}

void BM_SteadyCountdownFrame(benchmark::State& state) {
    SteadyFrames(state, false);
}

void BM_PulsingHintFrame(benchmark::State& state) {
    SteadyFrames(state, true);
}

// The pinch first: the baseline replays the pictures it drew.
BENCHMARK(BM_GameScreenPinchFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineTwoPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyCountdownFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PulsingHintFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DimmedPopupFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return Engine::Bench::RunWithRatios(
               argc, argv, 5, {{"BM_GameScreenPinchFrame", "BM_BaselineTwoPictures", 1.5}})
               ? 0
               : 1;
}
