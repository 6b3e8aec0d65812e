#include "app/Application.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/delivery/DeliverySettings.h"
#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/FrameStatsOverlay.h"
#include "app/OffsetClock.h"
#include "app/SafeAreaInsets.h"
#include "app/SaveNoticeOverlay.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTargets.h"
#include "engine/core/ConsoleRegistry.h"
#include "engine/core/ConsoleSession.h"
#include "engine/core/Log.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/DisplayInfo.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/Fonts.h"
#include "engine/sdl/InputTranslator.h"
#include "engine/sdl/Platform.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlHaptics.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/Window.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/ui/ConsoleOverlay.h"
#include "game/Cheats.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/scenes/KeyEvents.h"
#include "shell/scenes/SceneContext.h"
#include "shell/scenes/SceneContextBuilder.h"

namespace App {

namespace {

using namespace Engine;
using PointerType = UI::PointerInput::Type;

constexpr double TargetFrameSeconds = 1.0 / 60.0;
constexpr double LongestFrameSeconds = 0.1;  // a stall (a breakpoint, a drag of the window)

// An explicit --data-dir wins, then the per-user folder; if SDL names none, a folder relative to
// the working directory is used.
std::filesystem::path ResolveDataDir(const AppOptions& options) {
    if (!options.launch.dataDir.empty()) return options.launch.dataDir;
    auto pref = Sdl::SdlSystem::PrefPath("spotdiff", "spotdiff");
    return pref.empty() ? std::filesystem::path("spotdiff-data") : pref;
}

std::filesystem::path ResolveAssetsDir(const AppOptions& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    return Sdl::SdlSystem::BasePath() / "assets";
}

// Everything that lives for the run, in construction order; members are destroyed in reverse,
// so the scene goes first and SDL last.
class Runtime final : public IScriptHost {
public:
    Runtime(const AppOptions& options, const SceneRegistry& scenes)
        : _options(options), _scenes(scenes) {}

    // Checks the options, starts everything and builds the first scene: ExitOk, or the code
    // the run ends with at once.
    int Begin();
    // One frame; false once the game is to quit.
    bool Frame();
    // After the last frame: tears the scene down, reports; the run's exit code.
    int Finish();

    void ScriptPointer(PointerType type, int id, float x, float y) override {
        _pending.push_back({PendingInput::Kind::Pointer,
                            {type, id, Sdl::ReferenceToViewport(_renderer->GetViewport(), x, y)},
                            {}});
    }
    void ScriptKey(std::string_view name) override {
        if (!Sdl::PushKey(name)) {
            Log::Warning("Script: there is no key named '{}'", name);
            return;
        }
        // Taken in now, so that the key lands in the frame's input after the lines before it.
        Sdl::PumpEvents(_input);
    }
    void ScriptScreenshot(const std::filesystem::path& path) override {
        _screenshots.push_back(path);
    }
    void ScriptQuit() override { _quit = true; }
    Result<std::string> ScriptCheat(const std::vector<std::string>& words) override {
        return _consoleRegistry.Run(words.front(), {words.begin() + 1, words.end()});
    }
    Result<UI::Vector2> ScriptFindNode(std::string_view windowAndName) override {
        const std::size_t slash = windowAndName.find('/');
        auto found = FindNodeTarget(*_canvas, windowAndName.substr(0, slash),
                                    windowAndName.substr(slash + 1));
        if (!found.Ok()) return found;
        return ViewportToReference(*found);
    }
    Result<UI::Vector2> ScriptFindDifference(int difference, bool bottom) override {
        auto found = FindDifferenceTarget(*_canvas, difference, bottom);
        if (!found.Ok()) return found;
        return ViewportToReference(*found);
    }

private:
    int Start();
    void Wire();
    void BuildScene();
    void ReloadScene(std::string_view name);
    void TeardownScene();
    void UpdateScreen();
    // A viewport position as a point of the reference canvas (origin top-left).
    UI::Vector2 ViewportToReference(UI::Vector2 point) const;
    void Render();
    double NextDeltaTime();
    void BuildOverlays();
    void ShowSaveNotice();
    void PrepareScreen();
    // A frame's slice of the readying asked for ahead (SceneContext::prepareScreenAhead).
    void PrepareAheadSlice();
    // About 3 ms of composing in software: a frame stays well inside its 16.7 ms with its slice
    // (one large panel's sprite alone, made whole, is about 6 ms at 1080 x 1920).
    static constexpr std::size_t AheadBytesPerFrame = std::size_t{3} << 20;
    // The most frames a window waits for its readying (a canvas of far more art than any
    // screen has): then it shows, and what is left is made at its first draws.
    static constexpr int MaxAheadFrames = 30;
    // A test's question about the running game, answered as JSON (the page's spotdiffQuery).
    std::string Query(std::string_view question);
    // A viewport rect as the window's points (origin top-left), which a page's CSS px are.
    UI::Rect ViewportToWindowPoints(const UI::Rect& rect) const;
    // Handles the keys of the debug console and the frame timer; true when one took the key.
    bool TakeToolKey(std::string_view key);
    void ReportFocus();
    void TrackFingers(const UI::PointerInput& pointer);

