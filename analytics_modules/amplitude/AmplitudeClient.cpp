#include "analytics_modules/amplitude/AmplitudeClient.h"

#include "analytics_modules/delivery/DeviceInfo.h"
#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/delivery/JsonValue.h"
#include "engine/core/Log.h"

namespace Quorvel::Modules::AmplitudeSDK {

using Delivery::ClientEnvironment;
using Delivery::InstallIdentity;
using Delivery::Verdict;
using Foundation::Analytics::UnixMillisecondsNow;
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

Verdict AmplitudeUploadFormat::Judge(const Delivery::HttpResponse& response,
                                     std::size_t count) const {
    if (response.status == 429) {
        // Throttled: the service asks for about 30 s before the device sends again.
        Verdict verdict = JudgeByStatus(response, count);
        verdict.wait = std::max(verdict.wait.value_or(ThrottledWait), ThrottledWait);
        return verdict;
    }
    if (response.status != 400) return JudgeByStatus(response, count);
    const nlohmann::json answer = Delivery::ParseAnswer(response.body);
    Verdict verdict;
    if (answer.is_object()) {
        // {"events_with_invalid_fields": {"time": [3, 7]}, "silenced_events": [2], ...}
        for (const char* group : {"events_with_invalid_fields", "events_with_missing_fields",
                                  "events_with_invalid_id_lengths"}) {
            const auto found = answer.find(group);
            if (found == answer.end() || !found->is_object()) continue;
            for (const auto& [field, indices] : found->items()) {
                if (!indices.is_array()) continue;
                for (const auto& index : indices) {
                    if (!index.is_number_unsigned() || index.get<std::size_t>() >= count) continue;
                    verdict.refused.emplace_back(index.get<std::size_t>(),
                                                 std::string(group) + " " + field);
                }
            }
        }
        for (const char* group : {"silenced_events", "throttled_events"}) {
            const auto found = answer.find(group);
            if (found == answer.end() || !found->is_array()) continue;
            for (const auto& index : *found) {
                if (!index.is_number_unsigned() || index.get<std::size_t>() >= count) continue;
                verdict.refused.emplace_back(index.get<std::size_t>(), group);
            }
        }
    }
    if (!verdict.refused.empty()) {
        verdict.resend = true;
        return verdict;
    }
    // A 400 about the request itself (a missing key, a body it cannot read): the same batch
    // would be refused again.
    std::string why = "status 400";
    if (answer.is_object()) {
        if (answer.contains("error") && answer["error"].is_string()) {
            why += ": " + answer["error"].get<std::string>().substr(0, 200);
        }
        if (answer.contains("missing_field") && answer["missing_field"].is_string()) {
            why += " (missing " + answer["missing_field"].get<std::string>().substr(0, 50) + ")";
        }
    }
    return Verdict::RefuseAll(count, why);
}

std::shared_ptr<IAmplitudeClient> IAmplitudeClient::CreateDefault() {
    return std::make_shared<AmplitudeClient>();
}

AmplitudeClient::AmplitudeClient(std::optional<Delivery::Deliverer::Options> options,
                                 bool startWorker)
    : QueuedClient(std::move(options), startWorker),
      deviceId(InstallIdentity::DeviceId(ClientEnvironment::DataFolder())),
      sessionId(UnixMillisecondsNow()) {
    sessionToken = AppLifecycle::PauseChanged().Add(
        [this](bool paused) { OnPause(paused, UnixMillisecondsNow()); });
}

AmplitudeClient::~AmplitudeClient() {
    AppLifecycle::PauseChanged().Remove(sessionToken);
    Stop();
}

void AmplitudeClient::OnPause(bool paused, std::int64_t now) {
    if (paused) {
        pausedAt = now;
        return;
    }
    if (pausedAt >= 0 && now - pausedAt > SessionBreakMilliseconds) sessionId = now;
    pausedAt = -1;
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

void AmplitudeClient::LogEvent(Foundation::Analytics::SharedAnalyticsEvent event) {
    Item item;
    item.event = std::move(event);
    item.sessionId = sessionId;
    Handed(outbox.Put(std::move(item)));
}

// User properties are set a few times a session: their JSON text is made here.
void AmplitudeClient::HandProperty(Kind kind, const std::string& key,
                                   const AmplitudeProperty& value) {
    Item item;
    item.kind = kind;
    item.sessionId = sessionId;
    item.time = UnixMillisecondsNow();
    item.key = key;
    item.json = Delivery::Dump(PropertyJson(value));
    Handed(outbox.Put(std::move(item)));
}

void AmplitudeClient::SetUserProperty(const std::string& key, const AmplitudeProperty& value) {
    HandProperty(Kind::Set, key, value);
}

void AmplitudeClient::AddUserProperty(const std::string& key, const AmplitudeProperty& value) {
    HandProperty(Kind::Add, key, value);
}

void AmplitudeClient::TakeHanded(std::vector<std::string>& bodies) {
    outbox.Take(taken);
    for (const Item& item : taken) bodies.push_back(Serialize(item));
    taken.clear();
}

std::string AmplitudeClient::Serialize(const Item& item) {
    const Delivery::DeviceInfo& device = Delivery::DeviceInfo::Get();
    ordered_json event = ordered_json::object();
    std::int64_t time = item.time;
    if (item.kind == Kind::Event) {
        event["event_type"] = item.event->key;
        time = item.event->unixMilliseconds;
    } else {
        event["event_type"] = "$identify";
    }
    {
        std::lock_guard lock(userMutex);
        if (!userId.empty()) event["user_id"] = userId;
    }
    event["device_id"] = deviceId;
    event["time"] = time;
    event["session_id"] = item.sessionId;
    event["insert_id"] = InstallIdentity::NewUuid();
    event["platform"] = device.platform;
    event["os_name"] = device.osName;
    event["os_version"] = device.osVersion;
    event["device_model"] = device.deviceModel;
    event["app_version"] = device.appVersion;
    event["language"] = device.language;
    if (item.kind == Kind::Event) {
        event["event_properties"] = Delivery::ToJson(item.event->parameters);
    } else {
        ordered_json change = ordered_json::object();
        change[item.key] = ordered_json::parse(item.json);
        event["user_properties"][item.kind == Kind::Set ? "$set" : "$add"] = std::move(change);
    }
    return Delivery::Dump(event);
}

}  // namespace Quorvel::Modules::AmplitudeSDK
