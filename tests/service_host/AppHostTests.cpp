/*
 * Follows the host through its states: NotConfigured, Configured, Initialized. Slots are filled
 * through the chained setters, Configure checks and freezes them, and Initialize configures if
 * needed, runs the initializer and moves the state on only when that run succeeds. The host is one
 * process-wide object, so each test, and each case in a table, starts by rebuilding it. Time
 * passes only when a test advances the frame driver, which lets the delays be checked without real
 * waiting.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "service_host/AppHost.h"
#include "service_host/InvalidOperationException.h"
#include "service_host/analytics/CommonAnalytics.h"
#include "service_host/events/IEventBus.h"
#include "service_host/initialization/IInitializer.h"
#include "service_host/initialization/InitializationPipeline.h"
#include "service_host/ioc/IServiceContainer.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation {
namespace {

using Testing::FreshHost;
using Testing::RecordingLogging;

// A fresh host whose settings run one DelayInitializer of 0.5 s.
void FreshHostWaitingHalfASecond() {
    // The texts are installed before the host is rebuilt, the order FreshHost also keeps. UseMask
    // cannot serve here because its settings have an empty initializer list.
    Testing::UseTextResources(
        {{"AppHostSettings", R"({"initializers": ["Initializers/Wait"], "debugLoggingMask": 0})"},
         {"Initializers/Wait", R"({"type": "DelayInitializer", "delay": 0.5})"}});
    Utils::EngineCancellationTokenSourceTestAccess::Reset();
    AppHostTestAccess::Reset();
}

// Runs the call and returns the text of the InvalidOperationException it throws. If nothing is
// thrown the marker text comes back, so a comparison fails with a readable value. An exception of
// another type is not caught and fails the test by itself.
template <class F>
std::string MessageOf(F&& call) {
    try {
        call();
    } catch (const InvalidOperationException& e) {
        return e.what();
    }
    return "<no InvalidOperationException>";
}

// Reading a slot early must throw, even though the host has defaults for its slots, and must not
// configure the host as a side effect: the state is checked again after the four refused reads.
TEST(AppHostTest, ServicesCannotBeReadBeforeConfiguration) {
    FreshHost(0);
    EXPECT_EQ(AppHost::State(), AppHostState::NotConfigured);
    const std::string expected = "Cannot use AppHost. AppHost is not configured";
    EXPECT_EQ(MessageOf([] { AppHost::Analytics(); }), expected);
    EXPECT_EQ(MessageOf([] { AppHost::EventBus(); }), expected);
    EXPECT_EQ(MessageOf([] { AppHost::Logging(); }), expected);
    EXPECT_EQ(MessageOf([] { AppHost::Localization(); }), expected);
    EXPECT_EQ(AppHost::State(), AppHostState::NotConfigured);

    AppHost::Configure();
    EXPECT_EQ(AppHost::State(), AppHostState::Configured);
    EXPECT_NE(AppHost::Analytics(), nullptr);
    EXPECT_NE(AppHost::ServiceContainer(), nullptr);
}

// Configure ends the time in which slots may change. A refused setter must throw before it stores
// anything, so the service set earlier is still the one returned.
TEST(AppHostTest, SlotsAreFrozenOnceConfigured) {
    FreshHost(0);
    auto analytics = std::make_shared<Analytics::CommonAnalytics>();
    AppHost::SetAnalytics(analytics).SetLogging(std::make_shared<RecordingLogging>());
    AppHost::Configure();

    EXPECT_EQ(
        MessageOf([] { AppHost::SetAnalytics(std::make_shared<Analytics::CommonAnalytics>()); }),
        "Cannot change AppHost. AppHost already configured");
    EXPECT_EQ(AppHost::Analytics(), analytics);
    // A second Configure does nothing.
    EXPECT_NO_THROW(AppHost::Configure());
    EXPECT_EQ(AppHost::State(), AppHostState::Configured);
}

// Three of the cases empty two slots at once, and the message must name the one checked first.
// Together they fix that EventBus comes before Logging, ServiceContainer before the initializer,
// and the initializer before Logging.
TEST(AppHostTest, RequiredSlotsAreCheckedInOrder) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*empty)();
        const char* message;
    };
    const Case cases[] = {
        {[] { AppHost::SetEventBus(nullptr).SetLogging(nullptr); },
         "Cannot initialize AppHost without EventBus"},
        {[] { AppHost::SetServiceContainer(nullptr).SetInitializer(nullptr); },
         "Cannot initialize AppHost without ServiceContainer"},
        {[] { AppHost::SetInitializer(nullptr).SetLogging(nullptr); },
         "Cannot initialize AppHost without Initializator"},
        {[] { AppHost::SetLogging(nullptr); }, "Cannot initialize AppHost without Logging"},
    };
    for (const Case& c : cases) {
        // Needed for each case, since the slots emptied by the one before would otherwise still be
        // empty.
        FreshHost(0);
        c.empty();
        EXPECT_EQ(MessageOf([] { AppHost::Configure(); }), c.message);
        // A failed Configure leaves the host NotConfigured, so the missing slot can still be
        // filled and Configure called again.
        EXPECT_EQ(AppHost::State(), AppHostState::NotConfigured);
    }
}

// Optional slots differ from the required ones: an empty one does not stop Configure, it only
// costs a warning.
TEST(AppHostTest, EmptyOptionalSlotsWarnOnlyUnderTheAppHostBit) {
    const std::vector<std::string> allWarnings{
        "[Foundation.AppHost] Analytics handler not set",
        "[Foundation.AppHost] Advertising handler not set",
        "[Foundation.AppHost] RemoteConfig handler not set",
        "[Foundation.AppHost] Identification handler not set",
        "[Foundation AppHost] Localization handler not set"};
    struct Case {
        int mask;
        bool onlyAnalytics;
        std::vector<std::string> expected;
    };
    // The AppHost bit is 2. Mask 4 therefore stays silent with all five slots empty, while 2 | 4 =
    // 6 writes all five warnings, in the order of the list above.
    const Case cases[] = {
        {2, true, {allWarnings[0]}},
        {0, true, {}},
        {4, false, {}},
        {2 | 4, false, allWarnings},
    };
    for (const Case& c : cases) {
        FreshHost(c.mask);
        auto log = std::make_shared<RecordingLogging>();
        // The recording logger must be in its slot before Configure, because the warnings are
        // written during that call.
        AppHost::SetLogging(log).SetAnalytics(nullptr);
        if (!c.onlyAnalytics) {
            AppHost::SetAdvertising(nullptr).SetRemoteConfig(nullptr).SetIdentification(nullptr);
            AppHost::SetLocalization(nullptr);
        }
        AppHost::Configure();
        EXPECT_EQ(log->lines, c.expected) << "mask " << c.mask;
        EXPECT_EQ(AppHost::State(), AppHostState::Configured);
    }
}

// The initializer's task is finished by hand, which holds the host in the middle of Initialize and
// lets the states before and after be told apart.
TEST(AppHostTest, InitializeConfiguresRunsTheInitializerAndThenStaysInitialized) {
    struct CountingInitializer final : Initialization::IInitializer {
        Engine::Task<> Initialize() override {
            ++runs;
            return completion.GetTask();
        }
        Engine::TaskCompletionSource<> completion;
        int runs = 0;
    };
    FreshHost(2);
    auto log = std::make_shared<RecordingLogging>();
    auto initializer = std::make_shared<CountingInitializer>();
    AppHost::SetLogging(log).SetInitializer(initializer);

    Engine::Task<> task = AppHost::Initialize();
    // Initialize has already configured the host and started the initializer by the time it
    // returns, but the state waits for the task.
    EXPECT_EQ(AppHost::State(), AppHostState::Configured);
    EXPECT_TRUE(log->lines.empty());  // every default in place: no warning
    EXPECT_EQ(initializer->runs, 1);
    EXPECT_FALSE(task.IsCompleted());

    // No frame is advanced here: finishing the source completes the outer task and changes the
    // state within this call.
    initializer->completion.SetResult();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(AppHost::State(), AppHostState::Initialized);
    // On an initialized host the call succeeds at once, and the run count staying at 1 shows that
    // the initializer is not started again.
    EXPECT_TRUE(AppHost::Initialize().IsCompletedSuccessfully());
    EXPECT_EQ(initializer->runs, 1);
}

// The error arrives in the returned task and is not thrown by the call. Configure had succeeded by
// then, so the host is left Configured and not NotConfigured.
TEST(AppHostTest, AFailedInitializerSurfacesInTheTaskAndLeavesTheStateAlone) {
    FreshHost(0);
    struct Failing final : Initialization::IInitializer {
        Engine::Task<> Initialize() override {
            return Engine::Task<>::FromException(std::make_exception_ptr(std::runtime_error("no")));
        }
    };
    AppHost::SetInitializer(std::make_shared<Failing>());
    Engine::Task<> task = AppHost::Initialize();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(AppHost::State(), AppHostState::Configured);
}

TEST(AppHostTest, TheDefaultInitializerRunsTheSettingsInitializers) {
    Engine::TestFrameContext frames;
    FreshHostWaitingHalfASecond();

    Engine::Task<> task = AppHost::Initialize();
    // 0.45 s falls short of the 0.5 s delay; the further 0.1 s makes 0.55 s and passes it. The
    // margins on both sides keep the test off the exact boundary.
    frames.driver.AdvanceSeconds(0.45);
    EXPECT_FALSE(task.IsCompleted());
    frames.driver.AdvanceSeconds(0.1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(AppHost::State(), AppHostState::Initialized);
}

// Covers two ways of calling Initialize twice without an earlier success: while the first run is
// still going, and after it has failed.
TEST(AppHostTest, OnlyASuccessfulRunMakesTheHostInitialized) {
    struct Failing final : Initialization::IInitializer {
        Engine::Task<> Initialize() override {
            return Engine::Task<>::FromException(std::make_exception_ptr(std::runtime_error("no")));
        }
    };
    Engine::TestFrameContext frames;
    FreshHostWaitingHalfASecond();

    // Asked again while the pipeline still runs: the pipeline's refusal is no success.
    Engine::Task<> first = AppHost::Initialize();
    Engine::Task<> second = AppHost::Initialize();
    // The second call must neither mark the host Initialized early nor disturb the first run,
    // which still completes below.
    EXPECT_EQ(AppHost::State(), AppHostState::Configured);
    frames.driver.AdvanceSeconds(0.55);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(AppHost::State(), AppHostState::Initialized);

    // Asked again after a failed run: the host stays Configured.
    FreshHost(0);
    // A real pipeline is used around the failing initializer, because the pipeline's own answer to
    // a second run is what is being tested.
    auto pipeline = std::make_shared<Initialization::InitializationPipeline>(
        std::vector<std::shared_ptr<Initialization::IInitializer>>{std::make_shared<Failing>()});
    AppHost::SetInitializer(pipeline);
    EXPECT_TRUE(AppHost::Initialize().IsFaulted());
    // Only the state is checked after this call; the outcome of the task itself is left open.
    Engine::Task<> again = AppHost::Initialize();
    EXPECT_EQ(AppHost::State(), AppHostState::Configured);
}

}  // namespace
}  // namespace Quorvel::Foundation
