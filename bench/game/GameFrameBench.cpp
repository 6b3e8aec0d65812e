// One frame of the game's logic in steady state: the relay's OnUpdate, the lives tick, the
// session tick and the level tick, with a level running and lives recovering. Reports the
// time per frame and the heap allocations per frame (the goal is none).

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "shell/sdk/SDK.h"
#include "tests/game/GameTestSupport.h"

namespace {

using namespace GameScripts::Testing;

void GameFrame(benchmark::State& state) {
    GameWorld world;
    // Long enough that neither the level nor the next life ends during the run.
    world.assets.Write("RemoteConfig.json", R"({
        "timer_parameters": {"level_time_length": 100000, "time_penalty": 5},
        "max_health": 5, "health_restore_time": 100000, "default_hints": 3,
        "local_levels_config": "LevelsConfig"})");
    WritePlayableLevels(world.assets, 30);
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    relay.Awake();
    RecordingAudioSource music;
    RecordingAudioSource sound;
    GameScripts::Audio audio{music, sound, world.resources, world.store};
    audio.Awake();
    audio.OnEnable();
    Core::SDK::SDK sdk{world.resources};
    sdk.Initialize();
    world.frames.driver.AdvanceSeconds(2.0);

    FakeWindowsController windows;
    auto made = GameScripts::Game::Create(sdk, relay, world.services);
    if (!made) {
        state.SkipWithError(made.ErrorMessage().c_str());
        return;
    }
    GameScripts::Game& game = **made;
    game.LiveController().HitHealth();  // lives recovering: the lives tick does real work
    game.CreateNewLevel();
    game.StartLevel();
    FakeLevelView board;
    game.Level()->BindViewToLevel(board);

    world.frames.scheduler.BeginFrame(1.0f / 60.0f);
    relay.Update();  // warm-up

    const long long before = static_cast<long long>(Engine::Bench::AllocationCount());
    for (auto _ : state) {
        relay.Update();
        benchmark::DoNotOptimize(game.Level()->Timer());
    }
    const long long allocated = static_cast<long long>(Engine::Bench::AllocationCount()) - before;
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    if (game.Level()->State() != GameScripts::Levels::Level::LevelState::Started) {
        state.SkipWithError("the level ended during the run");
    } else if (game.Level()->Timer() > 100000.0f - 60.0f) {
        state.SkipWithError("the level's countdown did not run");
    }
}
BENCHMARK(GameFrame)->Iterations(2'000'000);

}  // namespace

BENCHMARK_MAIN();