    const AppOptions& _options;
    const SceneRegistry& _scenes;
    std::filesystem::path _dataDir, _assetsDir;

    std::unique_ptr<Sdl::SdlSystem> _sdl;
    std::unique_ptr<Sdl::Window> _window;
    std::unique_ptr<Sdl::Renderer> _renderer;
    std::unique_ptr<Sdl::AudioDevice> _audio;
    std::unique_ptr<IAudioSource> _effects, _music;
    std::unique_ptr<IClock> _clock;
    ManualClock* _fixedClock = nullptr;
    std::unique_ptr<Sdl::SdlHaptics> _haptics;
    std::unique_ptr<IHaptics> _platformHaptics;  // a browser's vibrator, which SDL cannot reach
    std::unique_ptr<IKeyValueStore> _store;
    std::unique_ptr<Resources> _resources;
    std::unique_ptr<Random> _random;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ScopedScheduler> _schedulerScope;
    std::unique_ptr<FrameLoop> _loop;
    std::unique_ptr<UI::Canvas> _canvas;
    Sdl::InputTranslator _input;
    Engine::Event<> _quitting;  // the process is about to quit: the relay's quit step
    std::unique_ptr<Core::MonoEventsBroadcaster> _relay;
    Core::Scenes::KeyEvents _keys;
    Core::Scenes::LaunchOptions _launch;  // the options, with the data folder resolved
    std::unique_ptr<Core::Scenes::SceneContext> _context;
    std::unique_ptr<ScriptRunner> _script;
    const SceneRegistry::Entry* _sceneEntry = nullptr;
    const SceneRegistry::Entry* _reloadEntry = nullptr;  // the scene to build at the frame's end
    std::unique_ptr<Core::Scenes::IScene> _scene;

    // This frame's input, in the order it came: delivered in the frame's input phase.
    struct PendingInput {
        enum class Kind { Pointer, Back, Key, Text } kind;
        UI::PointerInput pointer;
        std::string key;  // Key: SDL's name for it; Text: what was typed
    };
    std::vector<PendingInput> _pending;
    std::vector<std::filesystem::path> _screenshots;
    UI::DrawList _drawList;
    UI::DrawList _prepareList;
    bool _preparingAhead = false;
    int _aheadFrames = 0;
    std::vector<std::function<void()>> _whenPreparedAhead;
    Sdl::Viewport _viewport;
    bool _quit = false;
    IClock::Monotonic _lastFrame{0};
    std::optional<FramePacer> _pacer;

