#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/scenes/SceneContext.h"

namespace Core::Scenes {

// The one way to make a SceneContext, for the app, the benchmarks and the tests: every part by
// name. Build() refuses a context with a part left out, naming it, so a part added to the
// context fails every wiring that does not give it instead of running without it. The hooks
// that may be absent (a console, the picture and screen preparation) are said to be so with
// their own setter.
class SceneContextBuilder {
public:
    SceneContextBuilder() = default;
    // Every part of `context`, for a scene that hands another scene the same surroundings
    // with a part or two of its own.
    static SceneContextBuilder From(const SceneContext& context);

    SceneContextBuilder& Canvas(Engine::UI::Canvas& canvas);
    SceneContextBuilder& Resources(Engine::Resources& resources);
    SceneContextBuilder& Store(Engine::IKeyValueStore& store);
    SceneContextBuilder& Clock(const Engine::IClock& clock);
    SceneContextBuilder& Scheduler(Engine::Scheduler& scheduler);
    SceneContextBuilder& FrameLoop(Engine::FrameLoop& frameLoop);
    SceneContextBuilder& Audio(Engine::IAudioSource& effects, Engine::IAudioSource& music);
    SceneContextBuilder& Haptics(Engine::IHaptics& haptics);
    SceneContextBuilder& Random(Engine::Random& random);
    SceneContextBuilder& Relay(Core::MonoEventsBroadcaster& eventsBroadcaster);
    SceneContextBuilder& Keys(KeyEvents& keys);
    SceneContextBuilder& Launch(const LaunchOptions& launch);
    SceneContextBuilder& RequestReload(std::function<void(std::string_view)> requestReload);
    SceneContextBuilder& RequestQuit(std::function<void()> requestQuit);
    // The console, or null for a run without one.
    SceneContextBuilder& Console(Engine::ConsoleRegistry* console);

    // What a renderer does for the screens, all at once.
    struct PictureHooks {
        std::function<void(const Engine::Picture&)> prefetchPicture;
        std::function<bool(const Engine::Picture&)> pictureReady;
        std::function<void()> prepareScreen;
        std::function<void(const std::vector<const Engine::Picture*>&)> preparePictures;
        std::function<std::optional<std::string>(const Engine::Picture&)> pictureFault = {};
        std::function<void(std::function<void()>)> prepareScreenAhead = {};
    };
    SceneContextBuilder& Pictures(PictureHooks hooks);
    // How files left out of the start-up download are fetched; not given: every file is there.
    SceneContextBuilder& FetchFile(
        std::function<void(const std::filesystem::path&, std::function<void(bool)>)> fetch);
    // No renderer (tests): nothing is prefetched or prepared and every picture counts as ready.
    SceneContextBuilder& WithoutRenderer();

    // Throws std::logic_error "SceneContext: no X given" for the first part left out.
    std::unique_ptr<SceneContext> Build() const;

private:
    Engine::UI::Canvas* _canvas = nullptr;
    Engine::Resources* _resources = nullptr;
    Engine::IKeyValueStore* _store = nullptr;
    const Engine::IClock* _clock = nullptr;
    Engine::Scheduler* _scheduler = nullptr;
    Engine::FrameLoop* _frameLoop = nullptr;
    Engine::IAudioSource* _effects = nullptr;
    Engine::IAudioSource* _music = nullptr;
    Engine::IHaptics* _haptics = nullptr;
    Engine::Random* _random = nullptr;
    Core::MonoEventsBroadcaster* _relay = nullptr;
    KeyEvents* _keys = nullptr;
    const LaunchOptions* _launch = nullptr;
    std::function<void(std::string_view)> _requestReload;
    std::function<void()> _requestQuit;
    Engine::ConsoleRegistry* _console = nullptr;
    bool _consoleGiven = false;
    PictureHooks _pictures;
    bool _picturesGiven = false;
    std::function<void(const std::filesystem::path&, std::function<void(bool)>)> _fetchFile;
};

}  // namespace Core::Scenes
