/*
 * Turns events and user property changes into upload JSON in two stages. The calling methods stamp
 * the time and hand a compact record to the queue. Serialize later reads that record back, field
 * by field in the order it was written, and returns the JSON text of one event. The upload format
 * joins such texts into one request body. The user id is shared by both stages and guarded by a
 * mutex.
 */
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
            // A dictionary becomes a JSON object; if a key occurs twice, the later value replaces
            // the earlier one.
            if constexpr (std::is_same_v<T, AmplitudeDictionary>) {
                ordered_json object = ordered_json::object();
                for (const auto& [key, item] : value) object[key] = Delivery::ToJson(item);
                return object;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                // JSON has no NaN or infinity, so a single non-finite number is written as null.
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
    // The size test keeps the unsigned subtraction from wrapping on short keys: a key of 10
    // characters is cut from index 6, one of 3 from index 0.
    return "..." + secret.substr(secret.size() > 4 ? secret.size() - 4 : 0);
}

}  // namespace

// The events are already JSON texts, so they are spliced in as they stand; only the key is plain
// text and needs Dump to quote and escape it. With key k and two events the body is
// {"api_key":"k","events":[{...},{...}]}.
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
    : QueuedClient(std::move(options), startWorker),
      deviceId(InstallIdentity::DeviceId(ClientEnvironment::DataFolder())) {}

// Stop has to be called here and not left to the base destructor: by then the user id, its mutex
// and the device id are gone, and Serialize no longer dispatches to this class.
AmplitudeClient::~AmplitudeClient() {
    Stop();
}

// The flag is kept for a later Initialize, which passes it on when delivery starts; a deliverer
// that already exists is told directly.
void AmplitudeClient::SetDebugLogging(bool enabled) {
    debug = enabled;
    if (deliverer) deliverer->SetDebugLogging(enabled);
}

void AmplitudeClient::Initialize(const std::string& apiKey) {
    // Once there is a deliverer, another call changes nothing, so a different key is ignored.
    if (deliverer) return;
    const bool uploads =
        StartDelivery("amplitude", Service, !apiKey.empty(), debug, [&](const std::string& base) {
            return std::make_shared<AmplitudeUploadFormat>(base, apiKey);
        });
    if (debug) {
        Engine::Log::Info("[{}] started with key {}, delivering to {}", Service, Tail(apiKey),
                          uploads ? "the upload endpoint" : "the file");
    }
}

void AmplitudeClient::SetUserId(const std::string& id) {
    std::lock_guard lock(userMutex);
    userId = id;
}

// A record: its kind, its time, the event type or the property's key, then the event's
// properties, or the property's value as JSON text (user properties are set a few times a
// session, so that text is made here rather than a reader for every kind of value).
void AmplitudeClient::LogEvent(const std::string& eventType,
                               const Foundation::Analytics::AnalyticsParameters& properties) {
    // The time is taken at the call, because the record may be serialized later.
    const std::int64_t time = Delivery::UnixMillisecondsNow();
    Hand([&](Delivery::RecordWriter& record) {
        record.Byte(static_cast<std::uint8_t>(Kind::Event));
        record.Int(time);
        record.Text(eventType);
        record.Parameters(properties.Entries());
    });
}

void AmplitudeClient::HandProperty(Kind kind, const std::string& key,
                                   const AmplitudeProperty& value) {
    const std::int64_t time = Delivery::UnixMillisecondsNow();
    const std::string json = Delivery::Dump(PropertyJson(value));
    Hand([&](Delivery::RecordWriter& record) {
        record.Byte(static_cast<std::uint8_t>(kind));
        record.Int(time);
        record.Text(key);
        record.Text(json);
    });
}

void AmplitudeClient::SetUserProperty(const std::string& key, const AmplitudeProperty& value) {
    HandProperty(Kind::Set, key, value);
}

void AmplitudeClient::AddUserProperty(const std::string& key, const AmplitudeProperty& value) {
    HandProperty(Kind::Add, key, value);
}

// The reads must mirror the writes in LogEvent and HandProperty: kind, time, name, then either the
// parameters or the JSON text. A field added on one side must be added at the same place on the
// other.
std::string AmplitudeClient::Serialize(Delivery::RecordReader& record) {
    const auto kind = static_cast<Kind>(record.Byte());
    const std::int64_t time = record.Int();
    const std::string_view name = record.Text();
    ordered_json event = ordered_json::object();
    if (kind == Kind::Event) {
        event["event_type"] = name;
        event["event_properties"] = Delivery::ReadJsonObject(record);
    } else {
        event["event_type"] = "$identify";
        ordered_json change = ordered_json::object();
        // HandProperty stored the value as JSON text, so it is parsed back here. Setting "level"
        // to 5 gives "user_properties": {"$set": {"level": 5}}.
        change[std::string(name)] = ordered_json::parse(record.Text());
        event["user_properties"][kind == Kind::Set ? "$set" : "$add"] = std::move(change);
    }
    {
        // The user id is read now, not when the event was logged, so an event queued before
        // SetUserId can still carry it. An empty id leaves the field out.
        std::lock_guard lock(userMutex);
        if (!userId.empty()) event["user_id"] = userId;
    }
    event["device_id"] = deviceId;
    event["time"] = time;
    // The insert id becomes part of the returned text, so sending that same text again repeats the
    // same id.
    event["insert_id"] = InstallIdentity::NewUuid();
    return Delivery::Dump(event);
}

}  // namespace Quorvel::Modules::AmplitudeSDK
