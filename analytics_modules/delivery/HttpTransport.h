#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::Modules::Delivery {

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;                  // JSON
};

struct HttpResponse {
    // The HTTP status; 0 when no answer came (no connection, a timeout, an abort).
    int status = 0;
    // The server's Retry-After, in seconds, when it sent one.
    std::optional<double> retryAfterSeconds;
    std::string body;   // the answer's body, its first 64 KiB
    std::string error;  // why no answer came
};

// Posts one request and waits for its answer, at most `timeout`. Post is called from one
// worker thread; Abort from any thread, at any time: the Post in progress (and every later
// one) returns at once with no answer. A browser build puts its fetch behind this.
class IHttpTransport {
public:
    static constexpr std::size_t MaxAnswerBytes = 64 * 1024;

    virtual ~IHttpTransport() = default;
    virtual HttpResponse Post(const HttpRequest& request, std::chrono::milliseconds timeout) = 0;
    virtual void Abort() = 0;
};

// HTTPS (certificates checked) or plain HTTP: libcurl on the desktop, the browser's fetch on
// the web (where the page's origin rules apply).
std::shared_ptr<IHttpTransport> CreateHttpTransport();

// Appends each request's body as one line of `path` (synced), and answers 200: what the
// service would have received, one request per line. Past `maxBytes` the file moves to
// `<name>.1.jsonl` (the one before that goes) and a fresh one starts.
std::shared_ptr<IHttpTransport> CreateFileTransport(std::filesystem::path path,
                                                    std::uintmax_t maxBytes);

// Where a client without an endpoint delivers: the file transport above. In a browser, whose
// files the player cannot open, each line is also shown in the console as "<file>: <line>",
// every key in it cut to its last four characters (ShowableBody).
std::shared_ptr<IHttpTransport> CreateLocalTransport(std::filesystem::path path,
                                                     std::uintmax_t maxBytes);

}  // namespace Quorvel::Modules::Delivery
