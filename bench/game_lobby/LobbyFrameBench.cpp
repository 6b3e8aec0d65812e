// The lobby's frames, with the software renderer at 1080 x 1920, in one run:
//
// - BM_MapScrollFrame: the map lobby of the built assets, opened through the window manager on
//   a real game session, with its level map scrolling without pause from one end to the other
//   (each scroll is the map's own half-second animation); each frame runs the session, the
//   components, the tweens, posted work, the draw list and the render.
// - BM_BaselineTwoPictures: clear, then level 1's two pictures at the board's picture rects
//   inside their masks, as the board benchmark's baseline. Goal: a scrolling lobby frame at
//   most 1.0 times the baseline.
// - BM_SteadyLobbyFrame: the standard lobby at rest with full lives ("Full lives" pulsing);
//   heap allocations per frame (goal: none).

#include <benchmark/benchmark.h>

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
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlHaptics.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/LobbyLayout.h"
#include "game/ui/windows/LobbyScreens.h"
#include "game/ui/windows/LobbyTemplates.h"
#include "game/ui/windows/LobbyWindow.h"
#include "game/ui/windows/ScrollWindow.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/sdk/SDK.h"
#include "shell/ui/WindowsController.h"

namespace {

using namespace Engine;
using GameScripts::UI::LobbyWindow;
using GameScripts::UI::Windows::ScrollWindow;

// The board's picture rects (y up), as the board benchmark draws them.
constexpr UI::Rect TopPicture{30, 890, 1020, 564};
constexpr UI::Rect BottomPicture{30, 296, 1020, 564};

// The lobby's ways out, unused while measuring.
class NoScreens final : public GameScripts::UI::LobbyScreens {
public:
    Task<bool> OpenNoLiveWindow(Core::Interfaces::IWindowsController&,
                                GameScripts::Game&) override {
        co_return false;
    }
    void OpenSettingsWindow(Core::Interfaces::IWindowsController&, GameScripts::Game&) override {}
    void Quit() override {}
};

// One lobby layout on a real session, drawn by the software renderer.
struct Harness : Bench::GameSession {
    std::unique_ptr<Sdl::Renderer> renderer;
    NoScreens screens;
    Random random{7};
    GameScripts::UI::LobbyArt art;
    std::unique_ptr<GameScripts::UI::LobbyTemplateServices> lobbyServices;
    std::unique_ptr<Core::UI::WindowsController> windows;
    std::unique_ptr<GameScripts::Game> game;
    LobbyWindow* lobby = nullptr;
    std::string failure;

    Harness(Sdl::RendererOptions renderOptions, const std::filesystem::path& assets, int layout,
            int level) {
        auto made = Sdl::Renderer::Offscreen(1080, 1920, renderOptions);
        if (!made) {
            failure = made.ErrorMessage();
            return;
        }
        renderer = std::move(*made);
        Open(*renderer, assets);

        store.SetInt("Level", level);
        StartServices();
        art = GameScripts::UI::LobbyArt::Load(*resources);
        lobbyServices = std::make_unique<GameScripts::UI::LobbyTemplateServices>(
            GameScripts::UI::LobbyTemplateServices{screens, random, store, [] {}});
        std::vector<Core::UI::WindowTemplate> templates;
        templates.push_back(
            Core::UI::WindowTemplate::Of<LobbyWindow>([this](UI::Node& parent) -> LobbyWindow& {
                return GameScripts::UI::BuildLobbyWindow(parent, art, *lobbyServices);
            }));
        templates.push_back(
            Core::UI::WindowTemplate::Of<LobbyWindow>([this](UI::Node& parent) -> LobbyWindow& {
                return GameScripts::UI::BuildMapLobbyWindow(parent, art, *lobbyServices);
            }));
        UI::Node& root = canvas.Root().AddChild("Windows");
        root.Transform().StretchToParent();
        windows = std::make_unique<Core::UI::WindowsController>(root, canvas.Root(),
                                                                std::move(templates), &analytics);
        windows->RegisterWindow(layout);
        auto created = GameScripts::Game::Create(*sdk, relay, *services);
        if (!created.Ok()) {
            failure = created.ErrorMessage();
            return;
        }
        game = std::move(created).Value();
        lobby = &windows->Open<LobbyWindow>(std::make_shared<GameScripts::UI::LobbyIntent>(*game));
        for (int i = 0; i < 60; ++i) Frame();  // the first scroll and the first labels
    }

