/*
 * Records in memory what the analytics modules ask of their client libraries, so a test can
 * compare it afterwards. Each fake turns calls into texts, counters or kept events; an event is
 * kept as the shared pointer that came in, so a test can tell one shared record from copies.
 * ModuleHost resets the host, installs the fakes as the shared clients and configures the host
 * last. A test then runs the initializers it needs and reads the fakes through ModuleHost's
 * members.
 */
#pragma once

// Recording stand-ins for the three client libraries, and a fresh host with them installed.

#include <functional>
#include <string>
#include <vector>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/SharedClient.h"
#include "analytics_modules/amplitude/IAmplitudeClient.h"
#include "analytics_modules/appsflyer/IAppsFlyerClient.h"
#include "analytics_modules/facebook/IFacebookClient.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Modules::Testing {

inline std::string Describe(const Foundation::Analytics::AnalyticsValue& value) {
    return value.Text();
}

struct FakeAmplitude final : AmplitudeSDK::IAmplitudeClient {
    void SetDebugLogging(bool on) override { calls.push_back(on ? "debug on" : "debug off"); }
    void Initialize(const std::string& key) override { calls.push_back("initialize " + key); }
    void SetUserId(const std::string& id) override { calls.push_back("user " + id); }
    void LogEvent(Foundation::Analytics::SharedAnalyticsEvent event) override {
        // An event start_level with level_id 3 becomes "event start_level level_id=3"; parameters
        // follow in the event's own order.
        std::string call = "event " + event->key;
        for (const auto& [name, value] : event->parameters) call += " " + name + "=" + value.Text();
        calls.push_back(call);
        // The move comes last, because it leaves `event` null and the text above is read from it.
        records.push_back(std::move(event));
    }
    void SetUserProperty(const std::string& key,
                         const AmplitudeSDK::AmplitudeProperty& v) override {
        // Only the position of the held alternative in the variant is kept, not the value: a bool
        // gives 0, an int32 gives 1. Reordering the alternatives changes these texts and the tests
        // that expect them.
        calls.push_back("set " + key + " as kind " + std::to_string(v.index()));
    }
    void AddUserProperty(const std::string& key,
                         const AmplitudeSDK::AmplitudeProperty& v) override {
        calls.push_back("add " + key + " as kind " + std::to_string(v.index()));
    }
    std::vector<std::string> calls;
    std::vector<Foundation::Analytics::SharedAnalyticsEvent> records;
};

// Keeps each event's values as the texts the service would receive.
struct FakeAppsFlyer final : AppsFlyer::IAppsFlyerClient {
    using Texts = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* Id = "1703419200123-1234567890123456789";
    void InitSdk(const std::string& devKey, const std::string& appID) override {
        calls.push_back("init " + devKey + " " + appID);
    }
    void SetIsDebug(bool on) override { calls.push_back(on ? "debug on" : "debug off"); }
    void StartSdk() override { calls.push_back("start"); }
    void SendEvent(Foundation::Analytics::SharedAnalyticsEvent event) override {
        events.emplace_back(event->key,
                            AppsFlyer::AppsFlyerEventValues(event->parameters.Entries()).Texts());
        records.push_back(std::move(event));
    }
    // Answers even before InitSdk, so a refusal to give the id early can only come from the
    // service.
    std::string GetAppsFlyerId() override { return Id; }
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, Texts>> events;
    std::vector<Foundation::Analytics::SharedAnalyticsEvent> records;
};

// Calls Init's callback at once, or keeps it for the test to call (Ready()), or never.
struct FakeFacebook final : Facebook::IFacebookClient {
    enum class Answer { AtOnce, Later };
    explicit FakeFacebook(Answer answer = Answer::AtOnce) : answer(answer) {}

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete) override {
        ++inits;
        // Stored before the answer is looked at, because Ready takes the callback from this
        // member.
        callback = std::move(onInitComplete);
        if (answer == Answer::AtOnce) Ready();
    }
    void Ready() {
        // Set before the callback runs, so a callback that asks IsInitialized gets true.
        initialized = true;
        // The member is emptied before the call, so a second Ready does not run the same callback
        // again.
        if (callback) std::exchange(callback, nullptr)();
    }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(Foundation::Analytics::SharedAnalyticsEvent event,
                     std::optional<float> sum) override {
        // `events`, `sums` and `records` grow together, so one index means the same event in all
        // three.
        events.emplace_back(event->key, Facebook::FacebookParameters(event->parameters.begin(),
                                                                     event->parameters.end()));
        sums.push_back(sum);
        records.push_back(std::move(event));
    }

    Answer answer;
    bool initialized = false;
    int inits = 0;
    int activations = 0;
    std::function<void()> callback;
    std::vector<std::pair<std::string, Facebook::FacebookParameters>> events;
    std::vector<std::optional<float>> sums;
    std::vector<Foundation::Analytics::SharedAnalyticsEvent> records;
};

// A fresh host (logging mask `mask`, every line kept in `log`) with the three fakes installed.
struct ModuleHost {
    explicit ModuleHost(int mask,
                        FakeFacebook::Answer facebookAnswer = FakeFacebook::Answer::AtOnce)
        : facebook(std::make_shared<FakeFacebook>(facebookAnswer)) {
        Foundation::Testing::FreshHost(mask);
        // Cleared here and in the destructor, so a test neither finds a node left by an earlier
        // one nor leaves its own behind.
        AppLifecycle::ClearPersistentNodesForTests();
        SharedClient<AmplitudeSDK::IAmplitudeClient>::Set(amplitude);
        SharedClient<AppsFlyer::IAppsFlyerClient>::Set(appsFlyer);
        SharedClient<Facebook::IFacebookClient>::Set(facebook);
        Foundation::AppHost::SetLogging(log);
        Foundation::AppHost::Configure();
    }
    ~ModuleHost() { AppLifecycle::ClearPersistentNodesForTests(); }

    std::shared_ptr<Foundation::Testing::RecordingLogging> log =
        std::make_shared<Foundation::Testing::RecordingLogging>();
    std::shared_ptr<FakeAmplitude> amplitude = std::make_shared<FakeAmplitude>();
    std::shared_ptr<FakeAppsFlyer> appsFlyer = std::make_shared<FakeAppsFlyer>();
    std::shared_ptr<FakeFacebook> facebook;
};

}  // namespace Quorvel::Modules::Testing
