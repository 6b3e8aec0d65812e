#include "analytics_modules/amplitude/AmplitudeClient.h"

#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/delivery/JsonValue.h"
#include "engine/core/Log.h"

namespace Quorvel::Modules::AmplitudeSDK {

using Delivery::ClientEnvironment;
using Delivery::InstallIdentity;
using nlohmann::ordered_json;

namespace {

constexpr std::string_view Service = "Amplitude";

ordered_json PropertyJson(const AmplitudeProperty& property) {
    return std::visit(
        [](const auto& value) -> ordered_json {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, AmplitudeDictionary>) {
                ordered_json object = ordered_json::object();
                for (const auto& [key, item] : value) object[key] = Delivery::ToJson(item);
                return object;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return std::isfinite(value) ? ordered_json(value) : ordered_json(nullptr);
            } else {
                return ordered_json(value);
            }
        },
        property);
}

// What a key looks like in a log line: its last four characters at most.
std::string Tail(const std::string& secret) {
    if (secret.empty()) return "(none)";
    return "..." + secret.substr(secret.size() > 4 ? secret.size() - 4 : 0);
}

}  // namespace

Delivery::HttpRequest AmplitudeUploadFormat::Build(const std::vector<std::string>& events) const {
    Delivery::HttpRequest request;
    request.url = base + "/2/httpapi";
    request.body = "{\"api_key\":" + Delivery::Dump(apiKey) + ",\"events\":[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) request.body += ',';
        request.body += events[i];
    }
    request.body += "]}";
    return request;
}

std::shared_ptr<IAmplitudeClient> IAmplitudeClient::CreateDefault() {
    return std::make_shared<AmplitudeClient>();
}

AmplitudeClient::AmplitudeClient(std::optional<Delivery::Deliverer::Options> options,
                                 bool startWorker)
    : testOptions(std::move(options)),
      startWorker(startWorker),
      deviceId(InstallIdentity::DeviceId(ClientEnvironment::DataFolder())) {}

AmplitudeClient::~AmplitudeClient() {
    Stop();
}

void AmplitudeClient::SetDebugLogging(bool enabled) {
    debug = enabled;
    if (deliverer) deliverer->SetDebugLogging(enabled);
}

void AmplitudeClient::Initialize(const std::string& apiKey) {
    if (deliverer) return;
    Delivery::Deliverer::Options options;
    if (testOptions) {
        options = *testOptions;
    } else {
        const Delivery::ResolvedDelivery resolved = Delivery::Resolve("amplitude", !apiKey.empty(), Service);
        options.queue = resolved.queue;
        options.lines = resolved.lines;
        options.maxQueued = resolved.maxQueued;
        if (!resolved.endpoint.empty()) {
            options.format = std::make_shared<AmplitudeUploadFormat>(resolved.endpoint, apiKey);
        }
    }
    options.service = std::string(Service);
    options.debugLogging = debug;
    if (debug) {
        Engine::Log::Info("[{}] started with key {}, delivering to {}", Service, Tail(apiKey),
                          options.format ? "the upload endpoint" : "the file");
    }
    StartDelivery(std::move(options), startWorker);
}

void AmplitudeClient::SetUserId(const std::string& id) {
    std::lock_guard lock(userMutex);
    userId = id;
}

void AmplitudeClient::LogEvent(const std::string& eventType,
                               const Foundation::Analytics::AnalyticsParameters& properties) {
    Hand({Detail::AmplitudeRecord::Kind::Event, eventType, properties, std::nullopt,
          Delivery::UnixMillisecondsNow()});
}

void AmplitudeClient::SetUserProperty(const std::string& key, const AmplitudeProperty& value) {
    Hand({Detail::AmplitudeRecord::Kind::Set, key, {}, value, Delivery::UnixMillisecondsNow()});
}

void AmplitudeClient::AddUserProperty(const std::string& key, const AmplitudeProperty& value) {
    Hand({Detail::AmplitudeRecord::Kind::Add, key, {}, value, Delivery::UnixMillisecondsNow()});
}

std::string AmplitudeClient::Serialize(const Detail::AmplitudeRecord& record) {
    ordered_json event = ordered_json::object();
    using Kind = Detail::AmplitudeRecord::Kind;
    if (record.kind == Kind::Event) {
        event["event_type"] = record.name;
        event["event_properties"] = Delivery::ToJsonObject(record.properties);
    } else {
        event["event_type"] = "$identify";
        ordered_json change = ordered_json::object();
        change[record.name] = PropertyJson(*record.property);
        event["user_properties"][record.kind == Kind::Set ? "$set" : "$add"] = change;
    }
    {
        std::lock_guard lock(userMutex);
        if (!userId.empty()) event["user_id"] = userId;
    }
    event["device_id"] = deviceId;
    event["time"] = record.time;
    event["insert_id"] = InstallIdentity::NewUuid();
    return Delivery::Dump(event);
}

}  // namespace Quorvel::Modules::AmplitudeSDK
