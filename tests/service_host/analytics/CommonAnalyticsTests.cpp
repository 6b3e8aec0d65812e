#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "service_host/AppHost.h"
#include "service_host/ArgumentException.h"
#include "service_host/analytics/AnalyticsLoggingExtensions.h"
#include "service_host/analytics/CommonAnalytics.h"
#include "service_host/ioc/ServiceContainerExtension.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation::Analytics {

enum class LevelResult { Won, Lost };
// Stands beside the enum so that argument-dependent lookup finds it: the analytics headers are
// included above and cannot see it in any other way. It turns LevelResult::Won into the "Won" of
// the event line.
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

namespace {

using IoC::ServiceContainerExtension;

// An abstraction unrelated to IAnalyticsService, used to address some services only. Its SendEvent
// has the same signature, so one override in the double serves both.
struct OnlyThisOne {
    virtual ~OnlyThisOne() = default;
    virtual void SendEvent(const IAnalyticsEvent& analyticsEvent) = 0;
};

// A module double that records what reaches it, in a shared journal.
struct RecordingService final : IAnalyticsService, IAnalyticsUserPropertiesService, OnlyThisOne {
    RecordingService(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    using IAnalyticsUserPropertiesService::AddUserProperty;
    using IAnalyticsUserPropertiesService::SetUserProperty;
    void SendEvent(const IAnalyticsEvent& e) override {
        journal.push_back(name + ":" + e.Key());
        // Kept for its address alone, to compare which object two services were given. It must not
        // be dereferenced later, as nothing here keeps the event alive.
        lastEvent = &e;
    }
    // An override hides the base overloads of the same name; the using declarations above make
    // them callable on this type again.
    void SetUserProperty(std::string_view key, const AnalyticsPropertyValue&) override {
        journal.push_back(name + ":set " + std::string(key));
    }
    void AddUserProperty(std::string_view key, const AnalyticsPropertyValue&) override {
        journal.push_back(name + ":add " + std::string(key));
    }
    std::string name;
    // The journal belongs to the test, not to the service, and must outlive every event sent to
    // it.
    std::vector<std::string>& journal;
    const IAnalyticsEvent* lastEvent = nullptr;
};

class CommonAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mask 4 is the Analytics bit alone, so the log holds nothing but analytics lines. The
        // logger goes in before Configure, which freezes the slots.
        Testing::FreshHost(4);
        AppHost::SetLogging(log);
        AppHost::Configure();
    }
    // Binds to the event and user property abstractions but not to OnlyThisOne, although the class
    // implements it. The returned pointer lets a test remove the service later.
    std::shared_ptr<RecordingService> Register(const std::string& name) {
        auto service = std::make_shared<RecordingService>(name, journal);
        ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(), service)
            .BindTo<IAnalyticsService>()
            .BindTo<IAnalyticsUserPropertiesService>()
            .Add();
        return service;
    }
    std::shared_ptr<Testing::RecordingLogging> log = std::make_shared<Testing::RecordingLogging>();
    std::vector<std::string> journal;
};

// The builder is a temporary that lives to the end of the statement, which is long enough for the
// chain up to Send. Parameters appear in the order they were added, each followed by its own line
// break.
TEST_F(CommonAnalyticsTest, TheEventLineListsEveryParameter) {
    AppHost::Analytics()
        ->CreateEvent("finish_level")
        ->AddParameter("level_id", 5)
        .AddParameter("result", LevelResult::Won)
        .Send();
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0],
              "[Foundation.Analytics] sending event 'finish_level' with parameters:\n\r"
              "level_id - 5\n\r"
              "result - Won\n\r");

    // Without parameters the header line still ends with its break.
    AppHost::Analytics()->CreateEvent("main_screen")->Send();
    EXPECT_EQ(log->lines[1],
              "[Foundation.Analytics] sending event 'main_screen' with parameters:\n\r");
}

TEST_F(CommonAnalyticsTest, ValueTexts) {
    struct Case {
        AnalyticsValue value;
        const char* text;
    };
    const Case cases[] = {{-42, "-42"},
                          {1.5f, "1.5"},
                          {0.1f, "0.1"},
                          {2.25, "2.25"},
                          {"tap", "tap"},
                          {true, "True"},
                          {false, "False"},
                          {LevelResult::Lost, "Lost"},
                          {AnalyticsValue(), ""},
                          // The longest texts, and the forms past fixed notation.
                          {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
                          {-2.2250738585072014e-308, "-2.2250738585072014e-308"},
                          {1e20f, "1e+20"},
                          {1e-5, "1e-05"},
                          {-std::numeric_limits<double>::infinity(), "-inf"}};
    for (const Case& c : cases) EXPECT_EQ(c.value.Text(), c.text);
}

// With no service registered the event is still logged, and it is not kept for later: "early"
// never reaches the two services that follow.
TEST_F(CommonAnalyticsTest, SendingReachesTheServicesRegisteredAtThatMoment) {
    AppHost::Analytics()->CreateEvent("early")->Send();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log->lines.size(), 1u);

    auto first = Register("amplitude");
    auto second = Register("appsflyer");
    AppHost::Analytics()->CreateEvent("late")->Send();
    // Services are reached in the order of their registration. This also proves that both got an
    // event, so the pointers compared next are not merely both null.
    EXPECT_EQ(journal, (std::vector<std::string>{"amplitude:late", "appsflyer:late"}));
    // Every service is handed the same event object.
    EXPECT_EQ(first->lastEvent, second->lastEvent);
}

