/*
 * Runs the Amplitude, AppsFlyer and Facebook clients against a local collector and checks what
 * arrives: request formats, batching, retries, splitting, dropping, the fallback to files and the
 * stored ids. A typical test hands events to a client, calls Step() on its deliverer, then reads
 * the collector's requests and the deliverer's counters. Time and jitter come from fixture fields,
 * so the retry schedule is exact and no test sleeps through it. One test turns on the real worker
 * and the real clock instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "analytics_modules/amplitude/AmplitudeClient.h"
#include "analytics_modules/appsflyer/AppsFlyerClient.h"
#include "analytics_modules/delivery/DeliverySettings.h"
#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/facebook/FacebookClient.h"
#include "engine/core/Log.h"
#include "tests/engine/core/TempDirectory.h"
#include "tools/analytics-sink/Collector.h"

namespace Quorvel::Modules {
namespace {

using Delivery::Deliverer;
using Foundation::Analytics::AnalyticsParameters;
using nlohmann::json;

// The AppsFlyer test adds LevelResult::Lost as a parameter value and expects the member's name,
// "Lost", in the upload rather than its number.
enum class LevelResult { Won, Lost };
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

// Takes whole numbers only; a test that needs other kinds of value calls Add() itself.
AnalyticsParameters Parameters(std::initializer_list<std::pair<const char*, int>> values) {
    AnalyticsParameters parameters;
    for (const auto& [name, value] : values) parameters.Add(name, value);
    return parameters;
}

// A collector on 127.0.0.1, a temporary data folder and a clock the test moves by hand. The
// clients run no worker: each Step() is one round of it.
class ClientsTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
    // collector. The client environment is static and one test points it at its own temporary
    // folder, so it is reset both before and after each test.
    void SetUp() override {
        ASSERT_NE(collector.Start(), 0);
        Delivery::ClientEnvironment::ResetForTests();
    }
    void TearDown() override { Delivery::ClientEnvironment::ResetForTests(); }

    // A null format means no upload: events are written to the lines file. The name picks both
    // files, so a second name keeps two clients' events apart, while the same name lets a later
    // client take over an earlier one's queue.
    Deliverer::Options Options(std::shared_ptr<const Delivery::IUploadFormat> format,
                               std::string name = "queue") {
        Deliverer::Options options;
        options.queue = folder.Path() / (name + ".db");
        options.lines = folder.Path() / (name + ".jsonl");
        options.format = std::move(format);
        // This and the jitter callback read the fixture's fields at each call, so a test can move
        // time or change the jitter after the client is built.
        options.now = [this] { return now; };
        options.jitter = [this] { return jitter; };
        options.requestTimeout = std::chrono::milliseconds(5000);
        return options;
    }
    std::shared_ptr<const Delivery::IUploadFormat> Amplitude(std::string key = "amp-key") {
        return std::make_shared<AmplitudeSDK::AmplitudeUploadFormat>(collector.BaseUrl(), key);
    }
    std::size_t RequestCount() { return collector.Requests().size(); }
    void Advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }

    Engine::Testing::TempDirectory folder;
    AnalyticsSink::Collector collector;
    // Stands still until a test moves it, so a retry falls due at an exact millisecond.
    Deliverer::Clock::time_point now{std::chrono::hours(1)};
    double jitter = 1.0;  // the full backoff
};

// Three calls make one request with three events. The two user property calls travel as events of
// their own: a set value goes under "$set", an added one under "$add".
TEST_F(ClientsTest, AmplitudeUploadsEventsAndIdentifiesInTheV2BatchFormat) {
    // The final false keeps the worker thread off, so nothing is sent until Step().
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude("amp-key")), false);
    client.Initialize("amp-key");
    client.SetUserId("1703419200123-1234567890123456789");
    client.LogEvent("start_level", Parameters({{"level_id", 3}}));
    client.SetUserProperty("coins", std::int64_t{5});
    client.AddUserProperty("wins", std::int32_t{1});
    client.DelivererForTests()->Step();

    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/2/httpapi");
    EXPECT_EQ(requests[0].problem, "");
    EXPECT_EQ(requests[0].body["api_key"], "amp-key");
    const json& events = requests[0].body["events"];
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event_type"], "start_level");
    EXPECT_EQ(events[0]["event_properties"], json({{"level_id", 3}}));
    EXPECT_EQ(events[0]["user_id"], "1703419200123-1234567890123456789");
    EXPECT_EQ(events[0]["device_id"], client.DeviceId());
    EXPECT_EQ(events[1]["event_type"], "$identify");
    EXPECT_EQ(events[1]["user_properties"], json({{"$set", {{"coins", 5}}}}));
    EXPECT_EQ(events[2]["user_properties"], json({{"$add", {{"wins", 1}}}}));
    // Amplitude uses insert_id to drop repeated events, so two different events must not share
    // one.
    EXPECT_NE(events[0]["insert_id"], events[1]["insert_id"]);
    EXPECT_EQ(client.DelivererForTests()->Queued(), 0u);
}

// Unlike the other two services, AppsFlyer gets one request per event, so two events make two
// requests. The app id is part of the path, and the dev key travels as the request's
// authentication, not in the body.
TEST_F(ClientsTest, AppsFlyerSendsEachEventServerToServerWithTheDevKey) {
    AppsFlyer::AppsFlyerClient client(
        Options(std::make_shared<AppsFlyer::AppsFlyerUploadFormat>(collector.BaseUrl(), "id42",
                                                                   "dev-key-9876")),
        false);
    client.InitSdk("dev-key-9876", "id42");
    client.StartSdk();
    // The values are handed over as they are; the worker makes their texts.
    AnalyticsParameters finish;
    finish.Add("level_id", 12);
    finish.Add("result", LevelResult::Lost);
    finish.Add("time_left", 12.5f);
    finish.Add("hint", std::string("magnifier"));
    finish.Add("skipped", false);
    // A value that holds nothing; it must arrive as an empty text, with its name kept.
    finish.Add("bonus", Foundation::Analytics::AnalyticsValue());
    client.SendEvent("finish_level", AppsFlyer::AppsFlyerEventValues(finish.Entries()));
    client.SendEvent("main_screen", {});
    client.DelivererForTests()->Step();

    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/inappevent/id42");
    EXPECT_EQ(requests[0].authentication, "dev-key-9876");
    EXPECT_EQ(requests[0].problem, "");
    EXPECT_EQ(requests[0].body["appsflyer_id"], client.GetAppsFlyerId());
    // Every value is sent as text: 12 becomes "12", false becomes "False" with a capital, and
    // 12.5f, which a float holds exactly, becomes "12.5".
    EXPECT_EQ(requests[0].body["eventValue"],
              json({{"level_id", "12"}, {"result", "Lost"}, {"time_left", "12.5"},
                    {"hint", "magnifier"}, {"skipped", "False"}, {"bonus", ""}}));
    // Only the shape of the time is checked, down to three digits of milliseconds, not its value.
    EXPECT_TRUE(std::regex_match(requests[0].body["eventTime"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})")));
    // An event without values still carries an empty object, not null and not a missing field.
    EXPECT_EQ(requests[1].body["eventValue"], json::object());
}

// The activation is queued like an ordinary event and comes first, so both events share one
// request. The access token joins the app id and the client token with a '|'.
TEST_F(ClientsTest, FacebookSendsAppEventsWithTheClientTokenAndTheActivation) {
    Facebook::FacebookClient client(
        Options(std::make_shared<Facebook::FacebookUploadFormat>(collector.BaseUrl(), "424242",
                                                                 "client-token", "XZanon")),
        false);
    int ready = 0;
    client.Init([&] { ++ready; });
    // The callback has run by the time Init() returns; no Step() is needed for it.
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(client.IsInitialized());
    client.ActivateApp();
    Foundation::Analytics::AnalyticsValue level(3);
    client.LogAppEvent("wrong_action", std::nullopt,
                       Facebook::FacebookParameters{{"level_id", level}});
    client.DelivererForTests()->Step();

    const auto requests = collector.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/424242/activities");
    EXPECT_EQ(requests[0].problem, "");
    EXPECT_EQ(requests[0].body["access_token"], "424242|client-token");
    EXPECT_EQ(requests[0].body["anon_id"], "XZanon");
    const json& events = requests[0].body["custom_events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["_eventName"], "fb_mobile_activate_app");
    EXPECT_EQ(events[1]["_eventName"], "wrong_action");
    // Parameters sit beside "_eventName" in the event itself, and a number stays a number, where
    // AppsFlyer would get the text "3".
    EXPECT_EQ(events[1]["level_id"], 3);
}

// One Step() sends batch after batch until the queue is empty: 250 events go as 100, 100 and 50.
// Checking n from 0 to 249 also proves that the order holds across the batch borders.
TEST_F(ClientsTest, EventsGoInBatchesOfAHundredInTheOrderHandedOver) {
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    for (int i = 0; i < 250; ++i) client.LogEvent("tap", Parameters({{"n", i}}));
    client.DelivererForTests()->Step();
    std::vector<std::size_t> sizes;
    for (const auto& request : collector.Requests()) sizes.push_back(request.events);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 100, 50}));
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 250u);
    for (int i = 0; i < 250; ++i) EXPECT_EQ(accepted[i]["event_properties"]["n"], i);
}

TEST_F(ClientsTest, BusyAndFailingServersAreRetriedWithBackoffAndRetryAfter) {
    // The first three requests get these statuses in turn; each later one gets 200.
    collector.Answer({503, 503, 429}, 200);
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    client.LogEvent("start_level", {});
    Deliverer& deliverer = *client.DelivererForTests();

    // The schedule: at once, then 1 s, 2 s, then the 7 s the 429 asked for.
    struct Step {
        int advanceMs;
        std::optional<int> retryAfter;  // what the next answer carries
        std::size_t requestsAfter;
    };
    // The rows come in pairs, one millisecond before a retry is due and then exactly when it is.
    // Summed up, the requests go out at 0, 1000, 3000 and 10000 ms. Without the Retry-After of 7
    // s, the third wait would be the next doubling, 4 s.
    const std::vector<Step> steps = {
        {0, std::nullopt, 1},  {999, std::nullopt, 1}, {1, std::nullopt, 2},
        {1999, 7, 2},          {1, 7, 3},              {6999, std::nullopt, 3},
        {1, std::nullopt, 4},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Advance(steps[i].advanceMs);
        // Set before Step() so that the answer to this very step carries it. Row 3 sets the 7 but
        // sends nothing yet; row 4 sends the request that is answered with 429.
        collector.SetRetryAfter(steps[i].retryAfter);
        deliverer.Step();
        EXPECT_EQ(RequestCount(), steps[i].requestsAfter);
    }
    EXPECT_EQ(deliverer.Queued(), 0u);
    EXPECT_EQ(collector.Accepted("amplitude").size(), 1u);
    // A success clears the failure count, so a later failure starts again from the shortest delay.
    EXPECT_EQ(deliverer.ConsecutiveFailures(), 0);
}

// An unreachable server is treated like a busy one: the event stays queued and the wait grows with
// each failed try.
TEST_F(ClientsTest, BackoffDoublesUpToFiveMinutesWithJitterAndANetworkErrorCounts) {
    // Nothing listens on the collector's port once it is stopped: a network error.
    const std::string base = collector.BaseUrl();
    collector.Stop();
    AmplitudeSDK::AmplitudeClient client(
        Options(std::make_shared<AmplitudeSDK::AmplitudeUploadFormat>(base, "k")), false);
    client.Initialize("k");
    client.LogEvent("start_level", {});
    Deliverer& deliverer = *client.DelivererForTests();
    jitter = 0.0;  // half of each full delay
    std::vector<long> delays;
    for (int i = 0; i < 11; ++i) {
        deliverer.Step();
        delays.push_back(static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deliverer.NextAttempt() - now)
                .count()));
        // Jumps straight to the moment the next try is due; otherwise the following Step() would
        // come too early and send nothing.
        now = deliverer.NextAttempt();
    }
    // The full delays are 1 s, 2 s, 4 s and so on up to 256 s; the next would be 512 s but is
    // capped at 300 s. With jitter 0 half of each remains, so 256 s gives 128000 and the cap gives
    // 150000, twice.
    EXPECT_EQ(delays, (std::vector<long>{500, 1000, 2000, 4000, 8000, 16000, 32000, 64000,
                                         128000, 150000, 150000}));
    EXPECT_EQ(deliverer.Queued(), 1u);
}

// A 413 means the batch was too large, so it is halved and sent again instead of being dropped:
// 100 and 50 are over the limit of 30, 25 fits. Only the first three requests are pinned down, but
// all 100 events must arrive, once each and in order.
TEST_F(ClientsTest, ATooLargeBatchIsSplitUntilItFits) {
    collector.SetMaxEvents(30);
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    for (int i = 0; i < 100; ++i) client.LogEvent("tap", Parameters({{"n", i}}));
    client.DelivererForTests()->Step();
    std::vector<std::pair<std::size_t, int>> seen;
    for (const auto& request : collector.Requests()) {
        seen.emplace_back(request.body["events"].size(), request.answered);
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(std::size_t{100}, 413));
    EXPECT_EQ(seen[1], std::make_pair(std::size_t{50}, 413));
    EXPECT_EQ(seen[2], std::make_pair(std::size_t{25}, 200));
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(accepted[i]["event_properties"]["n"], i);

    // One event that is too large on its own is dropped, with a line naming the service.
    collector.SetMaxEvents(0);
    // Capturing starts here, so the refusals of the first half are not counted.
    Engine::Log::Capture log;
    client.LogEvent("huge", {});
    client.LogEvent("next", {});
    client.DelivererForTests()->Step();
    EXPECT_EQ(client.DelivererForTests()->Queued(), 0u);
    // One line for each of the two events, as each is dropped on its own.
    EXPECT_EQ(log.Count("[Amplitude] upload refused with status 413"), 2u);
}

// A 400 would not change on a second try, so the whole batch of 100 is dropped and not retried.
// The same Step() then goes on with the other 50, which is why the first accepted event has n =
// 100.
TEST_F(ClientsTest, ARefusedBatchIsDroppedWithOneLineAndTheQueueGoesOn) {
    collector.Answer({400}, 200);
    Engine::Log::Capture log;
    AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
    client.Initialize("amp-key");
    for (int i = 0; i < 150; ++i) client.LogEvent("tap", Parameters({{"n", i}}));
    client.DelivererForTests()->Step();
    EXPECT_EQ(log.Count("[Amplitude] upload refused with status 400; dropped 100 events"), 1u);
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 50u);
    EXPECT_EQ(accepted.front()["event_properties"]["n"], 100);
    EXPECT_EQ(client.DelivererForTests()->Queued(), 0u);
}

// With room for five, eight events push out n = 0, 1 and 2. The 503 answers keep the other five in
// the queue, so its size can be checked before the server recovers.
TEST_F(ClientsTest, TheQueueIsBoundedAndDropsTheOldestWithOneLine) {
    collector.Answer({}, 503);
    Engine::Log::Capture log;
    Deliverer::Options options = Options(Amplitude());
    options.maxQueued = 5;
    AmplitudeSDK::AmplitudeClient client(options, false);
    client.Initialize("amp-key");
    for (int i = 0; i < 8; ++i) client.LogEvent("tap", Parameters({{"n", i}}));
    client.DelivererForTests()->Step();
    EXPECT_EQ(client.DelivererForTests()->Queued(), 5u);
    // One line gives the total of three, rather than one line per dropped event.
    EXPECT_EQ(log.Count("[Amplitude] queue full at 5 events; dropped the 3 oldest"), 1u);

    collector.Answer({}, 200);
    // A minute is well past the 1 s wait after the first failure, so the next Step() sends again.
    Advance(60000);
    client.DelivererForTests()->Step();
    const auto accepted = collector.Accepted("amplitude");
    ASSERT_EQ(accepted.size(), 5u);
    // The oldest event left is n = 3, which shows that the drops came from the front of the queue.
    EXPECT_EQ(accepted.front()["event_properties"]["n"], 3);
}

// With no upload format, Step() moves the events from the queue to a file, one JSON object per
// line. The two clients use different names so that each has its own queue and file.
TEST_F(ClientsTest, WithoutAnEndpointEachEventIsOneLineOfTheUploadJson) {
    AmplitudeSDK::AmplitudeClient amplitude(Options(nullptr, "amplitude"), false);
    amplitude.Initialize("");
    amplitude.LogEvent("start_level", Parameters({{"level_id", 1}}));
    amplitude.LogEvent("finish_level", Parameters({{"level_id", 1}}));
    amplitude.DelivererForTests()->Step();
    AppsFlyer::AppsFlyerClient appsFlyer(Options(nullptr, "appsflyer"), false);
    appsFlyer.StartSdk();
    const AnalyticsParameters wrongAction = Parameters({{"level_id", 1}});
    appsFlyer.SendEvent("wrong_action", AppsFlyer::AppsFlyerEventValues(wrongAction.Entries()));
    appsFlyer.DelivererForTests()->Step();

    auto lines = [&](const char* name) {
        std::vector<json> parsed;
        std::ifstream in(folder.Path() / name);
        // json::parse throws on a malformed line, so a broken file fails the test here.
        for (std::string line; std::getline(in, line);) parsed.push_back(json::parse(line));
        return parsed;
    };
    const auto amplitudeLines = lines("amplitude.jsonl");
    ASSERT_EQ(amplitudeLines.size(), 2u);
    EXPECT_EQ(amplitudeLines[1]["event_type"], "finish_level");
    // Exactly what the collector would accept inside an upload.
    EXPECT_EQ(AnalyticsSink::Collector::CheckShape(
                  "amplitude", json{{"api_key", ""}, {"events", amplitudeLines}}, std::nullopt),
              "");
    const auto appsFlyerLines = lines("appsflyer.jsonl");
    ASSERT_EQ(appsFlyerLines.size(), 1u);
    EXPECT_EQ(AnalyticsSink::Collector::CheckShape("appsflyer", appsFlyerLines[0], std::string("key")), "");
    EXPECT_EQ(amplitude.DelivererForTests()->Queued(), 0u);
    // The collector is running all the while, so zero requests shows that nothing was sent.
    EXPECT_EQ(collector.Requests().size(), 0u);
}

// The queue lives in a file, so events that were refused with 503 survive the end of their client.
TEST_F(ClientsTest, ARestartResumesWhereTheQueueStood) {
    collector.Answer({}, 503);
    {
        AmplitudeSDK::AmplitudeClient client(Options(Amplitude()), false);
        client.Initialize("amp-key");
        for (int i = 0; i < 3; ++i) client.LogEvent("tap", Parameters({{"n", i}}));
        client.DelivererForTests()->Step();
        EXPECT_EQ(client.DelivererForTests()->Queued(), 3u);
    }
    collector.Answer({}, 200);
    // The same default name opens the same queue file. The clock has not moved since the failed
    // try, yet this client sends at its first Step(): the wait of the earlier client does not
    // carry over.
    AmplitudeSDK::AmplitudeClient again(Options(Amplitude()), false);
    again.Initialize("amp-key");
    again.DelivererForTests()->Step();
    // Exactly three: none lost in the restart and none sent twice.
    EXPECT_EQ(collector.Accepted("amplitude").size(), 3u);
}

TEST_F(ClientsTest, TheWorkerDeliversOnItsOwnAndStopWaitsBoundedly) {
    // The one test with the real worker thread: it runs until its queue is empty.
    Deliverer::Options options = Options(Amplitude());
    // Without this the deliverer would read the fixture's clock, which stands still; the worker
    // needs real time.
    options.now = nullptr;
    options.poll = std::chrono::milliseconds(5);
    AmplitudeSDK::AmplitudeClient client(options, true);
    client.Initialize("amp-key");
    for (int i = 0; i < 20; ++i) client.LogEvent("tap", Parameters({{"n", i}}));
    const auto started = std::chrono::steady_clock::now();
    // Called right after the last event is logged, so Stop() has to let the worker finish the
    // queue. It must deliver all 20 events and still return within 2.5 s.
    client.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
    EXPECT_EQ(collector.Accepted("amplitude").size(), 20u);
}

TEST_F(ClientsTest, IdsAreMintedOncePerInstallAndKeysNeverReachTheLog) {
    // Gives the clients the folder in which the ids are kept, so that later clients can find them
    // again.
    Delivery::ClientEnvironment::Configure(folder.Path());
    Engine::Log::Capture log;
    std::string appsFlyerId;
    std::string deviceId;
    {
        AppsFlyer::AppsFlyerClient first(Options(nullptr), false);
        appsFlyerId = first.GetAppsFlyerId();
        AmplitudeSDK::AmplitudeClient amplitude(Options(nullptr), false);
        deviceId = amplitude.DeviceId();
        // Turned on before Initialize() receives the key, so whatever it logs about the key ends
        // up in the capture.
        amplitude.SetDebugLogging(true);
        amplitude.Initialize("secret-api-key-WXYZ");
    }
    EXPECT_TRUE(AppsFlyer::AppsFlyerClient::IsAppsFlyerId(appsFlyerId)) << appsFlyerId;
    // The pattern is a random (version 4) UUID: the third group starts with 4 and the fourth with
    // 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(deviceId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-"
                                                      "[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // The first clients are gone by now, so an equal id must come from the folder and not from a
    // live object.
    AppsFlyer::AppsFlyerClient second(Options(nullptr), false);
    Facebook::FacebookClient facebook(Options(nullptr), false);
    EXPECT_EQ(second.GetAppsFlyerId(), appsFlyerId);
    EXPECT_EQ(Delivery::InstallIdentity::DeviceId(folder.Path()), deviceId);
    // Finding the last four characters proves that the key was logged in shortened form; without
    // that, the absence checked next would prove little.
    EXPECT_TRUE(log.Contains("...WXYZ"));
    EXPECT_FALSE(log.Contains("secret-api-key"));
}

}  // namespace
}  // namespace Quorvel::Modules
