/*
 * Keeps app events as compact records and later turns each one into a JSON object, which the
 * upload format joins into a single request body. LogAppEvent writes the fields through Hand,
 * Serialize reads them back in the same order, and Build wraps the resulting texts. Init starts
 * delivery with the settings published by the initializer; an activation travels the same path as
 * any other event.
 */
#include "analytics_modules/facebook/FacebookClient.h"

#include <fmt/format.h>

#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/delivery/JsonValue.h"
#include "analytics_modules/facebook/FacebookServiceInitializer.h"

namespace Quorvel::Modules::Facebook {

using Delivery::ClientEnvironment;
using nlohmann::ordered_json;

namespace {

constexpr std::string_view Service = "Facebook";

// Percent-encodes every byte except ASCII letters and digits, so an id cannot add path segments of
// its own: "a/b" becomes "a%2Fb".
std::string PathSegment(const std::string& text) {
    std::string out;
    // Unsigned, so that a byte such as 0xC3 is formatted as %C3 and not as a negative number.
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

}  // namespace

FacebookUploadFormat::FacebookUploadFormat(std::string base, std::string appID,
                                           std::string clientToken, std::string anonymousId)
    : url(base + "/" + PathSegment(appID) + "/activities"),
      accessToken(appID + "|" + clientToken),
      anonymousId(std::move(anonymousId)) {}

Delivery::HttpRequest FacebookUploadFormat::Build(const std::vector<std::string>& events) const {
    Delivery::HttpRequest request;
    request.url = url;
    // The events are inserted as they are, without escaping, so each must already be a complete
    // JSON value. Two events A and B give [A,B], and an empty batch gives [].
    request.body =
        "{\"event\":\"CUSTOM_APP_EVENTS\",\"advertiser_tracking_enabled\":0,"
        "\"application_tracking_enabled\":0,\"anon_id\":" +
        Delivery::Dump(anonymousId) + ",\"custom_events\":[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) request.body += ',';
        request.body += events[i];
    }
    request.body += "],\"access_token\":" + Delivery::Dump(accessToken) + "}";
    return request;
}

std::shared_ptr<IFacebookClient> IFacebookClient::CreateDefault() {
    return std::make_shared<FacebookClient>();
}

FacebookClient::FacebookClient(std::optional<Delivery::Deliverer::Options> options,
                               bool startWorker)
    : QueuedClient(std::move(options), startWorker),
      deviceId(Delivery::InstallIdentity::DeviceId(ClientEnvironment::DataFolder())) {}

// Stops while this object is still whole: the Serialize override and deviceId are gone by the time
// the base destructor runs.
FacebookClient::~FacebookClient() {
    Stop();
}

void FacebookClient::Init(std::function<void()> onInitComplete) {
    if (!initialized) {
        const FacebookClientSettings settings = FacebookServiceInitializer::ClientSettings();
        StartDelivery("facebook", Service, !settings.clientToken.empty(), false,
                      [&](const std::string& base) {
                          // The lambda refers to the local settings, so it must be called before
                          // Init returns.
                          return std::make_shared<FacebookUploadFormat>(
                              base, settings.appID, settings.clientToken, "XZ" + deviceId);
                      });
        // Set before the callback, which may already rely on IsInitialized. A repeated Init skips
        // the start but still runs its callback.
        initialized = true;
    }
    if (onInitComplete) onInitComplete();
}

void FacebookClient::ActivateApp() {
    LogAppEvent(std::string(ActivateAppEvent), std::nullopt, {});
}

// A record: the time, the event's name, whether a value to sum follows and that value, then
// the parameters.
void FacebookClient::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                 std::span<const FacebookParameter> parameters) {
    // Taken before the record is written, so the event carries the time of the call and not of its
    // upload.
    const std::int64_t time = Delivery::UnixMillisecondsNow();
    Hand([&](Delivery::RecordWriter& record) {
        record.Int(time);
        record.Text(logEvent);
        record.Byte(valueToSum ? 1 : 0);
        // Written even without a value, as 0, so that the record's layout stays fixed; the byte
        // before it tells a real 0 from none.
        record.Float(valueToSum.value_or(0.0f));
        record.Parameters(parameters);
    });
}

// The reads must follow LogAppEvent's writes in order and type, since only parameter values carry
// a tag.
std::string FacebookClient::Serialize(Delivery::RecordReader& record) {
    const std::int64_t time = record.Int();
    const std::string_view eventName = record.Text();
    const bool hasValueToSum = record.Byte() != 0;
    const float valueToSum = record.Float();
    ordered_json event = Delivery::ReadJsonObject(record);
    // The service's own fields win over a parameter of the same name.
    event["_eventName"] = eventName;
    // Milliseconds to whole seconds, dropping the rest: 1999 becomes 1.
    event["_logTime"] = time / 1000;
    // Without a value, a parameter that happens to be named _valueToSum stays in the event.
    if (hasValueToSum) event["_valueToSum"] = valueToSum;
    return Delivery::Dump(event);
}

}  // namespace Quorvel::Modules::Facebook
