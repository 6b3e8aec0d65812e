/*
 * Runs a local HTTP server that plays the upload endpoints of three analytics services and records
 * what clients send. A route turns the HTTP call into a Request and passes it to Handle, which
 * parses the body, checks its shape, picks a status, stores the request and then calls the
 * listener. Settings and stored requests are shared with the server's threads under one mutex, so
 * the setters can be called while it runs. The shape checks return the first problem found, or an
 * empty text, and a problem means status 400.
 */
#include "tools/analytics-sink/Collector.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <regex>

namespace AnalyticsSink {

namespace {

// False for a value that is not an object too, since find() then gives end(). The checks call this
// before reading a field because operator[] on a const json needs the key to exist.
bool IsText(const nlohmann::json& object, const char* field) {
    auto found = object.find(field);
    return found != object.end() && found->is_string();
}

// Lower-case hex only: a UUID written with capital letters is refused. The pattern is compiled
// once, on the first call.
bool IsUuid(const std::string& text) {
    static const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_match(text, shape);
}

// The whole text must match, not a part of it: with the "app_version" pattern "1.2.0-rc1" passes
// and "1.2 beta" fails on its space. Length is tested first, so over-long text never reaches the
// regex.
bool Matches(const nlohmann::json& object, const char* field, const char* pattern,
             std::size_t maxLength) {
    if (!IsText(object, field)) return false;
    const std::string text = object[field];
    return !text.empty() && text.size() <= maxLength && std::regex_match(text, std::regex(pattern));
}

// Handle compares this number with maxEvents and stores it. A batch of three Amplitude events
// gives 3 and an AppsFlyer "inapp" request 1, while "session" and "first_open" give 0 and so never
// exceed a limit.
std::size_t EventCount(std::string_view service, std::string_view kind,
                       const nlohmann::json& body) {
    if (!body.is_object()) return 0;
    if (service == "amplitude" && body.contains("events") && body["events"].is_array()) {
        return body["events"].size();
    }
    if (service == "facebook" && body.contains("custom_events") &&
        body["custom_events"].is_array()) {
        return body["custom_events"].size();
    }
    return service == "appsflyer" && kind == "inapp" ? 1 : 0;
}

// One bad event refuses the whole batch, and an empty "events" list is refused as well.
std::string CheckAmplitude(const nlohmann::json& body) {
    if (!IsText(body, "api_key") || body["api_key"].get<std::string>().empty()) {
        return "no \"api_key\"";
    }
    if (!body.contains("events") || !body["events"].is_array() || body["events"].empty()) {
        return "no \"events\" list";
    }
    for (const nlohmann::json& event : body["events"]) {
        if (!event.is_object() || !IsText(event, "event_type"))
            return "an event without \"event_type\"";
        if (!IsText(event, "user_id") && !IsText(event, "device_id")) {
            return "an event without \"user_id\" or \"device_id\"";
        }
        // A number with a fraction part, such as 5.0, or a quoted number is refused; a negative
        // whole number passes.
        for (const char* field : {"time", "session_id"}) {
            if (!event.contains(field) || !event[field].is_number_integer()) {
                return std::string("an event without a whole-number \"") + field + "\"";
            }
        }
        for (const char* field :
             {"insert_id", "platform", "os_name", "os_version", "app_version", "language"}) {
            if (!IsText(event, field)) return std::string("an event without \"") + field + "\"";
        }
        // $identify must carry "user_properties"; for other events "event_properties" may be
        // absent but must be an object when present.
        const bool identify = event["event_type"] == "$identify";
        if (identify &&
            (!event.contains("user_properties") || !event["user_properties"].is_object())) {
            return "an $identify event without \"user_properties\"";
        }
        if (!identify && event.contains("event_properties") &&
            !event["event_properties"].is_object()) {
            return "\"event_properties\" is not an object";
        }
    }
    return "";
}

// The fields up to "limit_ad_tracking" are required for every kind; those after it are looked at
// for "inapp" only.
std::string CheckAppsFlyer(std::string_view kind, const nlohmann::json& body) {
    if (!IsText(body, "request_id") || !IsUuid(body["request_id"])) return "no \"request_id\" UUID";
    if (!body.contains("device_ids") || !body["device_ids"].is_array() ||
        body["device_ids"].empty()) {
        return "no \"device_ids\" list";
    }
    for (const nlohmann::json& id : body["device_ids"]) {
        if (!id.is_object() || !IsText(id, "type") || !IsText(id, "value")) {
            return "a device id without \"type\" and \"value\"";
        }
        // Only ids of type "custom" must be UUIDs; other types may hold any text.
        if (id["type"] == "custom" && !IsUuid(id["value"]))
            return "a custom device id that is no GUID";
    }
    if (!Matches(body, "device_model", R"([A-Za-z0-9.()\- ]+)", 50))
        return "no valid \"device_model\"";
    if (!Matches(body, "device_os_version", R"([0-9.\-]+)", 12)) {
        return "no valid \"device_os_version\"";
    }
    if (!Matches(body, "app_version", R"([A-Za-z0-9.\-]+)", 24)) return "no valid \"app_version\"";
    if (!body.contains("limit_ad_tracking") || !body["limit_ad_tracking"].is_boolean()) {
        return "no \"limit_ad_tracking\" flag";
    }
    if (kind != "inapp") return "";
    if (!IsText(body, "event_name") || body["event_name"].get<std::string>().empty() ||
        body["event_name"].get<std::string>().size() > 64) {
        return "no \"event_name\" of 1 to 64 characters";
    }
    if (body.contains("event_custom_parameters")) {
        if (!body["event_custom_parameters"].is_string())
            return "\"event_custom_parameters\" is not a text";
        const std::string text = body["event_custom_parameters"];
        if (text.size() > 2048) return "\"event_custom_parameters\" is longer than 2048";
        // The parameters are JSON inside a JSON string, so they need a second parse. With
        // exceptions off, broken JSON gives a discarded value, which is no object and is refused
        // by the next line.
        const nlohmann::json values = nlohmann::json::parse(text, nullptr, false);
        if (!values.is_object()) return "\"event_custom_parameters\" is not a JSON object";
    }
    return "";
}

std::string CheckFacebook(const nlohmann::json& body) {
    if (body.value("event", "") != "CUSTOM_APP_EVENTS") return "\"event\" is not CUSTOM_APP_EVENTS";
    if (!IsText(body, "access_token") ||
        body["access_token"].get<std::string>().find('|') == std::string::npos) {
        return "no \"access_token\" of the form <app id>|<client token>";
    }
    if (!IsText(body, "advertiser_id") && !IsText(body, "anon_id")) {
        return "neither \"advertiser_id\" nor \"anon_id\"";
    }
    // Tested as whole numbers, so JSON true or false is refused here, unlike AppsFlyer's
    // "limit_ad_tracking", which must be a boolean.
    for (const char* flag : {"advertiser_tracking_enabled", "application_tracking_enabled"}) {
        if (!body.contains(flag) || !body[flag].is_number_integer()) {
            return std::string("no \"") + flag + "\" flag";
        }
    }
    if (!body.contains("extinfo") || !body["extinfo"].is_array() || body["extinfo"].size() != 16) {
        return "no \"extinfo\" of 16 fields";
    }
    for (const nlohmann::json& field : body["extinfo"]) {
        if (!field.is_string()) return "an \"extinfo\" field that is not a text";
    }
    // Index 0 exists because the size was checked to be 16 above.
    if (body["extinfo"][0] != "a2" && body["extinfo"][0] != "i2") {
        return "\"extinfo\" does not start with a2 or i2";
    }
    if (!body.contains("custom_events") || !body["custom_events"].is_array() ||
        body["custom_events"].empty()) {
        return "no \"custom_events\" list";
    }
    for (const nlohmann::json& event : body["custom_events"]) {
        if (!event.is_object() || !IsText(event, "_eventName"))
            return "an event without \"_eventName\"";
        if (!event.contains("_logTime") || !event["_logTime"].is_number_integer()) {
            return "an event without a whole-number \"_logTime\"";
        }
    }
    return "";
}

}  // namespace

// The body must be the exact bytes sent: JSON that is parsed and written again can differ in
// spacing or key order, which changes the digest.
std::string Collector::AppsFlyerSignature(std::string_view devKey, std::string_view body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), devKey.data(), static_cast<int>(devKey.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // Two digits per byte, high half first: 0xa7 gives 'a' (10) and then '7'. The 32 bytes of
    // SHA-256 become 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

// The object test comes first because the checks for the single services look up keys in the body
// without testing that again.
std::string Collector::CheckShape(std::string_view service, std::string_view kind,
                                  const nlohmann::json& body) {
    if (!body.is_object()) return "the body is not a JSON object";
    if (service == "amplitude") return CheckAmplitude(body);
    if (service == "appsflyer") return CheckAppsFlyer(kind, body);
    if (service == "facebook") return CheckFacebook(body);
    return "unknown service";
}

Collector::Collector() : server(std::make_unique<httplib::Server>()) {
    // Builds a handler for one service. The handler keeps its own copy of the name, since it is
    // called long after the constructor has returned.
    auto route = [this](std::string service) {
        return [this, service](const httplib::Request& http, httplib::Response& response) {
            Request request;
            request.service = service;
            request.path = http.path;
            // Group 1 of the AppsFlyer route is the kind; in the Facebook route it is the version,
            // so it is not read there.
            if (service == "appsflyer" && http.matches.size() > 1) request.kind = http.matches[1];
            request.authorization =
                http.has_header("authorization") ? http.get_header_value("authorization") : "";
            bool sendRetryAfter = false;
            std::string answerBody = "{}";
            response.status = Handle(std::move(request), http.body, sendRetryAfter, answerBody);
            // Handle has released the mutex by now, so it is taken again to read retryAfter.
            // Without a value set, no header is sent.
            if (sendRetryAfter) {
                std::lock_guard lock(mutex);
                if (retryAfter) response.set_header("Retry-After", std::to_string(*retryAfter));
            }
            response.set_content(answerBody, "application/json");
        };
    };
    // An app id may be empty here: the shape checks say what is wrong with such a request.
    server->Post("/2/httpapi", route("amplitude"));
    // For /v1.0/c2s/inapp/app/android/com.example group 1 is "inapp". A path that fits no route
    // gets the library's 404 and never reaches Handle, so it is not recorded.
    server->Post(R"(/v1\.0/c2s/(first_open|session|inapp)/app/([^/]+)/([^/]*))",
                 route("appsflyer"));
    server->Post(R"(/(v[0-9]+\.[0-9]+)/([^/]*)/activities)", route("facebook"));
}

// The server's thread uses the members, and destroying a std::thread that is still joinable ends
// the program, so it is joined first.
Collector::~Collector() {
    Stop();
}

int Collector::Start(int wanted) {
    // Already running: the current port is returned and `wanted` is ignored.
    if (thread.joinable()) return port;
    // Loopback only: nothing outside this machine can reach it.
    if (wanted == 0) {
        port = server->bind_to_any_port("127.0.0.1");
    } else {
        port = server->bind_to_port("127.0.0.1", wanted) ? wanted : -1;
    }
    // A failed bind leaves no thread behind and the port at 0, so Start can be tried again with
    // another port.
    if (port <= 0) {
        port = 0;
        return 0;
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    // Stop() only reaches a server that is already listening: wait for it (bounded).
    for (int i = 0; i < 2000 && !server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port;
}

void Collector::Stop() {
    // Nothing to do before Start or after an earlier Stop, so the destructor can call this again.
    if (!thread.joinable()) return;
    {
        // Set under the mutex so that a handler cannot test `stopping`, miss the notification and
        // then sleep through its whole delay.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    // Wakes the delayed handlers before the join, which would otherwise have to wait for them.
    stopped.notify_all();
    server->stop();
    thread.join();
}

// Useful only after a successful Start; before that the port in it is 0.
std::string Collector::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

// Starts counting afresh, so a new list is used from its first entry. It does not remove a
// function set by AnswerWith, which keeps priority over the list.
void Collector::Answer(std::vector<int> list, int afterwards) {
    std::lock_guard lock(mutex);
    statuses = std::move(list);
    answeredCount = 0;
    then = afterwards;
}

// Handle calls `next` with the mutex held, so it must not call a method of this collector that
// locks it: that would deadlock. An empty function brings the list of statuses back.
void Collector::AnswerWith(std::function<int()> next) {
    std::lock_guard lock(mutex);
    answer = std::move(next);
}

void Collector::SetRetryAfter(std::optional<int> seconds) {
    std::lock_guard lock(mutex);
    retryAfter = seconds;
}

void Collector::SetMaxEvents(std::optional<std::size_t> count) {
    std::lock_guard lock(mutex);
    maxEvents = count;
}

void Collector::SetAnswerBody(int status, std::string body) {
    std::lock_guard lock(mutex);
    answerBodies[status] = std::move(body);
}

void Collector::SetDelay(std::chrono::milliseconds wait) {
    std::lock_guard lock(mutex);
    delay = wait;
}

void Collector::SetAppsFlyerDevKey(std::optional<std::string> key) {
    std::lock_guard lock(mutex);
    appsFlyerDevKey = std::move(key);
}

void Collector::OnRequest(std::function<void(const Request&)> f) {
    std::lock_guard lock(mutex);
    callback = std::move(f);
}

// Runs on the server's threads, possibly several at once. Parsing and the shape check need no lock
// because they touch only this request.
int Collector::Handle(Request request, const std::string& text, bool& sendRetryAfter,
                      std::string& answerBody) {
    request.bytes = text.size();
    request.body = nlohmann::json::parse(text, nullptr, false);
    request.problem = request.body.is_discarded()
                          ? "the body is not JSON"
                          : CheckShape(request.service, request.kind, request.body);
    {
        std::lock_guard lock(mutex);
        // Only a well-shaped AppsFlyer request is checked, and only when a key is set. The
        // signature is taken over the raw text, not over the parsed body.
        if (request.problem.empty() && request.service == "appsflyer" && appsFlyerDevKey &&
            request.authorization != AppsFlyerSignature(*appsFlyerDevKey, text)) {
            request.problem = "the \"authorization\" signature does not match the body";
        }
    }
    request.events =
        request.problem.empty() ? EventCount(request.service, request.kind, request.body) : 0;

    std::function<void(const Request&)> notify;
    {
        std::unique_lock lock(mutex);
        // The wait releases the mutex, so other requests and the setters go on meanwhile. A
        // request woken by Stop is still answered and stored.
        if (delay.count() > 0) stopped.wait_for(lock, delay, [this] { return stopping; });
        // The order is the priority: bad shape, too many events, the function, the list. With a
        // limit of 2, a batch of 2 passes and one of 3 gets 413. Requests answered 400 or 413 use
        // up no entry of the list.
        if (!request.problem.empty()) {
            request.answered = 400;
        } else if (maxEvents && request.events > *maxEvents) {
            request.answered = 413;
        } else if (answer) {
            request.answered = answer();
        } else {
            // With Answer({500, 429}, 200) the first two requests that get here receive 500 and
            // 429, and later ones 200.
            request.answered = answeredCount < statuses.size() ? statuses[answeredCount] : then;
            ++answeredCount;
        }
        sendRetryAfter = request.answered == 429 || request.answered == 503;
        if (const auto found = answerBodies.find(request.answered); found != answerBodies.end()) {
            answerBody = found->second;
        }
        requests.push_back(request);
        // Copied so that it can be called after the unlock, where it may use Requests() or
        // Accepted() without deadlock. The response goes out only after it returns, so a slow
        // listener delays the client.
        notify = callback;
    }
    if (notify) notify(request);
    return request.answered;
}

// Returns a copy, because handlers may add to the list as soon as the mutex is released.
std::vector<Collector::Request> Collector::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

// AppsFlyer "session" and "first_open" requests add nothing, even when answered 2xx.
std::vector<nlohmann::json> Collector::Accepted(std::string_view service) const {
    std::vector<nlohmann::json> events;
    std::lock_guard lock(mutex);
    for (const Request& request : requests) {
        if (request.service != service || request.answered < 200 || request.answered >= 300)
            continue;
        if (service == "amplitude") {
            // The key exists: a request with a bad shape was answered 400 and has been skipped
            // above.
            for (const auto& e : request.body["events"]) events.push_back(e);
        } else if (service == "facebook") {
            for (const auto& e : request.body["custom_events"]) events.push_back(e);
        } else if (request.kind == "inapp") {
            events.push_back(request.body);
        }
    }
    return events;
}

}  // namespace AnalyticsSink
