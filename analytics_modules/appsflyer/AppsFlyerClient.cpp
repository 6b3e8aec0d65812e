/*
 * Sends in-app events to AppsFlyer, one JSON object per request. InitSdk only stores the key and
 * app id, and StartSdk then starts delivery with them, so the calls must come in that order.
 * SendEvent queues a record of time, name and values; Serialize reads it back in that order and
 * builds the text that becomes the request body. Every event carries the install's id, which is
 * fixed when the client is constructed.
 */
#include "analytics_modules/appsflyer/AppsFlyerClient.h"

#include <fmt/format.h>

#include <ctime>
#include <random>

#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/delivery/JsonValue.h"
#include "engine/core/Log.h"

namespace Quorvel::Modules::AppsFlyer {

using Delivery::ClientEnvironment;
using nlohmann::ordered_json;

namespace {

constexpr std::string_view Service = "AppsFlyer";

// Makes an id of 13 time digits, a dash and 19 random digits, 33 characters in all. IsAppsFlyerId
// checks for this very shape, so the two must change together.
std::string MintAppsFlyerId() {
    std::mt19937_64 engine{std::random_device{}()};
    std::string digits;
    for (int i = 0; i < 19; ++i) {
        digits += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(engine));
    }
    // The remainder caps the time at 13 digits and the format pads it with zeros, so the dash
    // always lands at index 13.
    return fmt::format("{:013d}-{}", Delivery::UnixMillisecondsNow() % 10000000000000, digits);
}

// "2026-12-24 09:30:00.123", UTC.
std::string EventTime(std::int64_t unixMilliseconds) {
    // Splits the time into whole seconds and a rest: 1234567 ms is 1234 s and 567 ms, which gives
    // "1970-01-01 00:20:34.567".
    const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where plain gmtime would share one static buffer
    // between threads.
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}.{:03d}", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                       static_cast<int>(unixMilliseconds % 1000));
}

// An app id goes into the path: anything but letters, digits, '.', '_' and '-' is escaped.
std::string PathSegment(const std::string& text) {
    std::string out;
    // The bytes are read as unsigned, so those above 127 do not turn negative and each gives two
    // hex digits: "a/b" becomes "a%2Fb" and a UTF-8 "é" becomes "%C3%A9".
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

}  // namespace

// The address is put together once, with the app id escaped, so Build only adds the header and the
// body.
AppsFlyerUploadFormat::AppsFlyerUploadFormat(std::string base, std::string appID,
                                             std::string devKey)
    : url(base + "/inappevent/" + PathSegment(appID)), devKey(std::move(devKey)) {}

Delivery::HttpRequest AppsFlyerUploadFormat::Build(const std::vector<std::string>& events) const {
    Delivery::HttpRequest request;
    request.url = url;
    // A key with a line break would smuggle a header in: cut it there.
    request.headers.push_back("authentication: " + devKey.substr(0, devKey.find_first_of("\r\n")));
    // Only the first event goes into the body, so callers must pass one event per request; an
    // empty list gives an empty object.
    request.body = events.empty() ? std::string("{}") : events.front();
    return request;
}

std::shared_ptr<IAppsFlyerClient> IAppsFlyerClient::CreateDefault() {
    return std::make_shared<AppsFlyerClient>();
}

bool AppsFlyerClient::IsAppsFlyerId(const std::string& text) {
    // The length is tested first, which keeps index 13 within the text.
    if (text.size() != 33 || text[13] != '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 13 && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

// The id is looked up under "appsflyer_id" in the data folder, with the minting function and the
// shape check handed along.
AppsFlyerClient::AppsFlyerClient(std::optional<Delivery::Deliverer::Options> options,
                                 bool startWorker)
    : QueuedClient(std::move(options), startWorker),
      appsFlyerId(Delivery::InstallIdentity::Kept(ClientEnvironment::DataFolder(), "appsflyer_id",
                                                  &MintAppsFlyerId, &IsAppsFlyerId)) {}

// Stops delivery while the id and the Serialize override still exist; the base destructor would
// run too late for that.
AppsFlyerClient::~AppsFlyerClient() {
    Stop();
}

// Nothing starts here. Values changed after StartSdk do not reach an upload format that was
// already built, since it has its own copies.
void AppsFlyerClient::InitSdk(const std::string& key, const std::string& id) {
    devKey = key;
    appID = id;
}

// Can be called before or after StartSdk: the stored flag covers the first case, the direct call
// the second.
void AppsFlyerClient::SetIsDebug(bool enabled) {
    debug = enabled;
    if (deliverer) deliverer->SetDebugLogging(enabled);
}

void AppsFlyerClient::StartSdk() {
    // A repeated start is ignored while a deliverer exists.
    if (deliverer) return;
    StartDelivery("appsflyer", Service, !devKey.empty(), debug, [&](const std::string& base) {
        return std::make_shared<AppsFlyerUploadFormat>(base, appID, devKey);
    });
    if (debug) {
        Engine::Log::Info("[{}] started for app '{}' as {}", Service, appID, appsFlyerId);
    }
}

// A record: the time, the event's name, then its values, as they are: the worker makes
// their texts.
void AppsFlyerClient::SendEvent(const std::string& eventName, const AppsFlyerEventValues& values) {
    // Taken here so that "eventTime" tells when the event happened, not when it was serialized.
    const std::int64_t time = Delivery::UnixMillisecondsNow();
    Hand([&](Delivery::RecordWriter& record) {
        record.Int(time);
        record.Text(eventName);
        record.Parameters(values.Entries());
    });
}

// Reads the fields in the order SendEvent wrote them: time, name, values. The time is therefore
// read first although it is placed last in the JSON.
std::string AppsFlyerClient::Serialize(Delivery::RecordReader& record) {
    const std::int64_t time = record.Int();
    ordered_json event = ordered_json::object();
    event["appsflyer_id"] = appsFlyerId;
    event["eventName"] = record.Text();
    ordered_json values = ordered_json::object();
    record.Parameters(
        [&](std::string_view name, const Foundation::Analytics::AnalyticsValue& value) {
            // Each value is sent as text, not as a JSON number or boolean; a repeated name keeps
            // the last value.
            values[std::string(name)] = AppsFlyerEventValues::Text(value);
        });
    event["eventValue"] = std::move(values);
    event["eventTime"] = EventTime(time);
    return Delivery::Dump(event);
}

}  // namespace Quorvel::Modules::AppsFlyer
