#pragma once

// What the benchmarks of the lobby and the game screen run on, wired as the executable wires
// a session: silent audio, recorded haptics, the settings store in memory, the built assets,
// a manual clock and its scheduler, the frame loop with the relay, the tweens and the canvas,
// the game's sound, the SDK with its config loaded, and the game's services. A benchmark's
// harness derives from it and adds its windows.

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/support/SilentAnalytics.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/IAudioSource.h"
#include "engine/core/MemoryKeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlHaptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/GameServices.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/sdk/SDK.h"

namespace Engine::Bench {

struct GameSession {
    static constexpr float FrameSeconds = 1.0f / 60;

    std::unique_ptr<Sdl::AudioDevice> audio;
    std::unique_ptr<IAudioSource> effects, music;
    ManualClock clock{std::chrono::system_clock::now()};
    std::unique_ptr<Sdl::SdlHaptics> haptics;
    MemoryKeyValueStore store;
    std::unique_ptr<Resources> resources;
    Scheduler scheduler{clock};
    ScopedScheduler schedulerScope{scheduler};
    FrameLoop loop{scheduler};
    UI::TweenRunner tweens;
    UI::ScopedTweenRunner tweenScope{tweens};
    UI::Canvas canvas;
    Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    SilentAnalytics analytics;
    std::unique_ptr<GameScripts::Audio> sound;
    std::unique_ptr<Core::SDK::SDK> sdk;
    std::unique_ptr<GameScripts::GameServices> services;
    UI::DrawList drawList;

    // Opens the silent audio, the haptics and the assets, and runs the relay, the tweens and
    // the canvas (1080 by 1920) on the frame loop, each frame drawn by `renderer`.
    void Open(Sdl::Renderer& renderer, const std::filesystem::path& assets) {
        audio = Sdl::AudioDevice::Open(Sdl::AudioDevice::Mode::Silent);
        effects = audio->CreateEffectsSource();
        music = audio->CreateMusicSource();
        haptics = std::make_unique<Sdl::SdlHaptics>(Sdl::SdlHaptics::Mode::RecordOnly, clock);
        resources = std::make_unique<Resources>(assets);
        relay.Awake();
        relay.AttachTo(loop);
        tweens.Attach(loop);
        loop.Render.Add([this, &renderer](float) {
            canvas.BuildDrawList(drawList);
            renderer.Render(drawList);
            renderer.Present();
        });
        canvas.Attach(loop);
        canvas.SetScreenSize(1080, 1920);
    }

    // Starts the sound on the store as it is, then the SDK, running frames until its config
    // has loaded, then the game's services.
    void StartServices() {
        sound = std::make_unique<GameScripts::Audio>(*music, *effects, *resources, store);
        sound->Awake();
        sound->OnEnable();
        sdk = std::make_unique<Core::SDK::SDK>(*resources);
        sdk->Initialize();
        for (int i = 0; i < 200 && !sdk->RemoteConfig().Initialized(); ++i) Frame();
        services = std::make_unique<GameScripts::GameServices>(
            GameScripts::GameServices{store, *resources, *haptics, clock, scheduler, analytics});
    }

    void Frame() {
        clock.AdvanceSeconds(FrameSeconds);
        loop.RunFrame(FrameSeconds);
    }
};

}  // namespace Engine::Bench
