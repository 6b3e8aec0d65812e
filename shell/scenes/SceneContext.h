#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ConsoleRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/IAudioSource.h"
#include "engine/core/IHaptics.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/scenes/KeyEvents.h"
#include "shell/scenes/LaunchOptions.h"

namespace Core::Scenes {

// Everything a scene may use. The app owns all of it for the whole process: it outlives every
// scene and survives a scene reload. Handed to IScene::Build. Made by SceneContextBuilder only
// (the app, the benchmarks and the tests alike): a part added here is added to the builder,
// whose Build() then fails every wiring that leaves it out.
struct SceneContext {
    Engine::UI::Canvas& canvas;  // the scene builds its nodes under canvas.Root()
    Engine::Resources& resources;
    Engine::IKeyValueStore& store;  // the player's save
    const Engine::IClock& clock;
    Engine::Scheduler& scheduler;
    Engine::FrameLoop& frameLoop;
    Engine::IAudioSource& effects;  // one channel: a new clip cuts the old one
    Engine::IAudioSource& music;
    Engine::IHaptics& haptics;
    Engine::Random& random;
    // The one relay of the frame, pause, focus and quit callbacks, for the game's objects.
    Core::MonoEventsBroadcaster& eventsBroadcaster;
    KeyEvents& keys;
    const LaunchOptions& launch;
    // Decodes a picture on the worker thread now, so that its first draw does not wait.
    std::function<void(const Engine::Picture&)> prefetchPicture;
    // Tears the scene down at the end of this frame and builds the named scene ("Lobby"); an
    // empty name builds the same scene again. An unknown name is logged and changes nothing.
    std::function<void(std::string_view sceneName)> requestReload;
    // Ends the run at the end of this frame.
    std::function<void()> requestQuit;
    // The testers' debug console, where a scene registers its commands (they leave with the
    // scene); null where there is none (tests).
    Engine::ConsoleRegistry* console = nullptr;
    // Whether a prefetched picture is decoded and in its texture, so that a screen can wait
    // for its pictures before it shows. Unset (tests): every picture counts as ready.
    std::function<bool(const Engine::Picture&)> pictureReady = {};
    // Readies everything the canvas may draw, hidden parts included, without drawing:
    // interface art decoded and composed at its drawn sizes and tints, labels rendered, fonts
    // opened at their sizes. Call it when a screen has been built (and while the splash waits)
    // so that no first frame or first show pays for them. Unset (tests): does nothing.
    std::function<void()> prepareScreen = {};
    // Decodes and uploads interface art now that a window will draw once it opens (a result
    // window's trophy), so that its first draw waits for nothing. Unset (tests): does nothing.
    std::function<void(const std::vector<const Engine::Picture*>&)> preparePictures = {};
    // Fetches a file the platform left out of the start-up download (a page's level
    // pictures), then calls back on the main thread with whether it is there. Unset (tests):
    // every file is there.
    std::function<void(const std::filesystem::path&, std::function<void(bool)>)> fetchFile = {};
    // Why a picture cannot be shown (its file could not be decoded), once the renderer has
    // tried; nothing while it is fine or not tried yet. Unset (tests): no picture fails.
    std::function<std::optional<std::string>(const Engine::Picture&)> pictureFault = {};
    // The same readying as prepareScreen, spread over the coming frames a slice at a time, so
    // that the frames the player sees meanwhile stay short; then calls `ready` (when set), in
    // the frame the work is done and before that frame is drawn. For a window kept hidden
    // until it is ready, and for a screen built ahead of its showing (the game screen, built
    // closed behind the lobby). A picture still on its way holds nothing up: it shows when it
    // comes. Unset (tests): nothing is readied, and `ready` is the caller's to call at once.
    std::function<void(std::function<void()> ready)> prepareScreenAhead = {};
};

}  // namespace Core::Scenes
