#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "analytics_modules/delivery/HttpTransport.h"

namespace Quorvel::Modules::Delivery {

namespace {

class CurlTransport final : public IHttpTransport {
public:
    CurlTransport() {
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        handle = curl_easy_init();
    }
    ~CurlTransport() override { curl_easy_cleanup(handle); }

    HttpResponse Post(const HttpRequest& request, std::chrono::milliseconds timeout) override {
        HttpResponse response;
        if (!handle) {
            response.error = "libcurl could not start";
            return response;
        }
        curl_easy_reset(handle);
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        for (const std::string& header : request.headers) {
            headers = curl_slist_append(headers, header.c_str());
        }
        std::string ignoredBody;
        curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::min<std::int64_t>(timeout.count(), 5000)));
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Discard);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &ignoredBody);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &ReadHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response);

        const CURLcode result = curl_easy_perform(handle);
        curl_slist_free_all(headers);
        if (result != CURLE_OK) {
            response.status = 0;
            response.error = curl_easy_strerror(result);
            return response;
        }
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        return response;
    }

private:
    static std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
        return size * count;
    }
    static std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* target) {
        const std::string_view line(data, size * count);
        constexpr std::string_view name = "retry-after:";
        if (line.size() > name.size()) {
            bool matches = true;
            for (std::size_t i = 0; i < name.size(); ++i) {
                const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] + 32)
                                                                : line[i];
                if (c != name[i]) {
                    matches = false;
                    break;
                }
            }
            if (matches) {
                // Only the seconds form; an HTTP date is ignored (the backoff applies).
                const std::string value(line.substr(name.size()));
                char* end = nullptr;
                const double seconds = std::strtod(value.c_str(), &end);
                if (end != value.c_str() && seconds >= 0) {
                    static_cast<HttpResponse*>(target)->retryAfterSeconds = seconds;
                }
            }
        }
        return size * count;
    }

    CURL* handle = nullptr;
};

}  // namespace

std::shared_ptr<IHttpTransport> CreateHttpTransport() {
    return std::make_shared<CurlTransport>();
}

}  // namespace Quorvel::Modules::Delivery
