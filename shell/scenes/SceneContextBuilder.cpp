/*
 * Gathers the parts of a SceneContext one setter at a time and turns them into a context whose
 * required parts are all present. The setters for objects keep only an address, those for
 * callbacks keep the function itself, and each returns the builder so that calls chain in free
 * order. Nothing is checked until Build, which tests the callbacks and the given flags first and
 * the object pointers after them, throwing at the first gap. From runs the same setters over an
 * existing context, so a caller can override a few parts before building again.
 */
#include "shell/scenes/SceneContextBuilder.h"

#include <stdexcept>
#include <string>

namespace Core::Scenes {

namespace {

// Turns a stored pointer into the reference the context needs, so that null is never bound to one.
// With no clock set, the message reads "SceneContext: no clock given".
template <class T>
T& Required(T* part, const char* name) {
    if (part == nullptr) throw std::logic_error(std::string("SceneContext: no ") + name + " given");
    return *part;
}

// Serves the parts whose absence a null pointer cannot show: the callbacks, and the settings for
// which null or empty is a valid choice.
void Require(bool given, const char* name) {
    if (!given) throw std::logic_error(std::string("SceneContext: no ") + name + " given");
}

}  // namespace

// The new builder points at the same objects as `context` but holds its own copies of the
// callbacks. A null console is passed on as a given one, so Build accepts it. The picture hooks
// are matched by position, so their order here must follow PictureHooks.
SceneContextBuilder SceneContextBuilder::From(const SceneContext& context) {
    SceneContextBuilder builder;
    builder.Canvas(context.canvas)
        .Resources(context.resources)
        .Store(context.store)
        .Clock(context.clock)
        .Scheduler(context.scheduler)
        .FrameLoop(context.frameLoop)
        .Audio(context.effects, context.music)
        .Haptics(context.haptics)
        .Random(context.random)
        .Relay(context.eventsBroadcaster)
        .Keys(context.keys)
        .Launch(context.launch)
        .RequestReload(context.requestReload)
        .RequestQuit(context.requestQuit)
        .Console(context.console)
        .Pictures({context.prefetchPicture, context.pictureReady, context.prepareScreen,
                   context.preparePictures, context.pictureFault, context.prepareScreenAhead})
        .FetchFile(context.fetchFile);
    return builder;
}

// Only the address is kept, as in the other object setters, so the canvas must outlive every
// context built from it. A second call replaces the first.
SceneContextBuilder& SceneContextBuilder::Canvas(Engine::UI::Canvas& canvas) {
    _canvas = &canvas;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Resources(Engine::Resources& resources) {
    _resources = &resources;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Store(Engine::IKeyValueStore& store) {
    _store = &store;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Clock(const Engine::IClock& clock) {
    _clock = &clock;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Scheduler(Engine::Scheduler& scheduler) {
    _scheduler = &scheduler;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::FrameLoop(Engine::FrameLoop& frameLoop) {
    _frameLoop = &frameLoop;
    return *this;
}

// Both sources have the same type, so swapped arguments would compile and send each clip to the
// wrong one.
SceneContextBuilder& SceneContextBuilder::Audio(Engine::IAudioSource& effects,
                                                Engine::IAudioSource& music) {
    _effects = &effects;
    _music = &music;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Haptics(Engine::IHaptics& haptics) {
    _haptics = &haptics;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Random(Engine::Random& random) {
    _random = &random;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Relay(Core::MonoEventsBroadcaster& eventsBroadcaster) {
    _relay = &eventsBroadcaster;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Keys(KeyEvents& keys) {
    _keys = &keys;
    return *this;
}

SceneContextBuilder& SceneContextBuilder::Launch(const LaunchOptions& launch) {
    _launch = &launch;
    return *this;
}

// An empty function counts as not given, because Build tests whether the stored one can be called.
SceneContextBuilder& SceneContextBuilder::RequestReload(
    std::function<void(std::string_view)> requestReload) {
    _requestReload = std::move(requestReload);
    return *this;
}

SceneContextBuilder& SceneContextBuilder::RequestQuit(std::function<void()> requestQuit) {
    _requestQuit = std::move(requestQuit);
    return *this;
}

// Null is a valid answer here, so the flag, not the pointer, records that the caller has decided.
SceneContextBuilder& SceneContextBuilder::Console(Engine::ConsoleRegistry* console) {
    _console = console;
    _consoleGiven = true;
    return *this;
}

// Replaces the whole set: a hook left empty in `hooks` clears one set earlier, for instance one
// copied by From.
SceneContextBuilder& SceneContextBuilder::Pictures(PictureHooks hooks) {
    _pictures = std::move(hooks);
    _picturesGiven = true;
    return *this;
}

// Build does not insist on this one; when it is left out, the context's fetchFile is simply empty.
SceneContextBuilder& SceneContextBuilder::FetchFile(
    std::function<void(const std::filesystem::path&, std::function<void(bool)>)> fetch) {
    _fetchFile = std::move(fetch);
    return *this;
}

// The prefetch is a callable that does nothing, since Build refuses an empty one. The other hooks
// stay empty, which the context defines as its unset case.
SceneContextBuilder& SceneContextBuilder::WithoutRenderer() {
    return Pictures({[](const Engine::Picture&) {}, {}, {}, {}});
}

// Copies the callbacks instead of moving them out, so one builder can build several contexts.
std::unique_ptr<SceneContext> SceneContextBuilder::Build() const {
    Require(static_cast<bool>(_requestReload), "reload request");
    Require(static_cast<bool>(_requestQuit), "quit request");
    Require(_consoleGiven, "console (Console(nullptr) for none)");
    Require(_picturesGiven, "picture hooks (WithoutRenderer() for none)");
    // The flag only tells that Pictures was called. The context gives prefetchPicture no unset
    // meaning, unlike the other hooks, so it must hold something callable.
    if (_picturesGiven && !_pictures.prefetchPicture) {
        throw std::logic_error("SceneContext: the picture hooks have no prefetch");
    }
    // The initializers must stay in the order SceneContext declares its fields, and they are
    // evaluated in that order: with both store and clock left out, the store is the one reported.
    return std::unique_ptr<SceneContext>(new SceneContext{
        .canvas = Required(_canvas, "canvas"),
        .resources = Required(_resources, "resources"),
        .store = Required(_store, "store"),
        .clock = Required(_clock, "clock"),
        .scheduler = Required(_scheduler, "scheduler"),
        .frameLoop = Required(_frameLoop, "frame loop"),
        .effects = Required(_effects, "effects source"),
        .music = Required(_music, "music source"),
        .haptics = Required(_haptics, "haptics"),
        .random = Required(_random, "random source"),
        .eventsBroadcaster = Required(_relay, "relay"),
        .keys = Required(_keys, "key events"),
        .launch = Required(_launch, "launch options"),
        .prefetchPicture = _pictures.prefetchPicture,
        .requestReload = _requestReload,
        .requestQuit = _requestQuit,
        .console = _console,
        .pictureReady = _pictures.pictureReady,
        .prepareScreen = _pictures.prepareScreen,
        .preparePictures = _pictures.preparePictures,
        .fetchFile = _fetchFile,
        .pictureFault = _pictures.pictureFault,
        .prepareScreenAhead = _pictures.prepareScreenAhead,
    });
}

}  // namespace Core::Scenes
