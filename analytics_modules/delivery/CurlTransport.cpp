/*
 * Posts JSON bodies over HTTP with libcurl, one blocking request at a time. Post sets up the easy
 * handle afresh, then runs it through the multi handle until it finishes, fails or is aborted,
 * while static callbacks fill the response. Abort may come from another thread; it sets a flag
 * that Post and the progress callback read, and the flag is never cleared, so an aborted transport
 * sends nothing more.
 */
#include <curl/curl.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "analytics_modules/delivery/HttpTransport.h"

namespace Quorvel::Modules::Delivery {

namespace {

// One easy handle (its connection is kept between requests) driven by a multi handle, so that
// an abort from another thread wakes the transfer's wait at once (curl_multi_wakeup).
class CurlTransport final : public IHttpTransport {
public:
    CurlTransport() {
        static std::once_flag global;
        // libcurl's global setup is shared by the whole process, so only the first transport runs
        // it.
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        handle = curl_easy_init();
        multi = curl_multi_init();
    }
    ~CurlTransport() override {
        curl_multi_cleanup(multi);
        curl_easy_cleanup(handle);
    }

    void Abort() override {
        // The flag is set before the wake, so the loop in Post finds it when its poll returns.
        aborted = true;
        std::lock_guard lock(wakeMutex);
        if (multi) curl_multi_wakeup(multi);
    }

    HttpResponse Post(const HttpRequest& request, std::chrono::milliseconds timeout) override {
        HttpResponse response;
        if (!handle || !multi) {
            response.error = "libcurl could not start";
            return response;
        }
        if (aborted) {
            response.error = "aborted";
            return response;
        }
        // Clears the previous request's options, among them the pointers to its headers and
        // response, but keeps live connections. Every option must therefore be set again below.
        curl_easy_reset(handle);
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        for (const std::string& header : request.headers) {
            headers = curl_slist_append(headers, header.c_str());
        }
        curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // libcurl does not copy the body; it reads from the request, which outlives the transfer
        // because Post blocks. The explicit size below keeps it from looking for a terminating
        // zero.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // Keeps libcurl from using signals for its timeouts, which does not go well with several
        // threads.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        // Connecting gets at most 5 seconds of the whole limit: a timeout of 30000 ms gives 5000,
        // one of 2000 ms gives 2000.
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::min<std::int64_t>(timeout.count(), 5000)));
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &KeepBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &ReadHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response);
        // The transfer also stops from its own progress callback once aborted.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);

        curl_multi_add_handle(multi, handle);
        CURLcode result = CURLE_OK;
        for (;;) {
            int running = 0;
            curl_multi_perform(multi, &running);
            // Checked before the abort flag, so a transfer that has already finished keeps its
            // real result. The message has to be read before the handle is removed, which
            // invalidates it.
            if (running == 0) {
                int left = 0;
                if (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                    if (message->msg == CURLMSG_DONE) result = message->data.result;
                }
                break;
            }
            if (aborted) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // Returns early on socket activity or on Abort's wakeup; otherwise the loop looks
            // again after 100 ms.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // The handle must leave the multi handle before the next Post can add it again, and the
        // header list may be freed only once the transfer no longer uses it.
        curl_multi_remove_handle(multi, handle);
        curl_slist_free_all(headers);
        if (result != CURLE_OK) {
            // Part of an answer may have arrived before the failure, so it is thrown away.
            // JudgeByStatus takes status 0 as a reason to retry and reports the error text.
            response.status = 0;
            response.body.clear();
            response.error = aborted ? std::string("aborted") : curl_easy_strerror(result);
            return response;
        }
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        return response;
    }

private:
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A nonzero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK.
        return static_cast<CurlTransport*>(self)->aborted ? 1 : 0;
    }
    static std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* target) {
        auto& response = *static_cast<HttpResponse*>(target);
        const std::size_t bytes = size * count;
        // The inner min keeps the subtraction from wrapping below zero. Once the body is full, the
        // room is 0 and nothing more is appended.
        const std::size_t room = MaxAnswerBytes - std::min(MaxAnswerBytes, response.body.size());
        response.body.append(data, std::min(bytes, room));
        // Reports every byte as taken, even those dropped; a smaller number would make libcurl
        // fail the transfer.
        return bytes;
    }
    static std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* target) {
        // libcurl passes one header line per call, with its line end and no terminating zero,
        // hence the view with a length.
        const std::string_view line(data, size * count);
        constexpr std::string_view name = "retry-after:";
        if (line.size() > name.size()) {
            bool matches = true;
            for (std::size_t i = 0; i < name.size(); ++i) {
                // Header names are compared without case, so "Retry-After: 120" matches too.
                const char c =
                    line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] + 32) : line[i];
                if (c != name[i]) {
                    matches = false;
                    break;
                }
            }
            if (matches) {
                // Only the seconds form; an HTTP date is ignored (the backoff applies).
                const std::string value(line.substr(name.size()));
                char* end = nullptr;
                // strtod skips the leading space and stops at the line end, so " 120\r\n" gives
                // 120. If it reads no number, end stays at the start and the field is left unset.
                const double seconds = std::strtod(value.c_str(), &end);
                if (end != value.c_str() && seconds >= 0) {
                    static_cast<HttpResponse*>(target)->retryAfterSeconds = seconds;
                }
            }
        }
        return size * count;
    }

    CURL* handle = nullptr;
    CURLM* multi = nullptr;
    std::atomic<bool> aborted{false};
    std::mutex wakeMutex;
};

}  // namespace

// Each call makes a transport with handles and an abort flag of its own, so aborting one
// deliverer's uploads leaves the others running. Deliverer calls this when its options bring no
// transport.
std::shared_ptr<IHttpTransport> CreateHttpTransport() {
    return std::make_shared<CurlTransport>();
}

}  // namespace Quorvel::Modules::Delivery
