/*
 * Runs the Amplitude, Facebook and AppsFlyer clients against a local collector and checks what
 * their requests hold, when batches leave, what is retried or dropped, and what survives a
 * restart, a damaged queue or a quit. A logged event is handed to the client's deliverer, whose
 * rounds store it in a queue file and upload what is due. Tests without workers call Step() for
 * each round and move the fixture's clock by hand, so delays are checked to the millisecond. The
 * tests with real worker threads wait for them within bounds instead. The last test checks the
 * hashing used for signatures.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <thread>

#include "analytics_modules/AppLifecycle.h"
#include "analytics_modules/amplitude/AmplitudeClient.h"
#include "analytics_modules/appsflyer/AppsFlyerClient.h"
#include "analytics_modules/delivery/DeliverySettings.h"
#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/delivery/Sha256.h"
#include "analytics_modules/facebook/FacebookClient.h"
#include "analytics_modules/facebook/FacebookServiceInitializer.h"
#include "engine/core/Log.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "tests/engine/core/TempDirectory.h"
#include "tools/analytics-sink/Collector.h"

namespace Quorvel::Modules {
namespace {

using Delivery::Deliverer;
using Foundation::Analytics::AnalyticsValue;
using Foundation::Analytics::GenericAnalyticsEvent;
using Foundation::Analytics::SharedAnalyticsEvent;
using nlohmann::json;

enum class LevelResult { Won, Lost };
// Gives the enum's members their text. The service test passes LevelResult::Lost as an event value
// and expects "Lost" in the uploads.
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

// Adds the values in list order. The default empty list makes an event without parameters, a case
// the AppsFlyer checks need.
SharedAnalyticsEvent Event(
    const char* key, std::initializer_list<std::pair<const char*, AnalyticsValue>> values = {}) {
    GenericAnalyticsEvent event(key);
    for (const auto& [name, value] : values) event.AddParameter(name, value);
    return event.Share();
}

// The number tells the events apart, so a test can read from "n" which of them arrived and in what
// order.
SharedAnalyticsEvent Tap(int n) {
    return Event("tap", {{"n", n}});
}

// A collector on 127.0.0.1, a temporary data folder and a clock the test moves by hand. The
// clients run no worker: each Step() is one round of it.
class ClientsTest : public ::testing::Test {
protected:
    // A failed start is fatal here, so the test body does not run without a collector. The client
    // environment is static state that some tests configure; resetting it before and after each
    // test keeps one test's folder and endpoint out of the next.
    void SetUp() override {
        ASSERT_NE(collector.Start(), 0);
        Delivery::ClientEnvironment::ResetForTests();
    }
    void TearDown() override { Delivery::ClientEnvironment::ResetForTests(); }

    // The clock and the jitter are read through the fixture at each call, so Advance() or a new
    // jitter value also reaches a client made earlier. The name picks the queue file: clients in
    // one test need different names to stay apart, and a restart is imitated by using the same
    // name again.
    Deliverer::Options Options(std::shared_ptr<const Delivery::IUploadFormat> format,
                               std::string name = "queue") {
        Deliverer::Options options;
        options.queue = folder.Path() / (name + ".db");
        options.format = std::move(format);
        options.now = [this] { return now; };
        options.jitter = [this] { return jitter; };
        options.requestTimeout = std::chrono::milliseconds(5000);
        return options;
    }
    std::shared_ptr<const Delivery::IUploadFormat> Amplitude(std::string key = "amp-key") {
        return std::make_shared<AmplitudeSDK::AmplitudeUploadFormat>(collector.BaseUrl(), key);
    }
    std::shared_ptr<const Delivery::IUploadFormat> Facebook() {
        return std::make_shared<Facebook::FacebookUploadFormat>(collector.BaseUrl(), "424242",
                                                                "client-token", "XZanon");
    }
    std::shared_ptr<const Delivery::IUploadFormat> AppsFlyer() {
        return std::make_shared<AppsFlyer::AppsFlyerUploadFormat>(collector.BaseUrl(), "id42",
                                                                  "dev-key-9876");
    }
    std::size_t RequestCount() { return collector.Requests().size(); }
    // A plain write without a lock, so call it only while no worker thread is reading the clock
    // through Options().
    void Advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }

    Engine::Testing::TempDirectory folder;
    AnalyticsSink::Collector collector;
    Deliverer::Clock::time_point now{std::chrono::hours(1)};
    // Scales the retry delay: with 1.0 the first retry waits the full 1000 ms, with 0.0 it waits
    // 500 ms.
    double jitter = 1.0;  // the full backoff
};

TEST_F(ClientsTest, AmplitudeUploadsEventsAndIdentifiesWithTheFieldsTheServiceAsksFor) {
    Delivery::ClientEnvironment::Configure(folder.Path(), {}, "1.2.3");
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude("amp-key")), false);
    client.Initialize("amp-key");
    client.SetUserId("0b0f7a8e-3f59-4c1e-9a57-0f0e8f7d1c2b");
    client.LogEvent(Event("start_level", {{"level_id", 3}}));
    client.SetUserProperty("coins", std::int64_t{5});
    client.AddUserProperty("wins", std::int32_t{1});
    // The true asks for a flush: what is queued goes now, without waiting for a full batch or for
    // the oldest event to reach its age.
    client.DelivererForTests()->Step(true);

    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/2/httpapi");
    EXPECT_EQ(requests[0].problem, "");
    EXPECT_EQ(requests[0].body["api_key"], "amp-key");
    const json& events = requests[0].body["events"];
    // Property changes travel as events of their own, so one event and two changes make three
    // entries, in the order of the calls.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event_type"], "start_level");
    EXPECT_EQ(events[0]["event_properties"], json({{"level_id", 3}}));
    EXPECT_EQ(events[0]["user_id"], "0b0f7a8e-3f59-4c1e-9a57-0f0e8f7d1c2b");
    EXPECT_EQ(events[0]["device_id"], client.DeviceId());
    EXPECT_EQ(events[0]["session_id"], client.SessionId());
    EXPECT_EQ(events[0]["app_version"], "1.2.3");
    // A set and an add differ only in the operation inside "user_properties": "$set" replaces the
    // value, "$add" counts it up.
    EXPECT_EQ(events[1]["event_type"], "$identify");
    EXPECT_EQ(events[1]["user_properties"], json({{"$set", {{"coins", 5}}}}));
    EXPECT_EQ(events[2]["user_properties"], json({{"$add", {{"wins", 1}}}}));
    // The service drops a repeated insert id, so two different events sharing one would lose the
    // second.
    EXPECT_NE(events[0]["insert_id"], events[1]["insert_id"]);
    EXPECT_EQ(client.DelivererForTests()->Queued(), 0u);
}

TEST_F(ClientsTest, EachServiceGetsTheFieldsItDocuments) {
    // A row per service: the client, the request it must make, and what that request holds.
    Delivery::ClientEnvironment::Configure(folder.Path(), {}, "1.2.3");
    // The same key the client gets from InitSdk below; AppsFlyer requests are signed with it, so
    // both sides must hold it.
    collector.SetAppsFlyerDevKey("dev-key-9876");
    AmplitudeSDK::AmplitudeClient amplitude(Options(Amplitude(), "amplitude"), false);
    amplitude.Initialize("amp-key");
    amplitude.LogEvent(Event("finish_level", {{"level_id", 12}, {"result", LevelResult::Lost}}));
    Facebook::FacebookClient facebook(Options(Facebook(), "facebook"), false);
    facebook.Init(nullptr);
    facebook.LogAppEvent(Event("finish_level", {{"level_id", 12}, {"result", LevelResult::Lost}}),
                         std::nullopt);
    AppsFlyer::AppsFlyerClient appsFlyer(Options(AppsFlyer(), "appsflyer"), false);
    appsFlyer.InitSdk("dev-key-9876", "id42");
    // Started before the events are sent, which puts the first open at the head of the queue; the
    // AppsFlyer row relies on that order.
    appsFlyer.StartSdk();
    appsFlyer.SendEvent(Event("finish_level", {{"level_id", 12}, {"result", LevelResult::Lost}}));
    appsFlyer.SendEvent(Event("main_screen"));
    for (Delivery::QueuedClient* client :
         std::initializer_list<Delivery::QueuedClient*>{&amplitude, &facebook, &appsFlyer}) {
        client->DelivererForTests()->Step(true);
    }

    // The three clients report to one collector, so its single list is split by service. Within a
    // service the order of arrival is kept.
    std::map<std::string, std::vector<AnalyticsSink::Collector::Request>> byService;
    for (const auto& request : collector.Requests()) {
        EXPECT_EQ(request.problem, "") << request.service << " " << request.body.dump();
        EXPECT_EQ(request.answered, 200);
        byService[request.service].push_back(request);
    }
    // The request count is exact. Amplitude and Facebook get one event each, in one request;
    // AppsFlyer takes one request per event, so the first open and two events make three.
    struct Row {
        const char* service;
        std::size_t requests;
        std::function<void(const std::vector<AnalyticsSink::Collector::Request>&)> check;
    };
    const std::vector<Row> rows = {
        {"amplitude", 1,
         [&](const auto& requests) {
             const json& event = requests[0].body["events"][0];
             for (const char* field : {"session_id", "platform", "os_name", "os_version",
                                       "app_version", "language", "insert_id", "device_id"}) {
                 EXPECT_TRUE(event.contains(field)) << field;
             }
             EXPECT_EQ(event["session_id"], amplitude.SessionId());
             EXPECT_EQ(event["event_properties"], json({{"level_id", 12}, {"result", "Lost"}}));
         }},
        {"facebook", 1,
         [&](const auto& requests) {
             const json& body = requests[0].body;
             EXPECT_EQ(requests[0].path, "/v24.0/424242/activities");
             EXPECT_EQ(body["anon_id"], "XZanon");
             EXPECT_FALSE(body.contains("advertiser_id"));
             EXPECT_EQ(body["advertiser_tracking_enabled"], 0);
             EXPECT_EQ(body["application_tracking_enabled"], 0);
             // A failed assertion leaves only this lambda: the indexing below is not reached, and
             // the rows after this one still run.
             ASSERT_EQ(body["extinfo"].size(), 16u);
             EXPECT_EQ(body["extinfo"][0], "a2");
             EXPECT_EQ(body["extinfo"][2], "1.2.3");  // short version
             EXPECT_EQ(body["extinfo"][3], "1.2.3");  // long version
             // The app id and the client token given in Facebook(), joined by a bar.
             EXPECT_EQ(body["access_token"], "424242|client-token");
             const json& event = body["custom_events"][0];
             EXPECT_EQ(event["_eventName"], "finish_level");
             EXPECT_EQ(event["result"], "Lost");
         }},
        {"appsflyer", 3,
         [&](const auto& requests) {
             // The first open comes before the events, so the install can be attributed.
             EXPECT_EQ(requests[0].kind, "first_open");
             EXPECT_EQ(requests[0].path, "/v1.0/c2s/first_open/app/nativepc/id42");
             EXPECT_EQ(requests[1].kind, "inapp");
             const json& body = requests[1].body;
             EXPECT_EQ(body["event_name"], "finish_level");
             EXPECT_EQ(body["device_ids"],
                       json::array({{{"type", "custom"}, {"value", appsFlyer.GetAppsFlyerId()}}}));
             EXPECT_EQ(body["app_version"], "1.2.3");
             EXPECT_EQ(body["limit_ad_tracking"], true);
             // The values go as one JSON text of texts; an event without any has none.
             EXPECT_EQ(json::parse(body["event_custom_parameters"].get<std::string>()),
                       json({{"level_id", "12"}, {"result", "Lost"}}));
             EXPECT_FALSE(requests[2].body.contains("event_custom_parameters"));
             // Signed, and the key itself goes nowhere.
             for (const auto& request : requests) {
                 EXPECT_EQ(request.body.dump().find("dev-key-9876"), std::string::npos);
                 // An HMAC-SHA256 is 32 bytes, which is 64 hexadecimal characters.
                 EXPECT_EQ(request.authorization.size(), 64u);
             }
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.service);
        // Asserted before the check runs, because the checks index into the requests without
        // looking at the size.
        ASSERT_EQ(byService[row.service].size(), row.requests);
        row.check(byService[row.service]);
    }
    // The first open is reported once per install: a later start opens a session instead.
    AppsFlyer::AppsFlyerClient again(Options(AppsFlyer(), "appsflyer-again"), false);
    // This client has a queue file of its own, so it cannot learn from the earlier queue that the
    // first open has been reported.
    again.InitSdk("dev-key-9876", "id42");
    again.StartSdk();
    again.DelivererForTests()->Step(true);
    EXPECT_EQ(collector.Requests().back().kind, "session");
}

TEST_F(ClientsTest, TwentyEventsInThirtySecondsOfPlayLeaveInOneRequestPerService) {
    AmplitudeSDK::AmplitudeClient amplitude(Options(Amplitude(), "amplitude"), false);
    amplitude.Initialize("amp-key");
    Facebook::FacebookClient facebook(Options(Facebook(), "facebook"), false);
    facebook.Init(nullptr);
    const auto steps = [&] {
        amplitude.DelivererForTests()->Step();
        facebook.DelivererForTests()->Step();
    };
    // Event i is logged at i * 1450 ms, so the last comes at 19 * 1450 = 27550 ms. The clock moves
    // once more after it and the loop ends at 29000 ms. A round runs after every event, to show
    // that none of these rounds sends.
    for (int i = 0; i < 20; ++i) {
        amplitude.LogEvent(Tap(i));
        facebook.LogAppEvent(Tap(i), std::nullopt);
        steps();
        Advance(1450);  // the 20th at 27.55 s
    }
    EXPECT_EQ(RequestCount(), 0u) << "nothing leaves before the oldest event has waited 30 s";
    Advance(29999 - 29000);  // 29.999 s after the first
    steps();
    EXPECT_EQ(RequestCount(), 0u);
    // Now 30000 ms: the first event is exactly 30 s old and takes the others along, though the
    // last has waited only 2450 ms. The oldest event alone decides when a batch is due.
    Advance(1);
    steps();
    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) EXPECT_EQ(request.events, 20u) << request.service;
    // Nothing queued: the worker has no reason to wake.
    steps();
    EXPECT_EQ(RequestCount(), 2u);
}

TEST_F(ClientsTest, AFullBatchOrAPauseSendsAtOnceInBatchesOfAHundredInOrder) {
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    for (int i = 0; i < 250; ++i) client.LogEvent(Tap(i));
    // No flush and no time has passed: reaching a hundred events is enough. The round then empties
    // the queue, so the last 50 leave as well although they do not fill a batch.
    client.DelivererForTests()->Step();
    std::vector<std::size_t> sizes;
    for (const auto& request : collector.Requests()) sizes.push_back(request.events);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 100, 50}));
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 250u);
    for (int i = 0; i < 250; ++i) EXPECT_EQ(accepted[i]["event_properties"]["n"], i);

    // A single fresh event is neither a full batch nor old enough, so the plain round leaves it
    // and the flush after it sends it.
    client.LogEvent(Tap(250));
    client.DelivererForTests()->Step();
    EXPECT_EQ(RequestCount(), 3u);
    client.DelivererForTests()->Step(true);  // the app goes to the background
    EXPECT_EQ(RequestCount(), 4u);
}

TEST_F(ClientsTest, AmplitudeDropsTheEventsA400NamesAndSendsTheRestAgainWithTheirInsertIds) {
    // The list holds the statuses of the next requests in turn, and the second argument is the
    // status once the list is used up: one 400, then 200.
    collector.Answer({400}, 200);
    collector.SetAnswerBody(400, R"({"code": 400, "error": "Request missing required field",
        "events_with_invalid_fields": {"time": [3]}, "events_with_missing_fields":
        {"event_type": [7]}})");
    Engine::Log::Capture log;
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    for (int i = 0; i < 10; ++i) client.LogEvent(Tap(i));
    // One round makes both requests: the refused batch and, without any backoff, the batch without
    // the named events.
    client.DelivererForTests()->Step(true);

    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].answered, 400);
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 8u);
    std::vector<int> delivered;
    for (const json& event : accepted) delivered.push_back(event["event_properties"]["n"]);
    // The numbers in the answer are positions in the batch. The batch held 0 to 9 in order, so
    // positions 3 and 7 are the events 3 and 7.
    EXPECT_EQ(delivered, (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9}));
    // The resent events are the same events: the service drops a repeat by its insert id.
    const json& first = requests[0].body["events"];
    EXPECT_EQ(accepted[0]["insert_id"], first[0]["insert_id"]);
    // Event 3 is gone, so the fourth accepted event is the one that stood at position 4 in the
    // first request.
    EXPECT_EQ(accepted[3]["insert_id"], first[4]["insert_id"]);
    EXPECT_EQ(log.Count("[Amplitude] the service refused event 3 of a batch of 10: "
                        "events_with_invalid_fields time"),
              1u);
    EXPECT_EQ(log.Count("[Amplitude] the service refused event 7 of a batch of 10: "
                        "events_with_missing_fields event_type"),
              1u);
    EXPECT_EQ(client.DelivererForTests()->Queued(), 0u);
}

TEST_F(ClientsTest, ARequestThatCanNeverBeTakenIsDroppedWithOneLineNamingHowManyAndWhy) {
    collector.Answer({400}, 200);
    // This answer names no events, so there is nothing to leave out and send again: the whole
    // batch is refused for good.
    collector.SetAnswerBody(
        400, R"({"code": 400, "error": "Invalid API key", "missing_field": "api_key"})");
    Engine::Log::Capture log;
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    for (int i = 0; i < 150; ++i) client.LogEvent(Tap(i));
    client.DelivererForTests()->Step();
    EXPECT_EQ(log.Count("[Amplitude] upload refused (status 400: Invalid API key (missing "
                        "api_key)); dropped 100 events"),
              1u);
    // Dropping the first hundred does not stop the round. The remaining 50 go in the next request,
    // which is answered 200, so the first accepted event is number 100.
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 50u);
    EXPECT_EQ(accepted.front()["event_properties"]["n"], 100);
    EXPECT_EQ(client.DelivererForTests()->Queued(), 0u);
}

TEST_F(ClientsTest, MetaThrottlingIsRetriedWithBackoffAndItsOtherRefusalsDropped) {
    collector.Answer({400, 400}, 200);
    // The status is 400, as for a bad request, but the body marks the error as transient. The body
    // decides that the events are kept and tried again.
    collector.SetAnswerBody(400, R"({"error": {"message": "(#4) Application request limit reached",
        "type": "OAuthException", "is_transient": true, "code": 4}})");
    Facebook::FacebookClient client(Options(Facebook()), false);
    client.Init(nullptr);
    client.LogAppEvent(Tap(1), std::nullopt);
    Deliverer& deliverer = *client.DelivererForTests();
    deliverer.Step(true);
    EXPECT_EQ(RequestCount(), 1u);
    EXPECT_EQ(deliverer.Queued(), 1u);
    EXPECT_EQ(deliverer.ConsecutiveFailures(), 1);
    // A flush does not override the backoff: 999 ms after the failure even Step(true) makes no
    // request.
    Advance(999);
    deliverer.Step(true);
    EXPECT_EQ(RequestCount(), 1u) << "the backoff is a second";
    Advance(1);
    deliverer.Step(true);  // the second throttled answer: two seconds now
    // The second failure came at 1000 ms and doubled the delay, so the third attempt is due at
    // 3000 ms, where the list of 400s is used up and the answer is 200.
    Advance(2000);
    deliverer.Step(true);
    EXPECT_EQ(RequestCount(), 3u);
    EXPECT_EQ(collector.Accepted("facebook").size(), 1u);

    // A refusal that is not transient (a bad parameter) drops the batch with a line.
    collector.Answer({400}, 200);
    collector.SetAnswerBody(400, R"({"error": {"message": "Invalid parameter", "code": 100}})");
    // Captured from here on, so the count below covers the refusal alone and not the throttled
    // attempts before it.
    Engine::Log::Capture log;
    client.LogAppEvent(Tap(2), std::nullopt);
    deliverer.Step(true);
    EXPECT_EQ(deliverer.Queued(), 0u);
    EXPECT_EQ(log.Count("[Facebook] upload refused (status 400, code 100: Invalid parameter); "
                        "dropped 1 events"),
              1u);
}

TEST_F(ClientsTest, BusyAndFailingServersAreRetriedWithBackoffAndAmplitudesThrottleWaits30s) {
    collector.Answer({503, 503, 429, 429}, 200);
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    client.LogEvent(Event("start_level"));
    Deliverer& deliverer = *client.DelivererForTests();

    // At once, then 1 s, 2 s, then the 30 s a throttled device waits, and 45 s when the
    // answer asks for more.
    struct Step {
        int advanceMs;
        std::optional<int> retryAfter;  // what the next answer carries
        std::size_t requestsAfter;
    };
    // Attempts fall at 0, 1000, 3000, 33000 and 78000 ms. The two 503 answers give 1 s and 2 s,
    // the first 429 gives 30 s, and the second, which carries a retry-after of 45, gives 45 s. The
    // fifth attempt is answered 200.
    const std::vector<Step> steps = {
        {0, std::nullopt, 1}, {999, std::nullopt, 1},
        {1, std::nullopt, 2}, {1999, std::nullopt, 2},
        {1, std::nullopt, 3}, {29999, 45, 3},
        {1, 45, 4},           {44999, std::nullopt, 4},
        {1, std::nullopt, 5},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Advance(steps[i].advanceMs);
        // Set before the round, since it applies to the answer that round receives. The 45 in the
        // row of 29999 ms meets no request; the one in the next row does.
        collector.SetRetryAfter(steps[i].retryAfter);
        deliverer.Step(true);
        EXPECT_EQ(RequestCount(), steps[i].requestsAfter);
    }
    EXPECT_EQ(deliverer.Queued(), 0u);
    EXPECT_EQ(collector.Accepted("amplitude").size(), 1u);
    // A success clears the failure count, so a later failure starts again at the shortest delay.
    EXPECT_EQ(deliverer.ConsecutiveFailures(), 0);
}

TEST_F(ClientsTest, BackoffDoublesUpToFiveMinutesWithJitterAndANetworkErrorCounts) {
    // Nothing listens on the collector's port once it is stopped: a network error.
    const std::string base = collector.BaseUrl();
    collector.Stop();
    AmplitudeSDK::AmplitudeClient client(
        Options(std::make_shared<AmplitudeSDK::AmplitudeUploadFormat>(base, "k")), false);
    client.Initialize("k");
    client.LogEvent(Event("start_level"));
    Deliverer& deliverer = *client.DelivererForTests();
    // The full delay doubles from 1000 ms and is capped at 300000 ms before the jitter halves it.
    // The ninth is 256000, halved to 128000; the tenth would be 512000, is capped at 300000 and
    // halved to 150000, where it stays.
    jitter = 0.0;  // half of each full delay
    std::vector<long> delays;
    for (int i = 0; i < 11; ++i) {
        deliverer.Step(true);
        delays.push_back(static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deliverer.NextAttempt() - now)
                .count()));
        // Jumping straight to the due time makes the next round a real attempt instead of one held
        // back by the delay.
        now = deliverer.NextAttempt();
    }
    EXPECT_EQ(delays, (std::vector<long>{500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000,
                                         150000, 150000}));
    // Eleven network errors have not cost the event: an unreachable server never counts as a
    // refusal.
    EXPECT_EQ(deliverer.Queued(), 1u);
}

TEST_F(ClientsTest, ATooLargeBatchIsSplitUntilItFits) {
    // The collector refuses more than 30 events with a 413. The batch is halved each time: 100 and
    // 50 are refused, 25 fits.
    collector.SetMaxEvents(30);
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    for (int i = 0; i < 100; ++i) client.LogEvent(Tap(i));
    client.DelivererForTests()->Step();
    std::vector<std::pair<std::size_t, int>> seen;
    for (const auto& request : collector.Requests()) {
        seen.emplace_back(request.body["events"].size(), request.answered);
    }
    // Only the first three requests are pinned down. How the remaining 75 events are divided is
    // left open, as long as all of them arrive in order, which is checked below.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(std::size_t{100}, 413));
    EXPECT_EQ(seen[1], std::make_pair(std::size_t{50}, 413));
    EXPECT_EQ(seen[2], std::make_pair(std::size_t{25}, 200));
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(accepted[i]["event_properties"]["n"], i);

    // One event that is too large on its own is dropped, with a line naming the service.
    collector.SetMaxEvents(0);
    Engine::Log::Capture log;
    client.LogEvent(Event("huge"));
    client.LogEvent(Event("next"));
    client.DelivererForTests()->Step(true);
    EXPECT_EQ(client.DelivererForTests()->Queued(), 0u);
    EXPECT_EQ(log.Count("[Amplitude] upload refused with status 413"), 2u);
}

TEST_F(ClientsTest, TheQueueIsBoundedAndDropsTheOldestWithOneLine) {
    // With an empty list every request gets the second argument, here 503, so nothing leaves the
    // queue while it is being filled past its bound.
    collector.Answer({}, 503);
    Engine::Log::Capture log;
    Deliverer::Options options = Options(Amplitude());
    options.maxQueued = 5;
    AmplitudeSDK::AmplitudeClient client(options, false);
    client.Initialize("amp-key");
    for (int i = 0; i < 8; ++i) client.LogEvent(Tap(i));
    client.DelivererForTests()->Step(true);
    EXPECT_EQ(client.DelivererForTests()->Queued(), 5u);
    // Eight events against a bound of five: 0, 1 and 2 go, in a single line that gives their
    // number.
    EXPECT_EQ(log.Count("[Amplitude] queue full at 5 events; dropped the 3 oldest"), 1u);

    collector.Answer({}, 200);
    // A minute is well past the one-second backoff left by the failed upload.
    Advance(60000);
    client.DelivererForTests()->Step(true);
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 5u);
    EXPECT_EQ(accepted.front()["event_properties"]["n"], 3);
}

TEST_F(ClientsTest, WithoutAKeyTheRequestBodiesGoToTheFileOneRequestPerLineWithOneWarning) {
    Delivery::ClientEnvironment::Configure(folder.Path(), collector.BaseUrl());
    Engine::Log::Capture log;
    // Without options the client takes its folder and endpoint from the environment configured
    // above.
    AmplitudeSDK::AmplitudeClient amplitude(std::nullopt, false);
    amplitude.Initialize("");  // an endpoint, but no key to upload with
    for (int i = 0; i < 3; ++i) amplitude.LogEvent(Tap(i));
    amplitude.DelivererForTests()->Step(true);
    amplitude.LogEvent(Tap(3));
    amplitude.DelivererForTests()->Step(true);
    Facebook::FacebookClient facebook(std::nullopt, false);  // no app id, no client token
    facebook.Init(nullptr);
    facebook.LogAppEvent(Tap(0), std::nullopt);
    facebook.DelivererForTests()->Step(true);

    // The endpoint is the running collector, so zero requests shows that the missing key alone
    // turns the uploads into file lines.
    EXPECT_EQ(collector.Requests().size(), 0u);
    // Counted after two rounds of the Amplitude client, so the warning is given once and not per
    // round.
    EXPECT_EQ(log.Count("[Amplitude] an endpoint is set but the settings hold no key"), 1u);
    EXPECT_EQ(log.Count("[Facebook] an endpoint is set but the settings hold no key"), 1u);
    // Each line has to be a complete JSON text by itself; a line cut short would make the parser
    // throw and fail the test.
    auto lines = [&](const char* name) {
        std::vector<json> parsed;
        std::ifstream in(folder.Path() / "analytics" / name);
        for (std::string line; std::getline(in, line);) parsed.push_back(json::parse(line));
        return parsed;
    };
    const auto amplitudeLines = lines("amplitude.jsonl");
    ASSERT_EQ(amplitudeLines.size(), 2u);  // two requests: three events, then one
    EXPECT_EQ(amplitudeLines[0]["events"].size(), 3u);
    EXPECT_EQ(amplitudeLines[1]["events"][0]["event_properties"]["n"], 3);
    EXPECT_EQ(amplitudeLines[0]["api_key"], "");
    const auto facebookLines = lines("facebook.jsonl");
    ASSERT_EQ(facebookLines.size(), 1u);
    EXPECT_EQ(facebookLines[0]["event"], "CUSTOM_APP_EVENTS");
    EXPECT_EQ(amplitude.DelivererForTests()->Queued(), 0u);
}

TEST_F(ClientsTest, TheFileOfRequestsMovesAsideAtItsBound) {
    const std::filesystem::path path = folder.Path() / "amplitude.jsonl";
    // The second argument is the bound in bytes. Given through the options, this transport takes
    // the place of the uploads to the collector.
    auto transport = Delivery::CreateFileTransport(path, 300);
    Deliverer::Options options = Options(Amplitude());
    options.transport = transport;
    AmplitudeSDK::AmplitudeClient client(options, false);
    client.Initialize("amp-key");
    for (int i = 0; i < 6; ++i) {
        client.LogEvent(Tap(i));
        // A flush after each event makes six requests of one event, so six lines are written and
        // the bound is passed more than once.
        client.DelivererForTests()->Step(true);
    }
    const std::filesystem::path older = folder.Path() / "amplitude.1.jsonl";
    ASSERT_TRUE(std::filesystem::exists(older));
    // The check allows twice the bound, so a file may run somewhat past 300 bytes before it is
    // moved aside.
    EXPECT_LE(std::filesystem::file_size(path), 600u);
    EXPECT_LE(std::filesystem::file_size(older), 600u);
    // Only the newest two files are kept: the oldest lines went.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "amplitude.2.jsonl"));
    std::ifstream in(path);
    std::string last;
    for (std::string line; std::getline(in, line);) last = line;
    // The newest request is in the current file, not in the one that was moved aside.
    EXPECT_EQ(json::parse(last)["events"][0]["event_properties"]["n"], 5);
}

TEST_F(ClientsTest, ARestartResumesWhereTheQueueStoodAndSendsWhatWasLeftAtOnce) {
    collector.Answer({}, 503);
    {
        // The block ends this client before the next one opens the same queue file.
        AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
        client.Initialize("amp-key");
        for (int i = 0; i < 3; ++i) client.LogEvent(Tap(i));
        client.DelivererForTests()->Step(true);
        EXPECT_EQ(client.DelivererForTests()->Queued(), 3u);
    }
    collector.Answer({}, 200);
    // The default name gives the same "queue.db". The clock has not moved since the failed upload,
    // so this also shows that the earlier client's backoff does not hold back a new one.
    AmplitudeSDK::AmplitudeClient again(Options(Amplitude()), false);
    again.Initialize("amp-key");
    again.DelivererForTests()->Step();  // no flush: what an earlier run left is due at once
    EXPECT_EQ(collector.Accepted("amplitude").size(), 3u);
}

TEST_F(ClientsTest, ADamagedQueueIsMovedAsideAndANewOneStarts) {
    const std::filesystem::path queue = folder.Path() / "queue.db";
    // The bytes are not a database. The temporary stream closes at the end of the statement, so
    // the file is complete before the client looks at it.
    std::ofstream(queue) << std::string(8192, 'x');
    Engine::Log::Capture log;
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    client.LogEvent(Tap(1));
    client.DelivererForTests()->Step(true);
    EXPECT_EQ(collector.Accepted("amplitude").size(), 1u);
    EXPECT_EQ(log.Count("was damaged: moved aside as"), 1u);
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("queue.db.corrupt-")) {
            ++aside;
            // The full size shows that the damaged file was kept as it was, not emptied or written
            // over.
            EXPECT_EQ(std::filesystem::file_size(entry.path()), 8192u);
        }
    }
    EXPECT_EQ(aside, 1u);
}

TEST_F(ClientsTest, EventsTheQueueCannotStoreAreKeptUntilItCan) {
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    client.LogEvent(Tap(0));
    client.DelivererForTests()->Step();  // the queue exists now
    // Another connection holds the write lock: storing fails (after the queue's short wait).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder.Path() / "queue.db").c_str(), &other), SQLITE_OK);
    // An exclusive transaction shuts out the client's own connection, so its writes fail until the
    // rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    client.LogEvent(Tap(1));
    client.LogEvent(Tap(2));
    client.DelivererForTests()->Step();
    // One event is stored and two are still held in memory; the count includes both kinds.
    EXPECT_EQ(client.DelivererForTests()->Queued(), 3u) << "two not stored, none dropped";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Advance(1000);
    client.DelivererForTests()->Step(true);
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 3u);
    // Tap(2) comes last, so the events held back in memory kept their place behind the stored one.
    EXPECT_EQ(accepted[2]["event_properties"]["n"], 2);
}

TEST_F(ClientsTest, ASessionLastsThroughShortPausesAndANewOneStartsAfterFiveMinutes) {
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    const std::int64_t first = client.SessionId();
    const std::int64_t t = first + 60000;
    struct Pause {
        std::int64_t away;  // ms in the background
        bool newSession;
    };
    // The limit itself still belongs to the old session; one millisecond more starts a new one.
    const std::vector<Pause> pauses = {
        {1000, false},
        {AmplitudeSDK::AmplitudeClient::SessionBreakMilliseconds, false},
        {AmplitudeSDK::AmplitudeClient::SessionBreakMilliseconds + 1, true}};
    std::int64_t at = t;
    std::int64_t session = first;
    // Pause and resume times are passed in, so the fixture's clock plays no part. A new session
    // takes the time of the resume as its id, and the second added after each round keeps the
    // times apart.
    for (const Pause& pause : pauses) {
        client.OnPause(true, at);
        at += pause.away;
        client.OnPause(false, at);
        if (pause.newSession) session = at;
        EXPECT_EQ(client.SessionId(), session) << pause.away;
        at += 1000;
    }
    EXPECT_NE(client.SessionId(), first);
}

// A socket that takes connections and never answers: a server gone silent.
struct SilentServer {
    // The socket listens but accept is never called. The system completes the connection from the
    // backlog, so a client connects and sends as usual and then waits for an answer that does not
    // come.
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 16);
        // The port was left at zero, so the system chose a free one; it is read back here, in
        // network byte order.
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }
    int fd = -1;
    int port = 0;
};

// The one place with the real worker threads: quitting with a slow or a silent service. The
// stop is given 600 ms (its budget scales); the quit must end well within 2 s whatever the
// service does, and the next start delivers everything.
TEST_F(ClientsTest, QuittingEndsWithinItsBudgetWhateverTheServiceDoesAndLosesNothing) {
    // Declared before the clients so that it outlives them; a closed socket would refuse
    // connections at once instead of staying silent.
    SilentServer silent;
    struct Case {
        const char* name;
        // A function, not a value, because making the address also sets the collector's delay,
        // which must happen only when that case starts.
        std::function<std::string()> base;
    };
    const std::vector<Case> cases = {
        {"answering after 3 s",
         [&] {
             collector.SetDelay(std::chrono::milliseconds(3000));
             return collector.BaseUrl();
         }},
        {"silent", [&] { return silent.BaseUrl(); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A queue file per case, so events left by one case cannot count for the next.
        const std::string name = "quit-" + std::to_string(round++);
        const auto optionsFor = [&](const std::string& base) {
            Deliverer::Options options = Options(
                std::make_shared<AmplitudeSDK::AmplitudeUploadFormat>(base, "amp-key"), name);
            options.now = nullptr;  // the worker's own clock
            return options;
        };
        std::chrono::steady_clock::duration took{};
        {
            // The client goes out of scope before `next` opens the same queue file.
            AmplitudeSDK::AmplitudeClient amplitude(optionsFor(c.base()), true);
            amplitude.Initialize("amp-key");
            for (int i = 0; i < 10; ++i) amplitude.LogEvent(Tap(i));
            amplitude.Flush();  // an upload is under way when the quit comes
            const auto started = std::chrono::steady_clock::now();
            Deliverer::StopAll(std::chrono::milliseconds(600));
            took = std::chrono::steady_clock::now() - started;
        }
        EXPECT_LT(took, std::chrono::milliseconds(2000));
        // The restarted client is to show what was kept, so the collector answers promptly again,
        // also after the slow case.
        collector.SetDelay(std::chrono::milliseconds(0));
        // The accepted list runs on through both cases; only the entries from here on are counted
        // for this restart.
        const std::size_t before = collector.Accepted("amplitude").size();
        AmplitudeSDK::AmplitudeClient next(optionsFor(collector.BaseUrl()), false);
        next.Initialize("amp-key");
        next.DelivererForTests()->Step();
        // Whatever the slow service took before the abort may come again: a repeat the
        // service drops by its insert id, never a loss.
        std::set<int> delivered;
        const auto accepted = collector.Accepted("amplitude");
        for (std::size_t i = before; i < accepted.size(); ++i) {
            delivered.insert(accepted[i]["event_properties"]["n"].get<int>());
        }
        // The set folds repeats together, so ten entries mean that each of the ten numbers arrived
        // at least once.
        EXPECT_EQ(delivered.size(), 10u);
    }
}

// Until each client's storer has run its first round (it starts awake, opening the queue and
// storing what came before): from then on it sleeps until it is woken. A bounded spin, no sleep.
bool Settled(std::initializer_list<Delivery::QueuedClient*> clients) {
    const auto settled = [&] {
        for (Delivery::QueuedClient* client : clients) {
            // A default thread id means that the queue is not open yet, and Pending() that events
            // handed over are not stored yet. Either one means that the first round is not over.
            if (client->DelivererForTests()->QueueOpenedOn() == std::thread::id{} ||
                client->Pending()) {
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < 10'000'000 && !settled(); ++i) std::this_thread::yield();
    // Asked once more after the loop, so running out of turns gives false and fails the caller's
    // assertion.
    return settled();
}

// The real workers: sending wakes no thread; the frame's end wakes one storer (which wakes the
// others) only when the frame handed something over; the quit stores and sends everything in
// order, also what no frame end has woken a storer for.
TEST_F(ClientsTest, SendingWakesNoThreadTheFrameEndWakesOnceAndTheQuitLosesNothing) {
    AmplitudeSDK::AmplitudeClient amplitude(Options(Amplitude(), "amplitude"), true);
    amplitude.Initialize("amp-key");
    Facebook::FacebookClient facebook(Options(Facebook(), "facebook"), true);
    facebook.Init(nullptr);
    ASSERT_TRUE(Settled({&amplitude, &facebook}));
    // The counter is static and other tests add to it, so the checks compare with this starting
    // value. It is read after Settled(), when the storers have finished their start.
    const std::uint64_t start = Deliverer::WakesForTests();
    AppLifecycle::FrameEnded();
    EXPECT_EQ(Deliverer::WakesForTests(), start) << "a frame that handed nothing over";

    const auto send = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            amplitude.LogEvent(Tap(i));
            facebook.LogAppEvent(Tap(i), std::nullopt);
        }
    };
    send(0, 5);
    EXPECT_EQ(Deliverer::WakesForTests(), start) << "sending wakes nobody";
    // The fixture's clock stands still and ten events are far from a full batch, so this wake
    // stores the events but no upload falls due before the quit.
    AppLifecycle::FrameEnded();
    EXPECT_EQ(Deliverer::WakesForTests(), start + 1) << "one wake for both clients";
    AppLifecycle::FrameEnded();
    EXPECT_EQ(Deliverer::WakesForTests(), start + 1) << "the next frame handed nothing over";

    send(5, 10);  // and the quit comes before the frame ends
    Deliverer::StopAll();
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(accepted[i]["event_properties"]["n"], i);
    EXPECT_EQ(collector.Accepted("facebook").size(), 10u);
    // The casts give the list one element type; the two pointers alone have different types and
    // the list could not be deduced.
    for (Delivery::QueuedClient* client : {static_cast<Delivery::QueuedClient*>(&amplitude),
                                           static_cast<Delivery::QueuedClient*>(&facebook)}) {
        EXPECT_NE(client->DelivererForTests()->QueueOpenedOn(), std::this_thread::get_id());
    }
}

// A pause wakes the worker at once, which stores what this frame handed over before it sends:
// with the clock standing still no batch falls due by time, so only the pause can send them.
TEST_F(ClientsTest, APauseStoresAndSendsAtOnceWhatTheFrameHandedOver) {
    // Shared with the collector's thread, which may outlive this test's frame.
    struct Arrivals {
        std::promise<void> allThere;
        std::size_t seen = 0;
    };
    const auto arrivals = std::make_shared<Arrivals>();
    collector.OnRequest([arrivals](const AnalyticsSink::Collector::Request& request) {
        if (request.answered != 200 || request.service != "amplitude") return;
        arrivals->seen += request.events;
        // Tested for equality so that the promise is fulfilled once: setting its value a second
        // time throws. Requests may split the three events, hence the running sum.
        if (arrivals->seen == 3) arrivals->allThere.set_value();
    });
    AmplitudeSDK::AmplitudeClient amplitude(Options(Amplitude(), "amplitude"), true);
    amplitude.Initialize("amp-key");
    ASSERT_TRUE(Settled({&amplitude}));
    for (int i = 0; i < 3; ++i) amplitude.LogEvent(Tap(i));
    AppLifecycle::PauseChanged().Raise(true);
    // Bounded so a fault fails instead of hanging; a working pause answers in milliseconds.
    ASSERT_EQ(arrivals->allThere.get_future().wait_for(std::chrono::seconds(10)),
              std::future_status::ready);
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(accepted[i]["event_properties"]["n"], i);
    AppLifecycle::PauseChanged().Raise(false);
}

// Making a client touches no file: its queue is created on the thread that runs the worker's
// first round (a first start syncs the disk some twenty times creating it).
TEST_F(ClientsTest, TheQueueIsCreatedByTheWorkerNotByWhoMakesTheClient) {
    const std::filesystem::path file = folder.Path() / "queue.db";
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    client.LogEvent(Tap(0));
    // Neither the constructor nor Initialize nor LogEvent has touched the disk; the event waits in
    // memory until the first round.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(client.DelivererForTests()->QueueOpenedOn(), std::thread::id{});

    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        client.DelivererForTests()->Step(true);
    });
    // The join also makes the worker's id readable here without a lock, since the thread wrote it
    // before ending.
    worker.join();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(client.DelivererForTests()->QueueOpenedOn(), workerId);
    EXPECT_EQ(collector.Accepted("amplitude").size(), 1u);
}

TEST_F(ClientsTest, IdsAreMintedOncePerInstallAndKeysNeverReachTheLog) {
    // The ids are kept in this folder, which is what lets a later client find them again.
    Delivery::ClientEnvironment::Configure(folder.Path());
    Engine::Log::Capture log;
    std::string appsFlyerId;
    std::string deviceId;
    {
        // Both clients end with the block, so the ones made afterwards must take their ids from
        // what was stored.
        AppsFlyer::AppsFlyerClient first(Options(AppsFlyer()), false);
        appsFlyerId = first.GetAppsFlyerId();
        AmplitudeSDK::AmplitudeClient amplitude(Options(Amplitude()), false);
        deviceId = amplitude.DeviceId();
        // Switched on before Initialize so that the key is mentioned in the log at all; the checks
        // below expect only its last four characters.
        amplitude.SetDebugLogging(true);
        amplitude.Initialize("secret-api-key-WXYZ");
    }
    // The form of a random UUID: the third group starts with the version 4, the fourth with 8, 9,
    // a or b.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(AppsFlyer::AppsFlyerClient::IsAppsFlyerId(appsFlyerId)) << appsFlyerId;
    EXPECT_TRUE(std::regex_match(appsFlyerId, uuid));
    EXPECT_TRUE(std::regex_match(deviceId, uuid));
    AppsFlyer::AppsFlyerClient second(Options(AppsFlyer()), false);
    Facebook::FacebookClient facebook(Options(Facebook()), false);
    EXPECT_EQ(second.GetAppsFlyerId(), appsFlyerId);
    EXPECT_EQ(Delivery::InstallIdentity::DeviceId(folder.Path()), deviceId);
    EXPECT_TRUE(log.Contains("...WXYZ"));
    EXPECT_FALSE(log.Contains("secret-api-key"));
}

TEST(SignatureTest, HmacSha256MatchesTheStandardsVectorsAndAnIndependentImplementation) {
    // RFC 4231, cases 1 and 2, and a key longer than a block (case 6).
    EXPECT_EQ(Delivery::Hex(Delivery::HmacSha256(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(Delivery::Hex(Delivery::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // The key of 131 bytes is longer than the 64-byte block, so HMAC hashes it first and uses the
    // digest as the key.
    EXPECT_EQ(
        Delivery::Hex(Delivery::HmacSha256(
            std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_EQ(Delivery::Hex(Delivery::Sha256("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // Bodies around the block boundaries against OpenSSL (through the collector's check).
    for (std::size_t size : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        // Padding adds at least 9 bytes, so 55 bytes still fill one block (55 + 9 = 64) and 56
        // need a second. The same step comes at 119 and 120, one block later.
        const std::string body(size, 'q');
        EXPECT_EQ(Delivery::Hex(Delivery::HmacSha256("dev-key", body)),
                  AnalyticsSink::Collector::AppsFlyerSignature("dev-key", body))
            << size;
    }
}

}  // namespace
}  // namespace Quorvel::Modules
