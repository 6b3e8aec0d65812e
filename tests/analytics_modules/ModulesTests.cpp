/*
 * Runs the AppsFlyer, Amplitude and Facebook modules against recording fakes and checks what
 * reaches each client. The usual path is that a ModuleHost installs the fakes, an initializer
 * registers its service in the container, the test sends something through the AppHost facade or
 * the event bus, and then the fakes and the captured log are read. Order counts between modules:
 * Amplitude takes its user id from the identification service that AppsFlyer provides, so
 * AppsFlyer has to run first where an id is expected. Tests with Facebook also create a
 * TestFrameContext, because its initializer may wait over frames that the test advances.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "analytics_modules/AnalyticsModules.h"
#include "analytics_modules/amplitude/AmplitudeService.h"
#include "analytics_modules/amplitude/AmplitudeServiceInitializer.h"
#include "analytics_modules/appsflyer/AppsFlyerService.h"
#include "analytics_modules/appsflyer/AppsFlyerServiceInitializer.h"
#include "analytics_modules/facebook/FacebookService.h"
#include "analytics_modules/facebook/FacebookServiceInitializer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "service_host/InvalidOperationException.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "service_host/analytics/IAnalytics.h"
#include "service_host/events/IEventBus.h"
#include "service_host/identification/IIdentification.h"
#include "service_host/ioc/IServiceContainer.h"
#include "tests/analytics_modules/ModuleFakes.h"

namespace Quorvel::Modules {
namespace {

using Foundation::AppHost;
using Foundation::Analytics::IAnalyticsService;
using Foundation::Analytics::IAnalyticsUserPropertiesService;
using Testing::FakeAppsFlyer;
using Testing::FakeFacebook;
using Testing::ModuleHost;

enum class LevelResult { Won, Lost };
// Kept in the enum's own namespace, where argument-dependent lookup can find it. No test calls it
// by name, yet "Lost" is the text expected at the AppsFlyer client.
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

// Advances no frame, so it suits only initializers that finish inside Initialize; Facebook's does
// so when the fake answers at once. A failed ASSERT leaves this helper, not the test that called
// it.
void RunToEnd(Foundation::Initialization::IInitializer& initializer) {
    Engine::Task<> task = initializer.Initialize();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
}

void RunAppsFlyer() {
    // The settings give the app id before the dev key, while the client's InitSdk takes them the
    // other way round: the fake records "init dev-key id42".
    AppsFlyer::AppsFlyerServiceInitializer initializer({"id42", "dev-key", false});
    RunToEnd(initializer);
}
// With `isCustomUserID` true the module looks for a user id during this call, so what was
// registered before it decides the outcome.
void RunAmplitude(bool isCustomUserID) {
    AmplitudeSDK::AmplitudeServiceInitializer initializer({"api-key", isCustomUserID});
    RunToEnd(initializer);
}

// Keeps the order of the lines, so callers can tell the first warning from the second by index.
std::vector<std::string> Containing(const std::vector<std::string>& lines, std::string_view part) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
}

TEST(AmplitudeModuleTest, TheUserIdComesFromWhatIsRegisteredFirst) {
    struct Case {
        const char* name;
        bool appsFlyerFirst;
        bool isCustomUserID;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"AppsFlyer first",
         true,
         true,
         {"debug on", "initialize api-key", std::string("user ") + FakeAppsFlyer::Id}},
        {"no identification service yet", false, true, {"debug on", "initialize api-key"}},
        {"isCustomUserID false", true, false, {"debug on", "initialize api-key"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A host for each case, so that no registered service or recorded call carries over to the
        // next one.
        ModuleHost host(0);
        if (c.appsFlyerFirst) RunAppsFlyer();
        RunAmplitude(c.isCustomUserID);
        EXPECT_EQ(host.amplitude->calls, c.calls);
        auto service = AppHost::ServiceContainer()->GetService<AmplitudeSDK::AmplitudeService>();
        ASSERT_NE(service, nullptr);
        // Only the case that expects a "user" call lists three calls, so the count stands for "has
        // an id". A new case with another extra call would break this shortcut.
        EXPECT_EQ(service->UserID().has_value(), c.calls.size() == 3);
    }
}

TEST(AmplitudeModuleTest, IsBoundToEventsUserPropertiesAndItsOwnClass) {
    ModuleHost host(0);
    RunAmplitude(false);
    auto container = AppHost::ServiceContainer();
    auto own = container->GetService<AmplitudeSDK::AmplitudeService>();
    ASSERT_NE(own, nullptr);
    // The interface pointers are cast back to the class so that the objects themselves can be
    // compared. A lookup that gave null or another service would differ from `own`, which is known
    // not to be null here.
    EXPECT_EQ(dynamic_cast<AmplitudeSDK::AmplitudeService*>(
                  container->GetService<IAnalyticsService>().get()),
              own.get());
    EXPECT_EQ(dynamic_cast<AmplitudeSDK::AmplitudeService*>(
                  container->GetService<IAnalyticsUserPropertiesService>().get()),
              own.get());
}

TEST(AmplitudeModuleTest, UserPropertiesGoByTheirKindOrAreRefusedWithAWarning) {
    ModuleHost host(1);  // Custom: the warnings only
    RunAmplitude(false);
    // Drops the start-up calls, so the list below holds property calls only.
    host.amplitude->calls.clear();
    auto& analytics = *AppHost::Analytics();
    analytics.SetUserProperty("flag", true);
    analytics.SetUserProperty("level", std::int32_t{12});
    analytics.SetUserProperty("coins", std::int64_t{1} << 40);
    analytics.SetUserProperty("ratio", 0.5f);
    analytics.SetUserProperty("precise", 0.25);
    analytics.SetUserProperty("name", std::string("Ada"));
    analytics.SetUserProperty("flags", std::vector<bool>{true, false});
    // Lists go by their element type, not by the size of the values: 1 and 2 as int32 give kind 7,
    // while a 3 as int64 gives kind 8.
    analytics.SetUserProperty("levels", std::vector<std::int32_t>{1, 2});
    analytics.SetUserProperty("totals", std::vector<std::int64_t>{3});
    analytics.SetUserProperty("ratios", std::vector<float>{0.5f});
    analytics.SetUserProperty("precises", std::vector<double>{0.25});
    analytics.SetUserProperty("scores", std::map<std::string, int>{{"a", 1}});
    // A list of texts has no kind of its own, unlike the single text above, so this is the first
    // of the two refusals.
    analytics.SetUserProperty("names", std::vector<std::string>{"Ada"});
    // Adding is narrower than setting: the int32 and the text go through, but the bool that was
    // accepted for setting is refused.
    analytics.AddUserProperty("wins", std::int32_t{1});
    analytics.AddUserProperty("name", std::string("x"));
    analytics.AddUserProperty("flag", true);
    // Of the 16 properties sent, 14 reach the client; the other two must appear as warnings
    // instead.
    EXPECT_EQ(host.amplitude->calls,
              (std::vector<std::string>{
                  "set flag as kind 0", "set level as kind 1", "set coins as kind 2",
                  "set ratio as kind 3", "set precise as kind 4", "set name as kind 5",
                  "set flags as kind 6", "set levels as kind 7", "set totals as kind 8",
                  "set ratios as kind 9", "set precises as kind 10", "set scores as kind 11",
                  "add wins as kind 1", "add name as kind 5"}));
    const auto warnings = Containing(host.log->lines, "[AmplitudeService] cannot");
    ASSERT_EQ(warnings.size(), 2u);
    // Searching backwards from position 0 finds the text only at the very start. The element type
    // after "std::vector<" is left open here.
    EXPECT_EQ(
        warnings[0].rfind("[AmplitudeService] cannot set user property of type 'std::vector<", 0),
        0u)
        << warnings[0];
    EXPECT_EQ(warnings[1], "[AmplitudeService] cannot add user property of type 'bool'");
}

TEST(AmplitudeModuleTest, AValueOfAnyKindDeclaredAsAnAnalyticsValueGoesByWhatItHolds) {
    using Foundation::Analytics::AnalyticsValue;
    ModuleHost host(1);
    RunAmplitude(false);
    // What each is declared as says nothing of its kind: the value held decides, and a refused
    // one is named by what it holds.
    struct Case {
        const char* key;
        // Deferred, so that the loop can empty the records first and see the effect of one send at
        // a time.
        std::function<void()> send;
        std::string expected;  // the client's call, or the warning
    };
    auto& analytics = *AppHost::Analytics();
    // Integers lose their declared width inside an AnalyticsValue: a plain int 5 goes as kind 2,
    // the 64-bit one, and not as kind 1. A list of such integers goes as kind 8 for the same
    // reason.
    const std::vector<Case> cases = {
        {"flag", [&] { analytics.SetUserProperty("flag", AnalyticsValue(true)); },
         "set flag as kind 0"},
        {"coins", [&] { analytics.SetUserProperty("coins", AnalyticsValue(5)); },
         "set coins as kind 2"},
        {"ratio", [&] { analytics.SetUserProperty("ratio", AnalyticsValue(0.5f)); },
         "set ratio as kind 3"},
        {"precise", [&] { analytics.SetUserProperty("precise", AnalyticsValue(0.25)); },
         "set precise as kind 4"},
        {"name", [&] { analytics.SetUserProperty("name", AnalyticsValue("Ada")); },
         "set name as kind 5"},
        {"levels",
         [&] {
             analytics.SetUserProperty("levels", std::vector<AnalyticsValue>{1, 2});
         },
         "set levels as kind 8"},
        {"scores",
         [&] {
             // A map may mix a number and a text and still go as kind 11; a list with the same mix
             // is refused below.
             analytics.SetUserProperty("scores",
                                       std::map<std::string, AnalyticsValue>{{"a", 1}, {"b", "x"}});
         },
         "set scores as kind 11"},
        {"wins", [&] { analytics.AddUserProperty("wins", AnalyticsValue(1)); },
         "add wins as kind 2"},
        {"result", [&] { analytics.SetUserProperty("result", AnalyticsValue(LevelResult::Won)); },
         "[AmplitudeService] cannot set user property of type 'AnalyticsValue holding an "
         "enumeration value'"},
        {"empty", [&] { analytics.SetUserProperty("empty", AnalyticsValue()); },
         "[AmplitudeService] cannot set user property of type 'AnalyticsValue holding nothing'"},
        {"mixed",
         [&] {
             // An integer and a text share no list kind, so the warning names both of the kinds
             // held.
             analytics.SetUserProperty("mixed", std::vector<AnalyticsValue>{1, "a"});
         },
         "[AmplitudeService] cannot set user property of type 'a list of AnalyticsValue holding "
         "an integer, a text'"},
        {"toggle", [&] { analytics.AddUserProperty("toggle", AnalyticsValue(true)); },
         "[AmplitudeService] cannot add user property of type 'AnalyticsValue holding a "
         "boolean'"},
        {"names", [&] { analytics.SetUserProperty("names", std::vector<std::string>{"Ada"}); },
         "[AmplitudeService] cannot set user property of type 'std::vector<std::string>'"},
        {"lookup",
         [&] {
             // No AnalyticsValue is involved here, so the warning gives the declared type instead
             // of what is held.
             analytics.SetUserProperty("lookup", std::map<int, std::string>{{1, "a"}});
         },
         "[AmplitudeService] cannot set user property of type 'std::map<int, std::string>'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        host.amplitude->calls.clear();
        host.log->lines.clear();
        c.send();
        const auto warnings = Containing(host.log->lines, "[AmplitudeService] cannot");
        // A warning starts with "[" and a client call does not, so the first character picks the
        // outcome. Each branch also checks that the other channel stayed silent.
        if (c.expected.starts_with("[")) {
            EXPECT_TRUE(host.amplitude->calls.empty());
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], c.expected);
        } else {
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(host.amplitude->calls, std::vector<std::string>{c.expected});
        }
    }
}

TEST(ModulesTest, OneSentEventReachesTheThreeClientsAsOneSharedRecord) {
    Engine::TestFrameContext frames;
    // The fake Facebook client answers at once by default, so the initializer below finishes
    // without a frame being advanced.
    ModuleHost host(0);
    RunAppsFlyer();
    RunAmplitude(true);
    Facebook::FacebookServiceInitializer facebook({false});
    RunToEnd(facebook);
    // The builder is a temporary that dies at the end of this statement, which the owner count
    // below relies on.
    AppHost::Analytics()
        ->CreateEvent("finish_level")
        ->AddParameter("level_id", 12)
        .AddParameter("result", LevelResult::Lost)
        .Send();
    ASSERT_EQ(host.amplitude->records.size(), 1u);
    ASSERT_EQ(host.appsFlyer->records.size(), 1u);
    // The fake counts the activation of the initializer.s callback apart.
    ASSERT_EQ(host.facebook->records.size(), 1u);
    // Taken by reference, because a copy of the shared pointer would be a fourth owner and make
    // the count below fail.
    const auto& record = host.amplitude->records[0];
    // Compares addresses, not contents: a separate copy for each client would have equal fields
    // and still fail here.
    EXPECT_EQ(record.get(), host.appsFlyer->records[0].get());
    EXPECT_EQ(record.get(), host.facebook->records[0].get());
    EXPECT_EQ(record->key, "finish_level");
    EXPECT_EQ(record->parameters.size(), 2u);
    // The bound tells milliseconds from seconds: a present-day time in seconds is about a thousand
    // times smaller and would fail.
    EXPECT_GT(record->unixMilliseconds, 1700000000000);
    // The builder is gone, the clients still hold the event: three owners.
    EXPECT_EQ(record.use_count(), 3);
}

TEST(AmplitudeModuleTest, AnEventThroughTheFacadeWritesTheFacadeLineAndTheModuleLine) {
    ModuleHost host(4);
    RunAmplitude(false);
    AppHost::Analytics()->CreateEvent("start_level")->AddParameter("level_id", 3).Send();
    // An exact count, so a line written during set-up under this mask would fail the test too.
    ASSERT_EQ(host.log->lines.size(), 2u);
    EXPECT_EQ(host.log->lines[0].rfind("[Foundation.Analytics] sending event 'start_level'", 0),
              0u);
    EXPECT_EQ(host.log->lines[1].rfind("[AmplitudeService] sending event 'start_level'", 0), 0u);
    // The start-up calls are still in the list, so only the last entry belongs to this event.
    EXPECT_EQ(host.amplitude->calls.back(), "event start_level level_id=3");
}

TEST(AppsFlyerModuleTest, StartsTheClientInOrderAndSendsValuesAsTexts) {
    ModuleHost host(0);
    RunAppsFlyer();
    // One ordered list checks the sequence as well as the arguments: the key and the debug flag
    // must be in place before the start.
    EXPECT_EQ(host.appsFlyer->calls,
              (std::vector<std::string>{"init dev-key id42", "debug off", "start"}));

    AppHost::Analytics()
        ->CreateEvent("finish_level")
        ->AddParameter("level_id", 12)
        .AddParameter("result", LevelResult::Lost)
        .Send();
    AppHost::Analytics()->CreateEvent("main_screen")->Send();
    ASSERT_EQ(host.appsFlyer->events.size(), 2u);
    EXPECT_EQ(host.appsFlyer->events[0].first, "finish_level");
    // The integer and the enum value both arrive as texts, in the order in which they were added.
    EXPECT_EQ(host.appsFlyer->events[0].second,
              (FakeAppsFlyer::Texts{{"level_id", "12"}, {"result", "Lost"}}));
    // An event without parameters is still sent, with an empty list of values.
    EXPECT_TRUE(host.appsFlyer->events[1].second.empty());
    EXPECT_EQ(AppHost::Identification()->UserID(), std::optional<std::string>(FakeAppsFlyer::Id));
}

TEST(AppsFlyerModuleTest, TheIdIsRefusedBeforeInitialize) {
    ModuleHost host(0);
    // Built directly, without an initializer, so that the state before Initialize can be reached.
    AppsFlyer::AppsFlyerService service({"id", "key", true});
    try {
        (void)service.UserID();
        // FAIL records the failure and returns from the test; by default it does not throw, so the
        // catch below cannot swallow it.
        FAIL() << "expected the not-initialized error";
    } catch (const Foundation::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "[AppsFlyerService] cannot get ID because the service is not initialized");
    }
    service.Initialize();
    EXPECT_EQ(service.UserID(), FakeAppsFlyer::Id);
}

TEST(ModulesTest, AnEventPublishedOnTheBusReachesEveryModule) {
    Engine::TestFrameContext frames;
    ModuleHost host(0);
    RunAppsFlyer();
    RunAmplitude(true);
    Facebook::FacebookServiceInitializer facebook({true});
    RunToEnd(facebook);
    Foundation::Analytics::GenericAnalyticsEvent event("use_hint");
    // The test calls no service itself, so whatever the fakes record from here on came through the
    // bus.
    AppHost::EventBus()->Publish<Foundation::Analytics::GenericAnalyticsEvent>(event);
    EXPECT_EQ(host.amplitude->calls.back(), "event use_hint");
    // Exactly one, so a module that received the published event twice would fail.
    ASSERT_EQ(host.appsFlyer->events.size(), 1u);
    ASSERT_EQ(host.facebook->events.size(), 1u);
    EXPECT_EQ(host.facebook->events[0].first, "use_hint");
    // The published event carries no sum, and the client must get "no value" instead of a zero.
    EXPECT_EQ(host.facebook->sums[0], std::nullopt);
}

// How long the Facebook initializer takes, in 1 ms frames, when the client answers at
// `answerAfterMs` (never when negative).
struct FacebookRun {
    // Stays -1 when the task has not finished, which fails the lower bounds the callers check.
    int finishedAtMs = -1;
    bool registered = false;
};
FacebookRun RunFacebook(ModuleHost& host, Engine::TestFrameContext& frames, int answerAfterMs) {
    const auto start = frames.clock.MonotonicNow();
    // Reads the test's own clock, cut down to whole milliseconds, so the speed of the machine does
    // not enter the result.
    auto elapsedMs = [&] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    frames.clock.MonotonicNow() - start)
                                    .count());
    };
    Facebook::FacebookServiceInitializer initializer({true});
    Engine::Task<> task = initializer.Initialize();
    FacebookRun run;
    // The cap lies a second beyond the five-second wait, so a wait that never ends makes the test
    // fail instead of hang.
    while (!task.IsCompleted() && elapsedMs() < 6000) {
        // Ready sets `initialized`, so this answers at most once. With 2000, the call falls on the
        // first pass at or after 2000 ms, and frames go on until the task has noticed it.
        if (answerAfterMs >= 0 && elapsedMs() >= answerAfterMs && !host.facebook->initialized) {
            host.facebook->Ready();
        }
        frames.driver.Advance(1, 0.001f);
    }
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    run.finishedAtMs = task.IsCompleted() ? elapsedMs() : -1;
    run.registered =
        AppHost::ServiceContainer()->GetService<Facebook::FacebookService>() != nullptr;
    return run;
}

TEST(FacebookModuleTest, TheInitializerWaitsForTheClientAtMostFiveSeconds) {
    {
        SCOPED_TRACE("calls back at once");
        Engine::TestFrameContext frames;
        ModuleHost host(0);
        Facebook::FacebookServiceInitializer initializer({true});
        Engine::Task<> task = initializer.Initialize();
        // No frame has been advanced, so the initializer must have finished inside Initialize.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_NE(AppHost::ServiceContainer()->GetService<Facebook::FacebookService>(), nullptr);
        EXPECT_EQ(host.facebook->activations, 1);
    }
    {
        SCOPED_TRACE("calls back after 2 s");
        Engine::TestFrameContext frames;
        ModuleHost host(0, FakeFacebook::Answer::Later);
        const FacebookRun run = RunFacebook(host, frames, 2000);
        EXPECT_GE(run.finishedAtMs, 2000);
        // The margin of 51 ms lets the initializer notice the answer some frames after it was
        // given.
        EXPECT_LE(run.finishedAtMs, 2051);
        EXPECT_TRUE(run.registered);
        EXPECT_EQ(host.facebook->activations, 1);
    }
    {
        SCOPED_TRACE("never calls back");
        Engine::TestFrameContext frames;
        ModuleHost host(0, FakeFacebook::Answer::Later);
        const FacebookRun run = RunFacebook(host, frames, -1);
        EXPECT_GE(run.finishedAtMs, 5000);
        EXPECT_LE(run.finishedAtMs, 5051);
        // Running out of time is not a failure: the task succeeds and the service is registered.
        // Only the activation is missing, because it comes from the callback.
        EXPECT_TRUE(run.registered);
        EXPECT_EQ(host.facebook->activations, 0);
    }
}

TEST(FacebookModuleTest, AnAlreadyInitializedClientIsSkippedAndTheWaitRunsOut) {
    Engine::TestFrameContext frames;
    ModuleHost host(1, FakeFacebook::Answer::Later);
    // Set by hand without Ready, so the client looks initialized although the service never called
    // Init. No callback can then arrive, and the wait ends only at its limit.
    host.facebook->initialized = true;
    const FacebookRun run = RunFacebook(host, frames, -1);
    EXPECT_EQ(host.facebook->inits, 0);
    EXPECT_GE(run.finishedAtMs, 5000);
    EXPECT_TRUE(run.registered);
    EXPECT_EQ(Containing(host.log->lines, "[FacebookService] already initialized").size(), 1u);
    // The settings ask for resume tracking, yet the skipped path leaves no node behind.
    EXPECT_EQ(AppLifecycle::FindPersistentNode("FacebookSDK"), nullptr);
}

TEST(FacebookModuleTest, ACancelledAppFailsTheWaitWithTheCancellation) {
    Engine::TestFrameContext frames;
    ModuleHost host(0, FakeFacebook::Answer::Later);
    Facebook::FacebookServiceInitializer initializer({true});
    Engine::Task<> task = initializer.Initialize();
    // Cancelled only after Initialize has begun to wait, so it is the running wait that has to
    // notice.
    Foundation::Utils::EngineCancellationTokenSourceTestAccess::CancelGlobal();
    // Goes past the five-second limit in steps of 10 ms. A wait that ignored the cancellation
    // would end in success here, so the exception below tells the two endings apart.
    frames.driver.AdvanceSeconds(5.2, 0.01f);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.Result(), Engine::TaskCanceledException);
    // A cancelled wait registers nothing, unlike one that runs out of time.
    EXPECT_EQ(AppHost::ServiceContainer()->GetService<Facebook::FacebookService>(), nullptr);
}

TEST(FacebookModuleTest, ResumesReportActivationsOnceTheClientIsReady) {
    Engine::TestFrameContext frames;
    ModuleHost host(0, FakeFacebook::Answer::Later);
    Facebook::FacebookServiceInitializer initializer({true});
    Engine::Task<> task = initializer.Initialize();
    // The node must exist while the client is still starting, before any answer has come.
    ASSERT_NE(AppLifecycle::FindPersistentNode("FacebookSDK"), nullptr);

    // Raising true is a pause and raising false a resume; one pair is one trip to the background
    // and back.
    AppLifecycle::PauseChanged().Raise(true);
    AppLifecycle::PauseChanged().Raise(false);
    EXPECT_EQ(host.facebook->activations, 0) << "a resume before the client is ready";

    host.facebook->Ready();
    EXPECT_EQ(host.facebook->activations, 1) << "the start's own activation";
    for (int i = 0; i < 3; ++i) {
        AppLifecycle::PauseChanged().Raise(true);
        AppLifecycle::PauseChanged().Raise(false);
    }
    // One activation from the start plus one for each of the three resumes; the pauses add none.
    EXPECT_EQ(host.facebook->activations, 4);
    // The client is ready already, but the waiting task needs frames to see that and finish.
    frames.driver.AdvanceSeconds(0.1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(FacebookModuleTest, WithoutResumeTrackingThereIsNoSdkNodeAndResumesReportNothing) {
    Engine::TestFrameContext frames;
    ModuleHost host(0);
    Facebook::FacebookServiceInitializer initializer({false});
    RunToEnd(initializer);
    EXPECT_EQ(AppLifecycle::FindPersistentNode("FacebookSDK"), nullptr);
    // The start's activation comes from the client's callback, so it does not depend on resume
    // tracking.
    EXPECT_EQ(host.facebook->activations, 1);
    AppLifecycle::PauseChanged().Raise(true);
    AppLifecycle::PauseChanged().Raise(false);
    EXPECT_EQ(host.facebook->activations, 1);
}

TEST(ModulesTest, TheShippedSettingsRunAppsFlyerThenAmplitudeThenFacebook) {
    Engine::TestFrameContext frames;
    // Listens from before the settings are read, so that errors from reading them are caught.
    Engine::Log::Capture capture;
    RegisterInitializers();
    ModuleHost host(0);
    Foundation::AppHostSettings::UseResources(
        std::make_shared<const Engine::Resources>(SPOTDIFF_SOURCE_ASSETS));
    // ModuleHost has already configured the host, so it is reset here, after the resources are
    // set, for the settings to come from those resources.
    Foundation::AppHostTestAccess::Reset();
    ASSERT_NE(Foundation::AppHostSettings::Instance(), nullptr);
    EXPECT_FALSE(capture.Contains(Engine::Log::Level::Error, ""));
    const auto& initializers = Foundation::AppHostSettings::Instance()->Initializers();
    std::vector<std::string> kinds;
    // Dereferencing the pointer makes typeid give the type of the actual object, not that of the
    // interface.
    for (const auto& i : initializers) kinds.push_back(Foundation::Utils::TypeName(typeid(*i)));
    // The order is part of what is tested: with Amplitude ahead of AppsFlyer there would be no id
    // to pass on, and the last check of this test would fail.
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "Quorvel::Modules::AppsFlyer::AppsFlyerServiceInitializer",
                         "Quorvel::Modules::AmplitudeSDK::AmplitudeServiceInitializer",
                         "Quorvel::Modules::Facebook::FacebookServiceInitializer"}));
    // The shipped keys are empty.
    auto* amplitude =
        dynamic_cast<AmplitudeSDK::AmplitudeServiceInitializer*>(initializers[1].get());
    ASSERT_NE(amplitude, nullptr);
    EXPECT_TRUE(amplitude->Settings().apiKey.empty());
    EXPECT_TRUE(amplitude->Settings().isCustomUserID);

    // Set again, because the reset above came after ModuleHost had set it.
    AppHost::SetLogging(host.log);
    Engine::Task<> task = AppHost::Initialize();
    frames.driver.AdvanceSeconds(0.1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // The user id is Amplitude's last call, which shows that AppsFlyer's identification was
    // registered by the time Amplitude started.
    EXPECT_EQ(host.amplitude->calls.back(), std::string("user ") + FakeAppsFlyer::Id);
}

}  // namespace
}  // namespace Quorvel::Modules