    // Testers' tools: the debug console (only with --console or in a debug build) and the
    // frame timer, whose live panel F3 shows in any build.
    ConsoleRegistry _consoleRegistry;
    ConsoleSession _console{_consoleRegistry};
    bool _consoleReachable = false;
    bool _windowFocused = true;     // as the window last said
    bool _reportedFocus = true;     // as the scenes were last told
    std::vector<int> _fingersDown;  // for the console's three-finger tap
    FrameStats _frameStats;
    bool _statsVisible = false;
    // Belongs to the canvas's nodes and goes with them, so TeardownScene clears the pointer.
    FrameStatsOverlay* _statsOverlay = nullptr;
};

int Runtime::Start() {
    _dataDir = ResolveDataDir(_options);
    _launch = _options.launch;
    _launch.dataDir = _dataDir;
    std::error_code error;
    std::filesystem::create_directories(_dataDir, error);
    const bool everyLine = _options.verbose || Sdl::ConsoleShowsEveryLine();
    Log::Init(_dataDir, true, {}, everyLine ? Log::Level::Debug : Log::Level::Warning);
    Log::SetLevel(_options.logLevel.value_or(DefaultLogLevel()));
    const std::uint64_t seed =
        _options.seed ? *_options.seed
                      : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    // The first line of every run: enough to tell the build and to replay the run.
    Log::Info("spotdiff {} starting; seed {}; options: {}", Version(), seed,
              _options.commandLine.empty() ? "(none)" : _options.commandLine);
    // Before the service host starts its analytics clients: where they keep their state.
    Quorvel::Modules::Delivery::ClientEnvironment::Configure(_dataDir, _options.analyticsEndpoint,
                                                             std::string(Version()));
    _assetsDir = ResolveAssetsDir(_options);
    Log::Info("Data folder '{}', assets '{}'", _dataDir.string(), _assetsDir.string());

    const auto mode = _options.launch.headless ? Sdl::VideoMode::Headless : Sdl::VideoMode::Display;
    auto started = Sdl::SdlSystem::Start(mode);
    if (!started.system) {
        if (started.failure == Sdl::SdlSystem::Failure::NoDisplay) {
            std::fprintf(stderr,
                         "spotdiff: no display to open a window on (%s).\n"
                         "Run with --headless to play without a window (add --script FILE to "
                         "drive it).\n",
                         started.message.c_str());
            Log::Error("No display: {}", started.message);
            return ExitNoDisplay;
        }
        std::fprintf(stderr, "spotdiff: SDL could not start: %s\n", started.message.c_str());
        return ExitFailure;
    }
    _sdl = std::move(started.system);

    Sdl::WindowOptions windowOptions;
    windowOptions.width = _options.windowWidth;
    windowOptions.height = _options.windowHeight;
    windowOptions.fullscreen = _options.fullscreen;
    auto window = Sdl::Window::Create(windowOptions);
    if (!window) {
        std::fprintf(stderr, "spotdiff: %s\n", window.ErrorMessage().c_str());
        return ExitFailure;
    }
    _window = std::move(*window);

    const Sdl::RendererOptions renderOptions =
        GameRendererOptions(_assetsDir, _options.launch.headless);
    auto renderer = Sdl::Renderer::ForWindow(
        *_window,
        _options.launch.headless ? Sdl::RendererKind::Software : Sdl::RendererKind::Hardware,
        renderOptions);
    if (!renderer) {
        std::fprintf(stderr, "spotdiff: %s\n", renderer.ErrorMessage().c_str());
        return ExitFailure;
    }
    _renderer = std::move(*renderer);

    _audio = Sdl::AudioDevice::Open(_options.launch.headless ? Sdl::AudioDevice::Mode::Silent
                                                             : Sdl::AudioDevice::Mode::Output);
    _effects = _audio->CreateEffectsSource();
    _music = _audio->CreateMusicSource();

    if (_options.fixedDt) {
        auto clock = std::make_unique<ManualClock>(std::chrono::system_clock::now());
        _fixedClock = clock.get();
        _clock = std::move(clock);
    } else {
        _clock = std::make_unique<SystemClock>();
    }
    if (_launch.clockOffsetSeconds != 0) {
        _clock = std::make_unique<OffsetClock>(std::move(_clock),
                                               std::chrono::seconds(_launch.clockOffsetSeconds));
        Log::Info("The clock runs {} s off the real time", _launch.clockOffsetSeconds);
    }
    _haptics = std::make_unique<Sdl::SdlHaptics>(_options.launch.headless
                                                     ? Sdl::SdlHaptics::Mode::RecordOnly
                                                     : Sdl::SdlHaptics::Mode::Device,
                                                 *_clock);
    if (!_options.launch.headless) _platformHaptics = Sdl::PlatformHaptics();
    // Commits and syncs run on the store's own thread: no frame waits for the disk.
    _store = std::make_unique<SqliteKeyValueStore>(_dataDir, *_clock,
                                                   SqliteKeyValueStore::Drive::Worker);
    _resources = std::make_unique<Resources>(_assetsDir);

    _random = std::make_unique<Random>(seed);
    Log::Info("Random seed {} (replay with --seed {})", seed, seed);
    if (_options.launch.logModules) {
        Log::Info("Logging mask set to {:#x}", *_options.launch.logModules);
    }

    _scheduler = std::make_unique<Scheduler>(*_clock);
    _schedulerScope = std::make_unique<ScopedScheduler>(*_scheduler);
    _loop = std::make_unique<FrameLoop>(*_scheduler);
    _canvas = std::make_unique<UI::Canvas>();
    return ExitOk;
}

void Runtime::Wire() {
    _input.Pointer.Add([this](const UI::PointerInput& p) {
        _pending.push_back({PendingInput::Kind::Pointer, p, {}});
    });
    _input.Back.Add([this] { _pending.push_back({PendingInput::Kind::Back, {}, {}}); });
    _input.Key.Add([this](std::string_view key) {
        _pending.push_back({PendingInput::Kind::Key, {}, std::string(key)});
    });
    _input.TextTyped.Add([this](std::string_view text) {
        _pending.push_back({PendingInput::Kind::Text, {}, std::string(text)});
    });
    _input.PauseChanged.Add([this](bool paused) { _relay->OnApplicationPause(paused); });
    _input.FocusChanged.Add([this](bool focused) {
        _windowFocused = focused;
        ReportFocus();
    });
    _input.Quit.Add([this] { _quit = true; });

    // The frame timer's input phase ends where the update phase begins.
    _loop->Update.Add([this](float) { _frameStats.End(FrameStats::Phase::Input); });
    // The relay's OnUpdate comes first in the update phase, before the scene's own Update.
    _relay = std::make_unique<Core::MonoEventsBroadcaster>(_quitting);
    _relay->Awake();
    _relay->AttachTo(*_loop);
    // The analytics modules hear pauses and the quit through the relay (pausing flushes their
    // queues; quitting waits for them at most 2 s).
    _relay->ApplicationPauseChanged.Add(
        [](bool paused) { Quorvel::Modules::AppLifecycle::PauseChanged().Raise(paused); });
    _relay->ApplicationQuit.Add([] { Quorvel::Modules::AppLifecycle::Quitting().Raise(); });
    _loop->LateUpdate.Add([](float) { Quorvel::Modules::AppLifecycle::FrameEnded(); });

    _loop->Input.Add([this](float) {
        // Handlers may cause more input (a cancel on a reload): walk a stable copy.
        for (std::size_t i = 0; i < _pending.size(); ++i) {
            const PendingInput input = _pending[i];
            switch (input.kind) {
                case PendingInput::Kind::Pointer:
                    TrackFingers(input.pointer);
                    _canvas->Events().Process(input.pointer);
                    break;
                case PendingInput::Kind::Back:
                    // The console sits above every window: back closes it first.
                    if (_console.IsOpen()) {
                        _console.SetOpen(false);
                    } else {
                        _keys.Back.Raise();
                    }
                    break;
                case PendingInput::Kind::Key:
                    if (!TakeToolKey(input.key)) _keys.KeyPressed.Raise(input.key);
                    break;
                case PendingInput::Kind::Text:
                    if (_console.IsOpen()) _console.Type(input.key);
                    break;
            }
        }
        _pending.clear();
    });
    _loop->Update.Add([this](float dt) {
        if (_scene) _scene->Update(dt);
    });
    // Subscribed before the canvas attaches, so a node destroyed this frame is drawn once more.
    _loop->Render.Add([this](float) { Render(); });
    _canvas->Attach(*_loop);

    _context =
        Core::Scenes::SceneContextBuilder()
            .Canvas(*_canvas)
            .Resources(*_resources)
            .Store(*_store)
            .Clock(*_clock)
            .Scheduler(*_scheduler)
            .FrameLoop(*_loop)
            .Audio(*_effects, *_music)
            .Haptics(_platformHaptics ? *_platformHaptics : *_haptics)
            .Random(*_random)
            .Relay(*_relay)
            .Keys(_keys)
            .Launch(_launch)
            .RequestReload([this](std::string_view name) { ReloadScene(name); })
            .RequestQuit([this] {
                if (Sdl::EndRunOnPlayersRequest()) _quit = true;
            })
            .Console(&_consoleRegistry)
            .Pictures({
                .prefetchPicture = [this](const Picture& picture) { _renderer->Prefetch(picture); },
                .pictureReady =
                    [this](const Picture& picture) { return _renderer->PictureReady(picture); },
                .prepareScreen = [this] { PrepareScreen(); },
                .preparePictures =
                    [this](const std::vector<const Picture*>& pictures) {
                        _prepareList.Clear();
                        for (const Picture* picture : pictures) {
                            if (!picture) continue;
                            _prepareList.commands.push_back(UI::DrawCommand::OfPicture(
                                *picture, {0, 0, static_cast<float>(picture->Width()),
                                           static_cast<float>(picture->Height())}));
                        }
                        _renderer->Prepare(_prepareList);
                    },
                .pictureFault =
                    [this](const Picture& picture) { return _renderer->PictureFault(picture); },
                .prepareScreenAhead =
                    [this](std::function<void()> ready) {
                        if (!_preparingAhead) _aheadFrames = 0;
                        _preparingAhead = true;
                        if (ready) _whenPreparedAhead.push_back(std::move(ready));
                    },
            })
            .FetchFile(&Sdl::FetchInBackground)
            .Build();

    // Typed text is for the console only: on a phone, its keyboard shows while it is open.
    Sdl::SetTextInput(false);
    _console.OpenChanged.Add([this](bool open) {
        Sdl::SetTextInput(open);
        ReportFocus();
    });
}

void Runtime::ReportFocus() {
    // The open console holds the keys and the taps: to the game it is focus lost, so the
    // level's clock stops under it as under any pop-up.
    const bool focused = _windowFocused && !_console.IsOpen();
    if (focused == _reportedFocus) return;
    _reportedFocus = focused;
    _relay->OnApplicationFocus(focused);
}

bool Runtime::TakeToolKey(std::string_view key) {
    if (key == "F3") {
        _statsVisible = !_statsVisible;
        // There is no overlay until a scene has been built; the flag is kept regardless, and
        // BuildOverlays passes it to the next panel.
        if (_statsOverlay) _statsOverlay->SetVisible(_statsVisible);
        return true;
    }
    if (_consoleReachable && ConsoleSession::IsToggleKey(key)) {
        _console.Toggle();
        return true;
    }
    return _console.HandleKey(key);
}

void Runtime::TrackFingers(const UI::PointerInput& pointer) {
    if (pointer.pointerId < 0) return;  // the mouse and its stand-in fingers
    const auto it = std::find(_fingersDown.begin(), _fingersDown.end(), pointer.pointerId);
    if (pointer.type == UI::PointerInput::Type::Down) {
        if (it == _fingersDown.end()) _fingersDown.push_back(pointer.pointerId);
        // Toggles as the third finger lands. A fourth makes the count 4 and does nothing, and
        // lifting it back to 3 doesn't toggle again, as only a press gets here.
        if (_fingersDown.size() == 3 && _consoleReachable) _console.Toggle();
    } else if (pointer.type != UI::PointerInput::Type::Move && it != _fingersDown.end()) {
        _fingersDown.erase(it);
    }
}

void Runtime::BuildOverlays() {
    // Both live above the scene's own nodes and are built again over every new scene.
    if (_consoleReachable) UI::ConsoleOverlay::Build(_canvas->Root(), _console);
    _statsOverlay = &FrameStatsOverlay::Build(_canvas->Root(), _frameStats, _statsVisible);
    ShowSaveNotice();
}

void Runtime::ShowSaveNotice() {
    // What the save has to tell the player (damaged, not kept this run, can't be written right
    // now), once per cause, over whatever scene is showing.
    if (const std::string notice = _store->TakeNotice(); !notice.empty()) {
        Log::Info("Told the player: {}", notice);
        SaveNoticeOverlay::Build(_canvas->Root(), notice);
    }
}

void Runtime::PrepareScreen() {
    _canvas->BuildPrepareList(_prepareList);
    _renderer->Prepare(_prepareList);
}

void Runtime::PrepareAheadSlice() {
    if (!_preparingAhead) return;
    // Walked afresh each frame, as the canvas may have changed since; what is made already
    // costs a lookup.
    _canvas->BuildPrepareList(_prepareList);
    const bool ready = _renderer->Prepare(_prepareList, AheadBytesPerFrame);
    if (!ready && ++_aheadFrames < MaxAheadFrames) return;
    _preparingAhead = false;
    // A callback may ask for more readying: it starts a new round.
    std::vector<std::function<void()>> waiting = std::move(_whenPreparedAhead);
    _whenPreparedAhead.clear();
    for (const auto& callback : waiting) callback();
}

// Needs _sceneEntry, the context from Wire and a screen size from UpdateScreen. The overlays come
// after the scene's nodes to lie above them, and PrepareScreen comes last so that it covers both.
void Runtime::BuildScene() {
    _scene = _sceneEntry->create();
    _scene->Build(*_context);
    BuildOverlays();
    PrepareScreen();
}

// An empty name reloads the current scene. The request can come from the running scene's own code,
// so destroying the scene here would pull it away under its caller; Run makes the change after the
// frame. A second valid request in the same frame replaces the first.
void Runtime::ReloadScene(std::string_view name) {
    const SceneRegistry::Entry* entry = name.empty() ? _sceneEntry : _scenes.Find(name);
    if (!entry) {
        Log::Error("There is no scene '{}' to load; staying in '{}'", name, _sceneEntry->name);
        return;
    }
    _reloadEntry = entry;
}

void Runtime::TeardownScene() {
    _preparingAhead = false;
    _whenPreparedAhead.clear();
    if (!_scene) return;
    _input.CancelPointers();
    _canvas->Events().CancelAll();
    _scene->Teardown();
    _scene.reset();
    _statsOverlay = nullptr;
    _canvas->Clear();
    _pending.clear();
    _fingersDown.clear();
}

void Runtime::UpdateScreen() {
    const Sdl::Viewport& viewport = _renderer->UpdateViewport();
    const int outputWidth = _renderer->OutputWidth(), outputHeight = _renderer->OutputHeight();
    _input.SetGeometry(viewport, _window->Width(), _window->Height(), outputWidth, outputHeight);
    if (viewport == _viewport) return;
    _viewport = viewport;
    _canvas->SetScreenSize(viewport.width, viewport.height);
    const Sdl::DisplayInfo display = Sdl::QueryDisplay(*_window);
    const float pixelsPerPoint = _window->Width() > 0 ? static_cast<float>(outputWidth) /
                                                            static_cast<float>(_window->Width())
                                                      : 1.0f;
    _canvas->SetDpi(display.dpi * pixelsPerPoint);
    _canvas->SetOrientation(display.portrait ? UI::ScreenOrientation::Portrait
                                             : UI::ScreenOrientation::LandscapeLeft);
    if (_options.launch.safeArea) {
        _canvas->SetSafeArea(SafeAreaInViewport(*_options.launch.safeArea, viewport, outputWidth,
                                                outputHeight, pixelsPerPoint));
    } else if (const auto platform = Sdl::PlatformSafeArea()) {
        // The page's safe area, in CSS px, which are the window's points.
        const auto round = [](float points) { return static_cast<int>(std::lround(points)); };
        const Core::Scenes::SafeAreaInsets insets{round(platform->left), round(platform->top),
                                                  round(platform->right), round(platform->bottom)};
        _canvas->SetSafeArea(
            SafeAreaInViewport(insets, viewport, outputWidth, outputHeight, pixelsPerPoint));
    }
}

UI::Vector2 Runtime::ViewportToReference(UI::Vector2 point) const {
    const Sdl::Viewport& viewport = _renderer->GetViewport();
    if (viewport.width <= 0 || viewport.height <= 0) return point;
    return {point.x * Sdl::ReferenceWidth / static_cast<float>(viewport.width),
            Sdl::ReferenceHeight -
                point.y * Sdl::ReferenceHeight / static_cast<float>(viewport.height)};
}

UI::Rect Runtime::ViewportToWindowPoints(const UI::Rect& rect) const {
    const Sdl::Viewport& viewport = _renderer->GetViewport();
    const int outputWidth = _renderer->OutputWidth();
    const float pointsPerPixel =
        outputWidth > 0 ? static_cast<float>(_window->Width()) / static_cast<float>(outputWidth)
                        : 1.0f;
    // The rect's top-left corner: y grows up in the viewport, down in the window.
    const UI::Vector2 topLeft = Sdl::ViewportToOutput(viewport, {rect.x, rect.y + rect.height});
    return {topLeft.x * pointsPerPixel, topLeft.y * pointsPerPixel, rect.width * pointsPerPixel,
            rect.height * pointsPerPixel};
}

std::string Runtime::Query(std::string_view question) {
    using Json = nlohmann::json;
    const auto rectJson = [](const UI::Rect& r) {
        return Json{{"x", r.x}, {"y", r.y}, {"w", r.width}, {"h", r.height}};
    };
    if (question.starts_with("node ")) {
        const std::string_view path = question.substr(5);
        const std::size_t slash = path.find('/');
        if (slash == std::string_view::npos) return "null";
        auto rect = FindNodeRect(*_canvas, path.substr(0, slash), path.substr(slash + 1));
        if (!rect.Ok()) return "null";
        return rectJson(ViewportToWindowPoints(*rect)).dump();
    }
    if (question.starts_with("text ")) {
        const std::string_view path = question.substr(5);
        const std::size_t slash = path.find('/');
        if (slash == std::string_view::npos) return "null";
        auto text = FindNodeText(*_canvas, path.substr(0, slash), path.substr(slash + 1));
        return text.Ok() ? Json(*text).dump() : "null";
    }
    if (question == "differences") {
        Json list = Json::array();
        for (const DifferenceSpot& spot : ListDifferences(*_canvas)) {
            const UI::Rect point = ViewportToWindowPoints({spot.center.x, spot.center.y, 0, 0});
            list.push_back(
                {{"x", point.x}, {"y", point.y}, {"found", spot.found}, {"inView", spot.inView}});
        }
        return list.dump();
    }
    if (question == "zoom") {
        const std::optional<float> zoom = BoardZoom(*_canvas);
        return zoom ? Json(*zoom).dump() : "null";
    }
    if (question == "scene") return Json(_sceneEntry ? _sceneEntry->name : "").dump();
    if (question.starts_with("save-int ")) {
        const std::string_view key = question.substr(9);
        return _store->HasKey(key) ? Json(_store->GetInt(key)).dump() : "null";
    }
    if (question == "frame-stats") {
        return Json(FrameStats::Describe(_frameStats.Summarize())).dump();
    }
    return "null";
}

void Runtime::Render() {
    PrepareAheadSlice();
    _frameStats.End(FrameStats::Phase::Update);
    _haptics->Update();
    _canvas->BuildDrawList(_drawList);
    _frameStats.End(FrameStats::Phase::Layout);
    _renderer->Render(_drawList);
    // SDL queues the drawing until the present: done here, it is timed as the drawing it is.
    _renderer->Flush();
    _frameStats.End(FrameStats::Phase::Render);
    for (const auto& path : _screenshots) {
        if (auto error = _renderer->SaveScreenshot(path)) {
            Log::Error("{}", *error);
        } else {
            Log::Info("Screenshot written to '{}'", path.string());
            Sdl::OfferFile(path);
        }
    }
    _screenshots.clear();
    _frameStats.End(FrameStats::Phase::Capture);
    _renderer->Present();
    _frameStats.End(FrameStats::Phase::Present);
}

double Runtime::NextDeltaTime() {
    // _fixedClock is set only when fixedDt has a value, so the dereference holds. The clock moves
    // by the same step that is returned, which keeps clock time and frame time together.
    if (_fixedClock) {
        _fixedClock->AdvanceSeconds(*_options.fixedDt);
        return *_options.fixedDt;
    }
    const IClock::Monotonic now = _clock->MonotonicNow();
    double dt = TargetFrameSeconds;
    if (_lastFrame.count() != 0) {
        dt = std::chrono::duration<double>(now - _lastFrame).count();
        // A 3 second stall counts as 0.1 s, so the scene doesn't jump ahead in one huge step; a
        // negative difference would give 0.
        dt = std::clamp(dt, 0.0, LongestFrameSeconds);
    }
    _lastFrame = now;
    return dt;
}

int Runtime::Begin() {
    // What can be checked without SDL is checked first, so a typo costs no window.
    _sceneEntry = _scenes.Choose(_options.scene, _options.launch);
    if (!_sceneEntry) {
        std::string names;
        for (const auto& name : _scenes.Names()) names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "spotdiff: there is no scene '%s' (scenes: %s)\n",
                     _options.scene.c_str(), names.c_str());
        return ExitFailure;
    }
    if (!_options.scriptPath.empty()) {
        auto commands = LoadScript(_options.scriptPath, GameScripts::Cheats::Commands());
        if (!commands) {
            std::fprintf(stderr, "spotdiff: %s\n", commands.ErrorMessage().c_str());
            return ExitFailure;
        }
        _script = std::make_unique<ScriptRunner>(std::move(*commands));
    }
    if (const int code = Start(); code != ExitOk) return code;
#ifdef NDEBUG
    _consoleReachable = _options.launch.consoleEnabled;
#else
    _consoleReachable = true;  // a debug build is a tester's build
#endif
    _launch.consoleEnabled = _consoleReachable;
    if (!_options.frameStatsPath.empty()) {
        _frameStats.SetAllocationCounter(FrameStats::PreloadedAllocationCounter());
        std::string error;
        if (!_frameStats.OpenCsv(_options.frameStatsPath, error)) {
            std::fprintf(stderr, "spotdiff: %s\n", error.c_str());
            return ExitFailure;
        }
    } else {
        // Only the live panel reads them: keep the last few seconds.
        _frameStats.SetHistoryLimit(FrameStatsOverlay::WindowFrames);
    }

