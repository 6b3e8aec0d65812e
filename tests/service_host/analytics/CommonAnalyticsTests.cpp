#include <gtest/gtest.h>

#include <map>

#include "service_host/AppHost.h"
#include "service_host/ArgumentException.h"
#include "service_host/analytics/AnalyticsLoggingExtensions.h"
#include "service_host/analytics/CommonAnalytics.h"
#include "service_host/ioc/ServiceContainerExtension.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation::Analytics {

enum class LevelResult { Won, Lost };
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

namespace {

using IoC::ServiceContainerExtension;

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
        lastEvent = &e;
    }
    void SetUserProperty(std::string_view key, const AnalyticsPropertyValue&) override {
        journal.push_back(name + ":set " + std::string(key));
    }
    void AddUserProperty(std::string_view key, const AnalyticsPropertyValue&) override {
        journal.push_back(name + ":add " + std::string(key));
    }
    std::string name;
    std::vector<std::string>& journal;
    const IAnalyticsEvent* lastEvent = nullptr;
};

class CommonAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::FreshHost(4);
        AppHost::SetLogging(log);
        AppHost::Configure();
    }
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

    AppHost::Analytics()->CreateEvent("main_screen")->Send();
    EXPECT_EQ(log->lines[1],
              "[Foundation.Analytics] sending event 'main_screen' with parameters:\n\r");
}

TEST_F(CommonAnalyticsTest, ValueTexts) {
    struct Case {
        AnalyticsValue value;
        const char* text;
    };
    const Case cases[] = {
        {-42, "-42"},          {1.5f, "1.5"},  {0.1f, "0.1"},    {2.25, "2.25"},
        {"tap", "tap"},        {true, "True"}, {false, "False"}, {LevelResult::Lost, "Lost"},
        {AnalyticsValue(), ""}};
    for (const Case& c : cases) EXPECT_EQ(c.value.Text(), c.text);
}

TEST_F(CommonAnalyticsTest, SendingReachesTheServicesRegisteredAtThatMoment) {
    AppHost::Analytics()->CreateEvent("early")->Send();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log->lines.size(), 1u);

    auto first = Register("amplitude");
    auto second = Register("appsflyer");
    AppHost::Analytics()->CreateEvent("late")->Send();
    EXPECT_EQ(journal, (std::vector<std::string>{"amplitude:late", "appsflyer:late"}));
    // Every service is handed the same event object.
    EXPECT_EQ(first->lastEvent, second->lastEvent);
}

TEST_F(CommonAnalyticsTest, ADuplicateParameterFailsBeforeAnythingIsSent) {
    Register("amplitude");
    auto builder = AppHost::Analytics()->CreateEvent("start_level");
    builder->AddParameter("level_id", 1);
    EXPECT_THROW(builder->AddParameter("level_id", 2), ArgumentException);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log->lines.empty());
    // Names compare exactly: another case is another parameter.
    EXPECT_NO_THROW(builder->AddParameter("Level_id", 3));
}

TEST_F(CommonAnalyticsTest, SendToOneAbstractionReachesOnlyItsServices) {
    Register("amplitude");
    auto facebook = std::make_shared<RecordingService>("facebook", journal);
    ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(), facebook)
        .BindTo<IAnalyticsService>()
        .BindTo<OnlyThisOne>()
        .Add();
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
    EXPECT_EQ(log->lines[0],
              "[Foundation.Analytics] setting user property 'levels' with value: \n\r1\n\r2\n\r");
    EXPECT_EQ(log->lines[1], "[Foundation.Analytics] adding user property 'hints' with value: 3");
    EXPECT_EQ(log->lines[2],
              "[Foundation.Analytics] setting user property 'empty' with value: \n\r");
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
    Register("amplitude");
    EXPECT_THROW(AppHost::Analytics()->CreateEvent("x")->Send(), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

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
