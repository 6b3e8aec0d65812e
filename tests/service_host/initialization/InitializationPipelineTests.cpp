/*
 * Drives the initialization pipeline, the delay step and the initializer registry by hand.
 * ManualStep returns a task that stays pending until the test completes it, so a test can pause
 * between steps and look at run counts, pipeline state and log. Delays move only when the
 * fixture's frame driver advances, which makes their timing exact. The registry tests need no
 * fixture and look at the object or error that Create returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "service_host/initialization/DelayInitializer.h"
#include "service_host/initialization/InitializationPipeline.h"
#include "service_host/initialization/InitializerRegistry.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation::Initialization {
namespace {

using Utils::EngineCancellationTokenSourceTestAccess;

// A step whose task the test completes; records that it ran.
struct ManualStep final : IInitializer {
    Engine::Task<> Initialize() override {
        ++runs;
        return completion.GetTask();
    }
    Engine::TaskCompletionSource<> completion;
    int runs = 0;
};

class InitializationPipelineTest : public ::testing::Test {
protected:
    // The cancellation source is reached through static calls and some tests here cancel it, so it
    // is reset before each test.
    void SetUp() override { EngineCancellationTokenSourceTestAccess::Reset(); }
    Engine::TestFrameContext frames;
    Engine::Log::Capture log;
};

TEST_F(InitializationPipelineTest, AnEmptyPipelineSucceedsInOneCall) {
    InitializationPipeline pipeline;
    EXPECT_EQ(pipeline.State(), InitializationState::Waiting);
    Engine::Task<> task = pipeline.Initialize();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(pipeline.State(), InitializationState::Success);
}

TEST_F(InitializationPipelineTest, RunsStepsInOrderAndRefusesASecondRun) {
    auto a = std::make_shared<ManualStep>();
    auto b = std::make_shared<ManualStep>();
    InitializationPipeline pipeline({a, b});

    Engine::Task<> task = pipeline.Initialize();
    // Only the first step has started: the pipeline waits for a's task before it calls b.
    EXPECT_EQ(a->runs, 1);
    EXPECT_EQ(b->runs, 0);
    EXPECT_EQ(pipeline.State(), InitializationState::InProgress);

    // A call during a run starts nothing and returns a finished task, even though the run is still
    // going. Only the task from the first call tells when the steps are done.
    Engine::Task<> second = pipeline.Initialize();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(
        log.Contains(Engine::Log::Level::Info, "[InitializationPipeline] already in progress"));

    // Completing the task resumes the pipeline inside SetResult, so b has already started on the
    // next line, with no frame advanced.
    a->completion.SetResult();
    EXPECT_EQ(b->runs, 1);
    b->completion.SetResult();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(pipeline.State(), InitializationState::Success);
    EXPECT_EQ(a->runs, 1);

    EXPECT_TRUE(pipeline.Initialize().IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains("[InitializationPipeline] already ininitialized"));
    EXPECT_EQ(a->runs, 1);
}

TEST_F(InitializationPipelineTest, AFailingStepEndsTheRunWithItsError) {
    auto a = std::make_shared<ManualStep>();
    auto b = std::make_shared<ManualStep>();
    auto c = std::make_shared<ManualStep>();
    InitializationPipeline pipeline({a, b, c});

    Engine::Task<> task = pipeline.Initialize();
    a->completion.SetResult();
    b->completion.SetException(std::make_exception_ptr(std::runtime_error("B failed")));

    EXPECT_EQ(c->runs, 0);
    EXPECT_EQ(pipeline.State(), InitializationState::Failed);
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "B failed");
    }

    // Failure is final. A later call only logs and returns a successful task, so the error is
    // found in the first task and the failure in State().
    Engine::Task<> again = pipeline.Initialize();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains("[InitializationPipeline] already failed initialization"));
    EXPECT_EQ(c->runs, 0);
}

TEST_F(InitializationPipelineTest, AStepThatThrowsAtOnceFailsTheRunToo) {
    struct Throwing final : IInitializer {
        Engine::Task<> Initialize() override { throw std::logic_error("cannot start"); }
    };
    InitializationPipeline pipeline({std::make_shared<Throwing>()});
    // The step throws before it has a task to return. The pipeline turns that into a faulted task,
    // so the exception does not escape from this call.
    Engine::Task<> task = pipeline.Initialize();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(pipeline.State(), InitializationState::Failed);
}

TEST_F(InitializationPipelineTest, StepsAddedDuringTheRunAndTheListCopy) {
    auto a = std::make_shared<ManualStep>();
    auto late = std::make_shared<ManualStep>();
    std::vector<std::shared_ptr<IInitializer>> list{a};
    // The pipeline copies the list. If it saw the step pushed below, that step's task would never
    // complete and the run could not succeed.
    InitializationPipeline pipeline(list);
    list.push_back(std::make_shared<ManualStep>());  // not seen by the pipeline

    Engine::Task<> task = pipeline.Initialize();
    // Added while a is still pending, the step must still run, so the pipeline has to look at its
    // current list after each step.
    pipeline.AddInitializer(late);
    a->completion.SetResult();
    EXPECT_EQ(late->runs, 1);
    late->completion.SetResult();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(InitializationPipelineTest, TheGlobalTokenStopsTheRunAsCancelled) {
    auto a = std::make_shared<ManualStep>();
    auto b = std::make_shared<ManualStep>();
    InitializationPipeline pipeline({a, b});
    Engine::Task<> task = pipeline.Initialize();
    EngineCancellationTokenSourceTestAccess::CancelGlobal();
    a->completion.SetResult();
    // Once a has finished, the cancelled token keeps b from starting. The state is Failed, as
    // after an error, so only the task shows that the run was cancelled.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(b->runs, 0);
    EXPECT_EQ(pipeline.State(), InitializationState::Failed);
}

TEST_F(InitializationPipelineTest, DelayRoundsToTheNearestMillisecondHalvesToEven) {
    struct Case {
        float delay;
        int milliseconds;
    };
    // 0.0025 s is 2.5 ms and goes to 2, while 0.0035 s is 3.5 ms and goes to 4. Rounding halves up
    // would give 3 for the first.
    for (Case c : {Case{1.5f, 1500}, Case{0.0025f, 2}, Case{0.0035f, 4}, Case{0.0f, 0},
                   Case{0.0005f, 0}, Case{0.0015f, 2}}) {
        EXPECT_EQ(DelayInitializer(c.delay).DelayMilliseconds(), c.milliseconds) << c.delay;
    }
}

TEST_F(InitializationPipelineTest, DelayCompletesOnTheFrameLoopAfterItsTime) {
    struct Case {
        float delay;
        int milliseconds;
    };
    for (Case c : {Case{0.0025f, 2}, Case{0.0035f, 4}}) {
        DelayInitializer delay(c.delay);
        Engine::Task<> task = delay.Initialize();
        // Each frame lasts 1 ms. For 0.0025 s the rounded delay is 2 ms, so the task is pending
        // after one frame and complete after the second.
        frames.driver.Advance(c.milliseconds - 1, 0.001f);
        EXPECT_FALSE(task.IsCompleted()) << c.delay;
        frames.driver.Advance(1, 0.001f);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << c.delay;
    }
}

TEST_F(InitializationPipelineTest, DelayIsCancelledByTheGlobalToken) {
    DelayInitializer delay(10.0f);
    Engine::Task<> task = delay.Initialize();
    EngineCancellationTokenSourceTestAccess::CancelGlobal();
    // The pending delay is cancelled without any frame advancing.
    EXPECT_TRUE(task.IsCanceled());
}

TEST(InitializerRegistryTest, BuildsKnownTypesAndNamesTheAssetOtherwise) {
    auto built = InitializerRegistry::Create({{"type", "DelayInitializer"}, {"delay", 0.5}},
                                             "Initializers/Wait.json");
    ASSERT_TRUE(built);
    auto* delay = dynamic_cast<DelayInitializer*>(built->get());
    ASSERT_NE(delay, nullptr);
    EXPECT_FLOAT_EQ(delay->Delay(), 0.5f);

    // A missing delay is not an error: it falls back to one second.
    auto defaults = InitializerRegistry::Create({{"type", "DelayInitializer"}}, "D.json");
    ASSERT_TRUE(defaults);
    EXPECT_FLOAT_EQ(dynamic_cast<DelayInitializer&>(**defaults).Delay(), 1.0f);

    struct Case {
        Engine::Json::Value asset;
        const char* fault;
    };
    const Case failures[] = {
        {{{"type", "NoSuchInitializer"}}, "unknown initializer type \"NoSuchInitializer\""},
        {{{"delay", 1}}, "missing \"type\""},
        {{{"type", "DelayInitializer"}, {"delay", "soon"}}, "\"delay\" must be a number"},
        {{{"type", "DelayInitializer"}, {"delay", -1}}, "zero or more"},
    };
    // The message must name both the asset and the fault, so that a bad file can be found from the
    // error alone.
    for (const Case& c : failures) {
        auto failed = InitializerRegistry::Create(c.asset, "Initializers/Bad.json");
        ASSERT_FALSE(failed) << c.fault;
        EXPECT_NE(failed.ErrorMessage().find("Initializers/Bad.json"), std::string::npos);
        EXPECT_NE(failed.ErrorMessage().find(c.fault), std::string::npos) << failed.ErrorMessage();
    }
}

TEST(InitializerRegistryTest, ModulesRegisterTheirOwnTypes) {
    struct ModuleInitializer final : ScriptableInitializer {
        Engine::Task<> Initialize() override { return Engine::Task<>::CompletedTask(); }
    };
    // Registration is static and outlives this test, so the name must be one that nothing in the
    // process has registered before.
    EXPECT_FALSE(InitializerRegistry::IsRegistered("TestModuleInitializer"));
    InitializerRegistry::Register("TestModuleInitializer",
                                  [](const Engine::Json::Value&, std::string_view) {
                                      return Engine::Result<std::shared_ptr<ScriptableInitializer>>(
                                          std::make_shared<ModuleInitializer>());
                                  });
    auto built = InitializerRegistry::Create({{"type", "TestModuleInitializer"}}, "M.json");
    ASSERT_TRUE(built);
    EXPECT_NE(dynamic_cast<ModuleInitializer*>(built->get()), nullptr);
}

}  // namespace
}  // namespace Quorvel::Foundation::Initialization