TEST_F(CommonAnalyticsTest, ADuplicateParameterFailsBeforeAnythingIsSent) {
    Register("amplitude");
    auto builder = AppHost::Analytics()->CreateEvent("start_level");
    builder->AddParameter("level_id", 1);
    // The refusal comes from AddParameter itself, not from Send, so nothing has been logged or
    // sent yet. The builder stays usable after the exception.
    EXPECT_THROW(builder->AddParameter("level_id", 2), ArgumentException);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log->lines.empty());
    // Names compare exactly: another case is another parameter.
    EXPECT_NO_THROW(builder->AddParameter("Level_id", 3));
}

TEST_F(CommonAnalyticsTest, SendToOneAbstractionReachesOnlyItsServices) {
    Register("amplitude");
    // This double is of the same class as "amplitude". Only the extra binding sets it apart, so it
    // is the binding and not the C++ type that decides who receives the event.
    auto facebook = std::make_shared<RecordingService>("facebook", journal);
    ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(), facebook)
        .BindTo<IAnalyticsService>()
        .BindTo<OnlyThisOne>()
        .Add();
    // "facebook" is bound to two abstractions but must receive the event once.
    AppHost::Analytics()->CreateEvent("skip_level")->Send<OnlyThisOne>();
    EXPECT_EQ(journal, std::vector<std::string>{"facebook:skip_level"});
}

TEST_F(CommonAnalyticsTest, UserPropertiesAreLoggedAndForwarded) {
    Register("amplitude");
    AppHost::Analytics()->SetUserProperty("levels", std::vector<int>{1, 2});
    AppHost::Analytics()->AddUserProperty("hints", 3);
    AppHost::Analytics()->SetUserProperty("empty", std::vector<int>{});
    AppHost::Analytics()->SetUserProperty(
        "flags", std::map<std::string, bool>{{"dark", true}, {"sound", false}});

    EXPECT_EQ(journal, (std::vector<std::string>{"amplitude:set levels", "amplitude:add hints",
                                                 "amplitude:set empty", "amplitude:set flags"}));
    ASSERT_EQ(log->lines.size(), 4u);
    // A sequence starts with a line break and puts one after each element, so {1, 2} becomes
    // break, 1, break, 2, break.
    EXPECT_EQ(log->lines[0],
              "[Foundation.Analytics] setting user property 'levels' with value: \n\r1\n\r2\n\r");
    // A single value stays on the line and has no break after it.
    EXPECT_EQ(log->lines[1], "[Foundation.Analytics] adding user property 'hints' with value: 3");
    // An empty sequence leaves just the opening break.
    EXPECT_EQ(log->lines[2],
              "[Foundation.Analytics] setting user property 'empty' with value: \n\r");
    // Map entries are written as key and value, in key order because std::map iterates that way,
    // with bools as "True" and "False".
    EXPECT_EQ(log->lines[3],
              "[Foundation.Analytics] setting user property 'flags' with value: \n\r"
              "dark - True\n\rsound - False\n\r");
}

TEST_F(CommonAnalyticsTest, AServiceErrorStopsTheFanOut) {
    struct Failing final : IAnalyticsService {
        void SendEvent(const IAnalyticsEvent&) override { throw std::runtime_error("offline"); }
    };
    ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(),
                                                       std::make_shared<Failing>())
        .BindTo<IAnalyticsService>()
        .Add();
    // Registered after the failing service on purpose: the exception leaves Send before this one's
    // turn, so the journal stays empty.
    Register("amplitude");
    EXPECT_THROW(AppHost::Analytics()->CreateEvent("x")->Send(), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

TEST_F(CommonAnalyticsTest, AServiceThatRegistersAndSendsMidFanOutDisturbsNeitherEvent) {
    // The first service, on its first event, registers a third one and sends an event of its
    // own. The outer event still reaches exactly the services of its moment; the inner one
    // reaches the newcomer too.
    struct Registering final : IAnalyticsService {
        std::function<void()> onFirst;
        std::vector<std::string>& journal;
        explicit Registering(std::vector<std::string>& journal) : journal(journal) {}
        void SendEvent(const IAnalyticsEvent& e) override {
            journal.push_back("first:" + e.Key());
            // The callback is cleared before it runs. It sends an event that comes back to this
            // same method, and with the callback still in place that would repeat without end.
            if (auto once = std::exchange(onFirst, nullptr)) once();
        }
    };
    auto first = std::make_shared<Registering>(journal);
    ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(), first)
        .BindTo<IAnalyticsService>()
        .Add();
    Register("second");
    // Set only now, so that "second" is already registered and "third" is the one newcomer when
    // the callback runs.
    first->onFirst = [this] {
        Register("third");
        AppHost::Analytics()->CreateEvent("inner")->Send();
    };

    AppHost::Analytics()->CreateEvent("outer")->Send();
    // The inner event is sent from inside the outer one's first delivery, so it finishes in full,
    // "third" included, before the outer event goes on to "second". No "third:outer" may appear:
    // the outer event keeps to the list it began with.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:outer", "first:inner", "second:inner",
                                                 "third:inner", "second:outer"}));
}

