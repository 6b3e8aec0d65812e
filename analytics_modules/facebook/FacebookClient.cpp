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

std::string PathSegment(const std::string& text) {
    std::string out;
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
    request.body = "{\"event\":\"CUSTOM_APP_EVENTS\",\"advertiser_tracking_enabled\":0,"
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
    : testOptions(std::move(options)),
      startWorker(startWorker),
      deviceId(Delivery::InstallIdentity::DeviceId(ClientEnvironment::DataFolder())) {}

FacebookClient::~FacebookClient() {
    Stop();
}

void FacebookClient::Init(std::function<void()> onInitComplete) {
    if (!initialized) {
        Delivery::Deliverer::Options options;
        if (testOptions) {
            options = *testOptions;
        } else {
            const FacebookClientSettings settings = FacebookServiceInitializer::ClientSettings();
            const Delivery::ResolvedDelivery resolved =
                Delivery::Resolve("facebook", !settings.clientToken.empty(), Service);
            options.queue = resolved.queue;
            options.lines = resolved.lines;
            options.maxQueued = resolved.maxQueued;
            if (!resolved.endpoint.empty()) {
                options.format = std::make_shared<FacebookUploadFormat>(
                    resolved.endpoint, settings.appID, settings.clientToken, "XZ" + deviceId);
            }
        }
        options.service = std::string(Service);
        StartDelivery(std::move(options), startWorker);
        initialized = true;
    }
    if (onInitComplete) onInitComplete();
}

void FacebookClient::ActivateApp() {
    Hand({std::string(ActivateAppEvent), std::nullopt, {}, Delivery::UnixMillisecondsNow()});
}

void FacebookClient::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                                 FacebookParameters parameters) {
    Hand({logEvent, valueToSum, std::move(parameters), Delivery::UnixMillisecondsNow()});
}

std::string FacebookClient::Serialize(const Detail::FacebookRecord& record) {
    ordered_json event = ordered_json::object();
    for (const auto& [name, value] : record.parameters) event[name] = Delivery::ToJson(value);
    // The service's own fields win over a parameter of the same name.
    event["_eventName"] = record.eventName;
    event["_logTime"] = record.time / 1000;
    if (record.valueToSum) event["_valueToSum"] = *record.valueToSum;
    return Delivery::Dump(event);
}

}  // namespace Quorvel::Modules::Facebook
