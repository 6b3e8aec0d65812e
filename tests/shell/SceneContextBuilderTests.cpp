#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/core/MemoryKeyValueStore.h"
#include "shell/scenes/SceneContextBuilder.h"

namespace Core::Scenes::Testing {
namespace {

struct NoHaptics : Engine::IHaptics {
    void Play(Engine::HapticPattern) override {}
};

// Clip() returns a reference, so the clip has to live in a member; the remaining calls have no
// effect and IsPlaying stays false even after Play.
struct Silence : Engine::IAudioSource {
    void SetClip(std::shared_ptr<Engine::AudioClip> clip) override { _clip = std::move(clip); }
    const std::shared_ptr<Engine::AudioClip>& Clip() const override { return _clip; }
    void Play() override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    void SetLoop(bool) override {}
    void SetVolume(float) override {}

private:
    std::shared_ptr<Engine::AudioClip> _clip;
};

// Every part a scene needs, and a builder given all of them.
struct Parts {
    // Members are initialised in the order they are declared, and later ones take earlier ones by
    // reference: the scheduler needs the clock, the loop needs the scheduler, and the relay needs
    // the quitting event.
    Engine::ManualClock clock{std::chrono::system_clock::now()};
    Engine::Scheduler scheduler{clock};
    Engine::FrameLoop loop{scheduler};
    Engine::UI::Canvas canvas;
    Engine::Resources resources{"."};
    Engine::MemoryKeyValueStore store;
    Engine::Random random{1};
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    KeyEvents keys;
    LaunchOptions launch;
    int quits = 0;

    // The filled builder points into this object, and its quit request captures this, so the
    // struct must stay where it is and outlive the builder and the context built from it. One
    // audio source fills both audio places.
    SceneContextBuilder All(Engine::IAudioSource& audio, Engine::IHaptics& haptics) {
        SceneContextBuilder builder;
        builder.Canvas(canvas)
            .Resources(resources)
            .Store(store)
            .Clock(clock)
            .Scheduler(scheduler)
            .FrameLoop(loop)
            .Audio(audio, audio)
            .Haptics(haptics)
            .Random(random)
            .Relay(relay)
            .Keys(keys)
            .Launch(launch)
            .RequestReload([](std::string_view) {})
            .RequestQuit([this] { ++quits; })
            .Console(nullptr)
            .WithoutRenderer();
        return builder;
    }
};

TEST(SceneContextBuilder, AFullBuilderGivesEveryPartWhereTheSceneLooksForIt) {
    Parts parts;
    Silence audio;
    NoHaptics haptics;
    const auto context = parts.All(audio, haptics).Build();
    // Addresses are compared because a copied store or loop would look the same by value but would
    // no longer share state with the test.
    EXPECT_EQ(&context->store, &parts.store);
    EXPECT_EQ(&context->eventsBroadcaster, &parts.relay);
    EXPECT_EQ(&context->frameLoop, &parts.loop);
    EXPECT_EQ(context->console, nullptr);
    context->requestQuit();
    EXPECT_EQ(parts.quits, 1);
    // Without a renderer, prefetching does nothing and nothing waits for a picture.
    ASSERT_TRUE(context->prefetchPicture);
    EXPECT_FALSE(context->pictureReady);
    EXPECT_FALSE(context->prepareScreen);
}

TEST(SceneContextBuilder, APartLeftOutIsNamedInsteadOfRunningWithout) {
    Parts parts;
    Silence audio;
    NoHaptics haptics;
    // Each case overwrites one part with an empty callable and names a fragment that must appear
    // in the error text.
    const struct {
        const char* missing;
        void (*leaveOut)(SceneContextBuilder&);
    } cases[] = {
        {"no reload request", [](SceneContextBuilder& b) { b.RequestReload({}); }},
        {"no quit request", [](SceneContextBuilder& b) { b.RequestQuit({}); }},
        {"the picture hooks have no prefetch", [](SceneContextBuilder& b) { b.Pictures({}); }},
    };
    for (const auto& c : cases) {
        // A fresh full builder for each case keeps the part removed in one round from being
        // missing in the next.
        SceneContextBuilder builder = parts.All(audio, haptics);
        c.leaveOut(builder);
        try {
            (void)builder.Build();
            // Reached only if Build did not throw; it records a failure without leaving the loop,
            // so the other cases still run.
            ADD_FAILURE() << c.missing << ": built anyway";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.missing), std::string::npos) << e.what();
        }
    }
    // A builder that was never told about the console or the renderer says so.
    SceneContextBuilder bare;
    bare.RequestReload([](std::string_view) {}).RequestQuit([] {});
    EXPECT_THROW((void)bare.Build(), std::logic_error);
    // Passing a null console counts as an answer, unlike never mentioning it. With both questions
    // settled, the canvas is the first thing found missing.
    bare.Console(nullptr).WithoutRenderer();
    try {
        (void)bare.Build();
        ADD_FAILURE() << "built without a canvas";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "SceneContext: no canvas given");
    }
}

}  // namespace
}  // namespace Core::Scenes::Testing