    Wire();
    UpdateScreen();
    Log::Info("Starting scene '{}'", _sceneEntry->name);
    BuildScene();

    const bool vsyncThatWaits = _renderer->HasVsync() && _renderer->Name() != "software";
    _frameStats.SetSwapWaitsForRefresh(vsyncThatWaits);
    if (NeedsPacing(_options.launch.headless, _options.fixedDt.has_value(), vsyncThatWaits)) {
        _pacer.emplace(FramePacer::SixtyHertz());
    }
    Sdl::SetQueryHandler([this](std::string_view question) { return Query(question); });
    // A hidden page's pause is taken in at once, through the same events as the desktop's.
    Sdl::SetLifecyclePump([this] { Sdl::PumpEvents(_input); });
    return ExitOk;
}

bool Runtime::Frame() {
    {
        _frameStats.BeginFrame();
        UpdateScreen();
        if (_script) _script->BeforeFrame(*this);
        Sdl::PumpEvents(_input);
        ShowSaveNotice();
        const auto dt = static_cast<float>(NextDeltaTime());
        _loop->RunFrame(dt);
        if (_script) {
            _script->AfterFrame(dt);
            // A scripted run ends with its script, in a window too: what it shows is done.
            if (_script->Finished()) _quit = true;
        }
        if (_reloadEntry && !_quit) {
            _sceneEntry = std::exchange(_reloadEntry, nullptr);
            Log::Info("Loading scene '{}'", _sceneEntry->name);
            TeardownScene();
            BuildScene();
            _frameStats.End(FrameStats::Phase::Update);  // building a scene is update work
        }
        if (_pacer) _pacer->EndFrame();
        _frameStats.End(FrameStats::Phase::Wait);
        _frameStats.EndFrame();
    }
    return !_quit;
}

int Runtime::Finish() {
    Sdl::SetQueryHandler(nullptr);
    Sdl::SetLifecyclePump(nullptr);
    _quitting.Raise();
    TeardownScene();
    _relay.reset();
    _canvas->Detach();
    Log::Info("Quit after {} frames", _scheduler->FrameCount());
    if (!_options.frameStatsPath.empty()) {
        const std::string summary = FrameStats::Describe(_frameStats.Summarize());
        std::printf("%s\n", summary.c_str());
        std::size_t start = 0;  // a log line per line of the summary
        while (start < summary.size()) {
            const std::size_t end = std::min(summary.find('\n', start), summary.size());
            Log::Info("{}", std::string_view(summary).substr(start, end - start));
            start = end + 1;
        }
    }
    if (_script && !_script->Failure().empty()) {
        Log::Error("Script {}: {}", _options.scriptPath.string(), _script->Failure());
        std::fprintf(stderr, "spotdiff: %s: %s\n", _options.scriptPath.string().c_str(),
                     _script->Failure().c_str());
        return ExitFailure;
    }
    return ExitOk;
}

}  // namespace

