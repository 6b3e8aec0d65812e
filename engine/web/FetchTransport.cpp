// The analytics clients' HTTP transport in the browser: the browser's own fetch, called
// synchronously from the delivery worker thread (a web worker may block on a request; the
// page's main thread never does).

#include <emscripten/fetch.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics_modules/delivery/HttpTransport.h"

namespace Quorvel::Modules::Delivery {

namespace {

// "Name: value" as fetch takes headers: name, value, name, value, ..., null.
struct HeaderList {
    explicit HeaderList(const std::vector<std::string>& headers) {
        text.emplace_back("Content-Type");
        text.emplace_back("application/json");
        for (const std::string& header : headers) {
            const std::size_t colon = header.find(':');
            if (colon == std::string::npos) continue;
            std::size_t valueStart = colon + 1;
            while (valueStart < header.size() && header[valueStart] == ' ') ++valueStart;
            text.push_back(header.substr(0, colon));
            text.push_back(header.substr(valueStart));
        }
        for (const std::string& t : text) pointers.push_back(t.c_str());
        pointers.push_back(nullptr);
    }
    std::vector<std::string> text;
    std::vector<const char*> pointers;
};

// The seconds form of Retry-After among the response's headers; an HTTP date is ignored
// (the backoff applies).
std::optional<double> RetryAfter(emscripten_fetch_t* fetch) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return std::nullopt;
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    char** lines = emscripten_fetch_unpack_response_headers(headers.c_str());
    std::optional<double> seconds;
    for (char** line = lines; line && line[0] && line[1]; line += 2) {
        if (strcasecmp(line[0], "retry-after") != 0) continue;
        char* end = nullptr;
        const double value = std::strtod(line[1], &end);
        if (end != line[1] && value >= 0) seconds = value;
    }
    emscripten_fetch_free_unpacked_response_headers(lines);
    return seconds;
}

class FetchTransport final : public IHttpTransport {
public:
    // A synchronous fetch cannot be cut short from outside: an abort lets the request in
    // flight run to its timeout and makes every later one return at once with no answer.
    void Abort() override { _aborted = true; }

    HttpResponse Post(const HttpRequest& request, std::chrono::milliseconds timeout) override {
        if (_aborted) {
            HttpResponse aborted;
            aborted.error = "aborted";
            return aborted;
        }
        HeaderList headers(request.headers);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "POST");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
        attr.requestHeaders = headers.pointers.data();
        attr.requestData = request.body.data();
        attr.requestDataSize = request.body.size();
        attr.timeoutMSecs = static_cast<unsigned long>(timeout.count());

        HttpResponse response;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
        if (!fetch) {
            response.error = "the browser refused the request";
            return response;
        }
        response.status = fetch->status;
        if (response.status == 0) {
            response.error = fetch->statusText[0] ? fetch->statusText : "no answer";
        } else {
            response.retryAfterSeconds = RetryAfter(fetch);
            const auto bytes = static_cast<std::size_t>(fetch->numBytes);
            response.body.assign(fetch->data, std::min(bytes, MaxAnswerBytes));
        }
        emscripten_fetch_close(fetch);
        return response;
    }

private:
    std::atomic<bool> _aborted = false;
};

}  // namespace

std::shared_ptr<IHttpTransport> CreateHttpTransport() {
    return std::make_shared<FetchTransport>();
}

}  // namespace Quorvel::Modules::Delivery