    ~Harness() {
        tweens.KillAll();
        canvas.Clear();
        canvas.Detach();
    }

    // Makes this harness's scheduler and tweens the current ones (two harnesses live at once).
    void MakeCurrent() {
        Scheduler::SetCurrent(&scheduler);
        UI::TweenRunner::SetCurrent(&tweens);
    }
};

struct World {
    std::unique_ptr<Sdl::SdlSystem> sdl;
    std::unique_ptr<Harness> map;
    std::unique_ptr<Harness> standard;
    std::string failure;

    World() {
        Log::SetLevel(Log::Level::Warning);
        const std::filesystem::path assets = SPOTDIFF_ASSETS_DIR;
        sdl = Bench::StartHeadless(assets, failure);
        if (!sdl) return;
        Sdl::RendererOptions options;
        options.missPolicy = Sdl::PictureMissPolicy::DecodeNow;
        options.fontPath = Sdl::FindFont(assets);
        map = std::make_unique<Harness>(options, assets, GameScripts::LobbyLayout::Map, 12);
        standard =
            std::make_unique<Harness>(options, assets, GameScripts::LobbyLayout::Standard, 12);
        map->MakeCurrent();
        if (!map->failure.empty()) failure = map->failure;
        if (!standard->failure.empty()) failure = standard->failure;
    }
};

World& TheWorld() {
    static World* world = new World;  // SDL stays up for the whole run
    return *world;
}

void BM_BaselineTwoPictures(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.failure.empty()) {
        state.SkipWithError(w.failure.c_str());
        return;
    }
    Harness& h = *w.map;
    const auto top = h.resources->LoadPicture("Images/1_top");
    const auto bottom = h.resources->LoadPicture("Images/1_bottom");
    if (!top || !bottom) {
        state.SkipWithError("level 1 has no pictures in the assets");
        return;
    }
    UI::DrawList list;
    list.clearColor = {1, 0.96f, 0.88f, 1};
    // Each inside its mask, as the board draws them.
    list.commands.push_back(UI::DrawCommand::OfPicture(*top, TopPicture).ClipTo(TopPicture));
    list.commands.push_back(
        UI::DrawCommand::OfPicture(*bottom, BottomPicture).ClipTo(BottomPicture));
    for (int i = 0; i < 3; ++i) {
        h.renderer->Render(list);
        h.renderer->Present();
    }
    for (auto _ : state) {
        h.renderer->Render(list);
        h.renderer->Present();
    }
}

void BM_MapScrollFrame(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.failure.empty()) {
        state.SkipWithError(w.failure.c_str());
        return;
    }
    Harness& h = *w.map;
    h.MakeCurrent();
    ScrollWindow& map =
        *h.lobby->GetNode().Find("content/safeArea/Scroll")->GetComponent<ScrollWindow>();
    int target = 24;
    std::int64_t scrolls = 0;
    for (auto _ : state) {
        if (!map.ScrollTween().IsActive()) {
            map.MoveToLevelButton(target);
            target = 24 - target;
            ++scrolls;
        }
        h.Frame();
    }
    state.counters["scrolls"] = static_cast<double>(scrolls);
    if (state.iterations() >= 120 && scrolls < 2) state.SkipWithError("the map did not scroll");
}

void BM_SteadyLobbyFrame(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.failure.empty()) {
        state.SkipWithError(w.failure.c_str());
        return;
    }
    Harness& h = *w.standard;
    h.MakeCurrent();
    for (int i = 0; i < 60; ++i) h.Frame();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto before = Bench::AllocationCount();
        h.Frame();
        allocations += Bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

BENCHMARK(BM_BaselineTwoPictures)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MapScrollFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SteadyLobbyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return Engine::Bench::RunWithRatios(
               argc, argv, 5,
               {{"BM_MapScrollFrame/min_time:1.000", "BM_BaselineTwoPictures/min_time:1.000", 1.0}})
               ? 0
               : 1;
}