Log::Level DefaultLogLevel() {
    // A player's build logs what happened; a developer's build also what each part decided.
#ifdef NDEBUG
    return Log::Level::Info;
#else
    return Log::Level::Debug;
#endif
}

Sdl::RendererOptions GameRendererOptions(const std::filesystem::path& assetsDir, bool headless) {
    Sdl::RendererOptions options;
    options.fontPath = Sdl::FindFont(assetsDir);
    options.vsync = !headless;
    // A headless run is for tests and screenshots: every frame shows exactly what it should.
    options.missPolicy =
        headless ? Sdl::PictureMissPolicy::DecodeNow : Sdl::PictureMissPolicy::DecodeInBackground;
    return options;
}

int RunApplication(const AppOptions& options, const SceneRegistry& scenes) {
    // Copies, held with the runtime for as long as the frames run: in a page they run after
    // this returns.
    struct Run {
        Run(const AppOptions& o, const SceneRegistry& s) : options(o), scenes(s) {}
        AppOptions options;
        SceneRegistry scenes;
        Runtime runtime{options, scenes};
        bool failed = false;
    };
    auto run = std::make_shared<Run>(options, scenes);
    // An error nobody caught ends the run with a failure, wherever it came from.
    const auto stopped = [run](const std::exception& e) {
        Log::Error("The game stopped on an unexpected error: {}", e.what());
        std::fprintf(stderr, "spotdiff: unexpected error: %s\n", e.what());
        run->failed = true;
    };
    try {
        if (const int code = run->runtime.Begin(); code != ExitOk) return code;
    } catch (const std::exception& e) {
        stopped(e);
        return ExitFailure;
    }
    const std::optional<int> code = Sdl::DriveFrames(
        [run, stopped] {
            try {
                return run->runtime.Frame();
            } catch (const std::exception& e) {
                stopped(e);
                return false;
            }
        },
        [run, stopped] {
            if (run->failed) return static_cast<int>(ExitFailure);
            try {
                return run->runtime.Finish();
            } catch (const std::exception& e) {
                stopped(e);
                return static_cast<int>(ExitFailure);
            }
        });
    return code.value_or(ExitOk);
}

}  // namespace App
