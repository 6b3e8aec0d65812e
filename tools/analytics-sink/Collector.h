#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace AnalyticsSink {

// A loopback stand-in for the three analytics services' upload APIs: it takes their requests
// on 127.0.0.1 only, checks their shape, answers with the status it was told, and keeps what it
// received.
//   POST /2/httpapi                                          Amplitude batch upload
//   POST /v1.0/c2s/<first_open|session|inapp>/app/<platform>/<app id>   AppsFlyer, one event
//   POST /<Graph version>/<app id>/activities                Meta app events
class Collector {
public:
    struct Request {
        std::string service;  // "amplitude", "appsflyer", "facebook"
        std::string kind;     // AppsFlyer: "first_open", "session" or "inapp"
        std::string path;
        std::string authorization;  // the "authorization" header (AppsFlyer's signature)
        nlohmann::json body;
        std::size_t bytes = 0;  // of the body as sent
        std::size_t events = 0;
        int answered = 0;
        std::string problem;  // why its shape was refused ("" when it was fine)
    };

    Collector();
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Listens on 127.0.0.1 (`port`, or a free one when 0) on a thread of its own; returns the
    // port, or 0 when it could not listen.
    int Start(int port = 0);
    void Stop();
    std::string BaseUrl() const;

    // The statuses to answer, in order, then `then` for every later request. A request whose
    // shape is wrong is answered 400 whatever was asked.
    void Answer(std::vector<int> statuses, int then = 200);
    // Asks `next` for every status instead (when set); called on the server's threads.
    void AnswerWith(std::function<int()> next);
    // Sent with 429 and 503 answers.
    void SetRetryAfter(std::optional<int> seconds);
    // A batch of more events than this is answered 413.
    void SetMaxEvents(std::optional<std::size_t> count);
    // The body sent with every answer of `status` (else "{}").
    void SetAnswerBody(int status, std::string body);
    // Answers only after `delay` (a stop of the collector cuts the wait short).
    void SetDelay(std::chrono::milliseconds delay);
    // AppsFlyer's signatures are checked against this developer key when set.
    void SetAppsFlyerDevKey(std::optional<std::string> key);

    std::vector<Request> Requests() const;
    // The events of the requests answered 2xx, for one service, in arrival order.
    std::vector<nlohmann::json> Accepted(std::string_view service) const;

    // Called for every request once it is answered (on the server's thread).
    void OnRequest(std::function<void(const Request&)> callback);

    // What is wrong with a request's body, or "". `kind`: AppsFlyer's request kind.
    static std::string CheckShape(std::string_view service, std::string_view kind,
                                  const nlohmann::json& body);
    // The AppsFlyer signature of `body` with `devKey`: HMAC-SHA256, lower-case hex.
    static std::string AppsFlyerSignature(std::string_view devKey, std::string_view body);

private:
    int Handle(Request request, const std::string& body, bool& sendRetryAfter,
               std::string& answerBody);

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::vector<int> statuses;
    std::size_t answeredCount = 0;
    int then = 200;
    std::optional<int> retryAfter;
    std::optional<std::size_t> maxEvents;
    std::map<int, std::string> answerBodies;
    std::chrono::milliseconds delay{0};
    bool stopping = false;
    std::condition_variable stopped;
    std::optional<std::string> appsFlyerDevKey;
    std::vector<Request> requests;
    std::function<void(const Request&)> callback;
    std::function<int()> answer;
};

}  // namespace AnalyticsSink