TEST_F(CommonAnalyticsTest, EverySendSeesTheContainerAsItIsNow) {
    auto amplitude = Register("amplitude");
    auto appsflyer = Register("appsflyer");
    AppHost::Analytics()->CreateEvent("one")->Send();
    // Removes the service from both of its abstractions, so it also gets no user property at the
    // end.
    AppHost::ServiceContainer()->RemoveService(amplitude);
    AppHost::Analytics()->CreateEvent("two")->Send();
    auto facebook = Register("facebook");
    AppHost::Analytics()->CreateEvent("three")->Send();
    // Unbinding only the event abstraction stops events but keeps the user properties.
    ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(), facebook)
        .BindTo<IAnalyticsService>()
        .Remove();
    AppHost::Analytics()->CreateEvent("four")->Send();
    AppHost::Analytics()->SetUserProperty("k", 1);

    // "two" misses the removed amplitude, "three" gains facebook, and "four" goes to appsflyer
    // alone. The property "k" still reaches facebook, whose second binding was left in place.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"amplitude:one", "appsflyer:one", "appsflyer:two",
                                        "appsflyer:three", "facebook:three", "appsflyer:four",
                                        "appsflyer:set k", "facebook:set k"}));
}

TEST_F(CommonAnalyticsTest, AFreshHostsContainerIsAskedAfresh) {
    Register("old");
    AppHost::Analytics()->CreateEvent("before")->Send();
    // Each new container may well sit where the old one stood, after as many changes: it must
    // not be mistaken for it.
    for (int round = 0; round < 3; ++round) {
        // Rebuilds the host in the same storage, and with it the container. Each round then makes
        // one registration and one send, so successive containers go through equal histories.
        Testing::FreshHost(0);
        AppHost::Configure();
        // The name carries the round, so a service left over from an earlier host would show up in
        // the journal under its old number.
        Register("new" + std::to_string(round));
        AppHost::Analytics()->CreateEvent("after")->Send();
    }
    Testing::FreshHost(0);
    AppHost::Configure();
    // The last container has no service, so this event must leave no trace in the journal.
    AppHost::Analytics()->CreateEvent("nobody")->Send();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"old:before", "new0:after", "new1:after", "new2:after"}));
}

// Nine builders are open together. Each must keep its own name and parameters, whatever is done
// with the others and in whatever order they are sent.
TEST_F(CommonAnalyticsTest, ManyBuildersAliveAtOnceKeepTheirOwnEvents) {
    Register("amplitude");
    std::vector<std::unique_ptr<IAnalyticsEventBuilder>> builders;
    for (int i = 0; i < 9; ++i) {
        builders.push_back(AppHost::Analytics()->CreateEvent("event" + std::to_string(i)));
        builders.back()->AddParameter("index", i);
    }
    // Give some back out of order and take new ones while the rest are still open.
    builders[2].reset();
    builders[5].reset();
    builders[2] = AppHost::Analytics()->CreateEvent("event2");
    // This also shows that the new builder starts empty: had the dropped one's "index" stayed
    // behind, the call would throw as a duplicate.
    builders[2]->AddParameter("index", 2);
    builders[5] = AppHost::Analytics()->CreateEvent("event5");
    builders[5]->AddParameter("index", 5);
    for (int i = 8; i >= 0; --i) builders[static_cast<std::size_t>(i)]->Send();

    ASSERT_EQ(log->lines.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(log->lines[static_cast<std::size_t>(8 - i)],
                  "[Foundation.Analytics] sending event 'event" + std::to_string(i) +
                      "' with parameters:\n\rindex - " + std::to_string(i) + "\n\r");
    }
}

// Uses no fixture, because the fixture turns the Analytics bit on. Mask 2 allows only the host's
// own warnings, and with every slot at its default there are none, so the log must stay empty.
TEST(CommonAnalyticsMaskTest, WithoutTheAnalyticsBitNothingIsWritten) {
    Testing::FreshHost(2);
    auto log = std::make_shared<Testing::RecordingLogging>();
    AppHost::SetLogging(log);
    AppHost::Configure();
    AppHost::Analytics()->CreateEvent("finish_level")->AddParameter("level_id", 5).Send();
    AppHost::Analytics()->SetUserProperty("k", 1);
    EXPECT_TRUE(log->lines.empty());
}

}  // namespace
}  // namespace Quorvel::Foundation::Analytics
