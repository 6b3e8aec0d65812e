#pragma once

#include <chrono>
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
    // The HTTP status; 0 when no answer came (no connection, a timeout).
    int status = 0;
    // The server's Retry-After, in seconds, when it sent one.
    std::optional<double> retryAfterSeconds;
    std::string error;  // why no answer came
};

// Posts one request and waits for its answer, at most `timeout`. Called from one worker
// thread.
class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    virtual HttpResponse Post(const HttpRequest& request, std::chrono::milliseconds timeout) = 0;
};

// HTTPS (certificates checked) or plain HTTP: libcurl on the desktop, the browser's fetch on
// the web (where the page's origin rules apply).
std::shared_ptr<IHttpTransport> CreateHttpTransport();

}  // namespace Quorvel::Modules::Delivery
