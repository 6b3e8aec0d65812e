/*
 * Stands in for three analytics services on a local HTTP server, so that what an app sends can be
 * checked and the answers chosen. A post is routed by its path to Handle, which parses the body,
 * checks its shape, picks a status and records the request; Requests and Accepted read that record
 * later. The server works on other threads than its owner, so the settings and the record are
 * shared under one mutex. Start has to succeed before BaseUrl gives a usable address, and Stop
 * ends the listening thread.
 */
#include "tools/analytics-sink/Collector.h"

#include <httplib.h>

#include <chrono>
#include <regex>

namespace AnalyticsSink {

namespace {

bool IsText(const nlohmann::json& object, const char* field) {
    auto found = object.find(field);
    return found != object.end() && found->is_string();
}

// The whole text must match, not a part of it. The pattern is built once, on the first call.
bool IsAppsFlyerId(const std::string& text) {
    static const std::regex shape("[0-9]{13}-[0-9]{19}");
    return std::regex_match(text, shape);
}

// The size that Handle compares with maxEvents. An appsflyer body carries a single event, so it
// counts as 1.
std::size_t EventCount(std::string_view service, const nlohmann::json& body) {
    if (!body.is_object()) return 0;
    if (service == "amplitude" && body.contains("events") && body["events"].is_array()) {
        return body["events"].size();
    }
    if (service == "facebook" && body.contains("custom_events") &&
        body["custom_events"].is_array()) {
        return body["custom_events"].size();
    }
    return service == "appsflyer" ? 1 : 0;
}

}  // namespace

// Returns the first problem found, or an empty text when the body is acceptable; Handle turns any
// other text into status 400.
std::string Collector::CheckShape(std::string_view service, const nlohmann::json& body,
                                  const std::optional<std::string>& authentication) {
    if (!body.is_object()) return "the body is not a JSON object";
    if (service == "amplitude") {
        if (!IsText(body, "api_key")) return "no \"api_key\" text";
        // The contains test must come first: reading a missing key of a const JSON object with []
        // is undefined.
        if (!body.contains("events") || !body["events"].is_array() || body["events"].empty()) {
            return "no \"events\" list";
        }
        for (const nlohmann::json& event : body["events"]) {
            if (!event.is_object() || !IsText(event, "event_type")) return "an event without \"event_type\"";
            if (!IsText(event, "user_id") && !IsText(event, "device_id")) {
                return "an event without \"user_id\" or \"device_id\"";
            }
            if (!event.contains("time") || !event["time"].is_number_integer()) {
                return "an event without a whole-number \"time\"";
            }
            if (!IsText(event, "insert_id")) return "an event without \"insert_id\"";
            const bool identify = event["event_type"] == "$identify";
            if (identify && (!event.contains("user_properties") || !event["user_properties"].is_object())) {
                return "an $identify event without \"user_properties\"";
            }
            // These properties are optional here; when present they must be an object.
            if (!identify && event.contains("event_properties") && !event["event_properties"].is_object()) {
                return "\"event_properties\" is not an object";
            }
        }
        return "";
    }
    if (service == "appsflyer") {
        // The dev key's header is not checked: a build whose settings hold no key sends an
        // empty one, which HTTP drops on the way. The request keeps what came.
        (void)authentication;
        if (!IsText(body, "appsflyer_id") || !IsAppsFlyerId(body["appsflyer_id"])) {
            return "no \"appsflyer_id\" of 13 digits, a dash and 19 digits";
        }
        if (!IsText(body, "eventName")) return "no \"eventName\" text";
        if (!IsText(body, "eventTime")) return "no \"eventTime\" text";
        if (!body.contains("eventValue") || !body["eventValue"].is_object()) return "no \"eventValue\" object";
        // Numbers and nested objects are refused: "5" in quotes passes, a bare 5 does not.
        for (const auto& [name, value] : body["eventValue"].items()) {
            if (!value.is_string()) return "the value of \"" + name + "\" is not a text";
        }
        return "";
    }
    if (service == "facebook") {
        if (body.value("event", "") != "CUSTOM_APP_EVENTS") return "\"event\" is not CUSTOM_APP_EVENTS";
        // Only the presence of the separator is checked, not what stands on either side of it.
        if (!IsText(body, "access_token") ||
            body["access_token"].get<std::string>().find('|') == std::string::npos) {
            return "no \"access_token\" of the form <app id>|<client token>";
        }
        if (!body.contains("custom_events") || !body["custom_events"].is_array() ||
            body["custom_events"].empty()) {
            return "no \"custom_events\" list";
        }
        for (const nlohmann::json& event : body["custom_events"]) {
            if (!event.is_object() || !IsText(event, "_eventName")) return "an event without \"_eventName\"";
            if (!event.contains("_logTime") || !event["_logTime"].is_number_integer()) {
                return "an event without a whole-number \"_logTime\"";
            }
        }
        return "";
    }
    return "unknown service";
}

// Sets up the three routes, each with a handler that keeps its own copy of the service name and a
// pointer to this collector. The object must therefore stay at its address for as long as the
// server can call it.
Collector::Collector() : server(std::make_unique<httplib::Server>()) {
    auto route = [this](std::string service) {
        return [this, service](const httplib::Request& request, httplib::Response& response) {
            bool sendRetryAfter = false;
            const std::optional<std::string> authentication =
                request.has_header("authentication")
                    ? std::optional<std::string>(request.get_header_value("authentication"))
                    : std::nullopt;
            const int status =
                Handle(service, request.path, request.body, authentication, sendRetryAfter);
            response.status = status;
            if (sendRetryAfter) {
                // Handle has released the mutex by now, and another thread may be changing
                // retryAfter, so it is locked again for the read.
                std::lock_guard lock(mutex);
                if (retryAfter) response.set_header("Retry-After", std::to_string(*retryAfter));
            }
            response.set_content("{}", "application/json");
        };
    };
    // An app id may be empty: a build whose settings name none can still be tried out here.
    server->Post("/2/httpapi", route("amplitude"));
    server->Post(R"(/inappevent/([^/]*))", route("appsflyer"));
    server->Post(R"(/([^/]*)/activities)", route("facebook"));
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined first.
Collector::~Collector() {
    Stop();
}

// Returns the port in use, or 0 when binding fails. While the server runs, a second call returns
// the current port and ignores the wanted one; 0 asks for any free port.
int Collector::Start(int wanted) {
    if (thread.joinable()) return port;
    // Loopback only: nothing outside this machine can reach it.
    if (wanted == 0) {
        port = server->bind_to_any_port("127.0.0.1");
    } else {
        port = server->bind_to_port("127.0.0.1", wanted) ? wanted : -1;
    }
    if (port <= 0) {
        port = 0;
        return 0;
    }
    // Listening blocks until the server is stopped, so it gets its own thread. Binding was done
    // before, which is why the port is already known here.
    thread = std::thread([this] { server->listen_after_bind(); });
    // Stop() only reaches a server that is already listening: wait for it (bounded).
    for (int i = 0; i < 2000 && !server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port;
}

// Can be called repeatedly: after the join the thread is no longer joinable. The port keeps its
// last value.
void Collector::Stop() {
    if (!thread.joinable()) return;
    server->stop();
    thread.join();
}

std::string Collector::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port);
}

// Sets the statuses to give in turn and the one to repeat after them: Answer({500, 429}, 200)
// gives 500, 429, then 200 from there on. The count restarts with each call. A function set
// through AnswerWith takes precedence over this list.
void Collector::Answer(std::vector<int> list, int afterwards) {
    std::lock_guard lock(mutex);
    statuses = std::move(list);
    answeredCount = 0;
    then = afterwards;
}

// The function is called while the mutex is held, so it must not call back into methods that lock
// it. An empty function hands control back to the list.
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

// The function runs on a server thread, before the response is sent and outside the lock, so it
// may call Requests().
void Collector::OnRequest(std::function<void(const Request&)> f) {
    std::lock_guard lock(mutex);
    callback = std::move(f);
}

int Collector::Handle(std::string service, std::string path, const std::string& text,
                      const std::optional<std::string>& authentication, bool& sendRetryAfter) {
    Request request;
    request.service = std::move(service);
    request.path = std::move(path);
    request.authentication = authentication.value_or("");
    // With exceptions turned off, bad JSON gives a discarded value, which becomes a problem text
    // instead of an error thrown through the server.
    request.body = nlohmann::json::parse(text, nullptr, false);
    request.problem = request.body.is_discarded()
                          ? "the body is not JSON"
                          : CheckShape(request.service, request.body, authentication);
    request.events = request.problem.empty() ? EventCount(request.service, request.body) : 0;

    std::function<void(const Request&)> notify;
    {
        std::lock_guard lock(mutex);
        // The order matters: a malformed or oversized request is refused before the chosen answers
        // are consulted, so it does not use up a status from the list. With a limit of 10, ten
        // events pass and eleven get 413.
        if (!request.problem.empty()) {
            request.answered = 400;
        } else if (maxEvents && request.events > *maxEvents) {
            request.answered = 413;
        } else if (answer) {
            request.answered = answer();
        } else {
            request.answered = answeredCount < statuses.size() ? statuses[answeredCount] : then;
            ++answeredCount;
        }
        // Only these two statuses ask for a Retry-After header, and the route adds it if a delay
        // is set.
        sendRetryAfter = request.answered == 429 || request.answered == 503;
        // Refused requests are recorded too, with their problem and status.
        requests.push_back(request);
        // Copied so that it can be called after the lock is released, even if OnRequest replaces
        // it meanwhile.
        notify = callback;
    }
    if (notify) notify(request);
    return request.answered;
}

// Returns a copy made under the lock, so the caller can read it while new requests arrive.
std::vector<Collector::Request> Collector::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

// Collects the single events out of requests answered with 200 to 299, in order of arrival. The
// lists can be read without another check, because a body without them was answered with 400 and
// is skipped.
std::vector<nlohmann::json> Collector::Accepted(std::string_view service) const {
    std::vector<nlohmann::json> events;
    std::lock_guard lock(mutex);
    for (const Request& request : requests) {
        if (request.service != service || request.answered < 200 || request.answered >= 300) continue;
        if (service == "amplitude") {
            for (const auto& e : request.body["events"]) events.push_back(e);
        } else if (service == "facebook") {
            for (const auto& e : request.body["custom_events"]) events.push_back(e);
        } else {
            events.push_back(request.body);
        }
    }
    return events;
}

}  // namespace AnalyticsSink
