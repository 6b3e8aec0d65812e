#pragma once

// A scene's surroundings for in-process tests: manual time, a frame loop with the relay
// attached, a canvas, an in-memory save, key events and launch options. The test brings the
// resources, the audio sources and the haptics (usually recorders) and drives frames itself.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/scenes/IScene.h"
#include "shell/scenes/SceneContext.h"
#include "shell/scenes/SceneContextBuilder.h"

namespace Core::Scenes::Testing {

class SceneTestContext {
public:
    SceneTestContext(Engine::Resources& resources, Engine::IAudioSource& effects,
                     Engine::IAudioSource& music, Engine::IHaptics& haptics)
        : contextOwner(
              SceneContextBuilder()
                  .Canvas(canvas)
                  .Resources(resources)
                  .Store(store)
                  .Clock(clock)
                  .Scheduler(scheduler)
                  .FrameLoop(loop)
                  .Audio(effects, music)
                  .Haptics(haptics)
                  .Random(random)
                  .Relay(relay)
                  .Keys(keys)
                  .Launch(launch)
                  .RequestReload([this](std::string_view name) { reloads.emplace_back(name); })
                  .RequestQuit([this] { ++quits; })
                  .Console(nullptr)
                  .WithoutRenderer()
                  .Build()),
          context(*contextOwner) {
        relay.Awake();
        relay.AttachTo(loop);
        loop.Update.Add([this](float dt) {
            if (scene) scene->Update(dt);
        });
        canvas.Attach(loop);
    }
    ~SceneTestContext() {
        if (scene) scene->Teardown();
        canvas.Detach();
    }
    SceneTestContext(const SceneTestContext&) = delete;
    SceneTestContext& operator=(const SceneTestContext&) = delete;

    // Builds `made` as the running scene; it is torn down at the end of the test.
    template <class T>
    T& Run(std::unique_ptr<T> made) {
        T& built = *made;
        scene = std::move(made);
        scene->Build(context);
        return built;
    }
    // Runs `count` frames of `dt` seconds of game time each.
    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) {
            clock.AdvanceSeconds(dt);
            loop.RunFrame(dt);
        }
    }

    Engine::ManualClock clock{std::chrono::system_clock::now()};
    Engine::Scheduler scheduler{clock};
    Engine::ScopedScheduler schedulerScope{scheduler};
    Engine::FrameLoop loop{scheduler};
    Engine::UI::Canvas canvas;
    Engine::MemoryKeyValueStore store;  // the player's save
    Engine::Random random{3};
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    KeyEvents keys;
    LaunchOptions launch;
    std::vector<std::string> reloads;  // the scene names asked for, "" for the same scene
    int quits = 0;
    std::unique_ptr<SceneContext> contextOwner;
    SceneContext& context;
    std::unique_ptr<IScene> scene;
};

}  // namespace Core::Scenes::Testing
