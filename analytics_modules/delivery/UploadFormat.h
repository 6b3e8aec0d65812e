#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics_modules/delivery/HttpTransport.h"

namespace Quorvel::Modules::Delivery {

// What a service's answer means for the batch it was sent.
struct Verdict {
    enum class Next {
        Accepted,  // every event was taken, except those in `refused`
        Retry,     // nothing was taken; try the whole batch again later
        Split,     // the batch was too large; send it in halves
    };
    Next next = Next::Accepted;
    // Events (by their place in the batch) the service will never take, with why; they are
    // dropped. With Accepted and nothing refused, the batch is done. Accepted with some refused
    // and `resend` set: the others were not taken either and go again at once.
    std::vector<std::pair<std::size_t, std::string>> refused;
    bool resend = false;
    // Retry: how long the service asked to wait (else the backoff applies).
    std::optional<std::chrono::milliseconds> wait;
    // Retry: why, for the log line.
    std::string why;

    static Verdict Accept() { return {}; }
    static Verdict RetryLater(std::string why,
                              std::optional<std::chrono::milliseconds> wait = std::nullopt) {
        Verdict verdict;
        verdict.next = Next::Retry;
        verdict.why = std::move(why);
        verdict.wait = wait;
        return verdict;
    }
    // Every event of a batch of `count` refused for `why`.
    static Verdict RefuseAll(std::size_t count, const std::string& why) {
        Verdict verdict;
        for (std::size_t i = 0; i < count; ++i) verdict.refused.emplace_back(i, why);
        return verdict;
    }
};

// How one service takes a batch of events: each event is the JSON text kept in the queue; the
// format wraps them into the service's upload request and reads the service's answer.
class IUploadFormat {
public:
    virtual ~IUploadFormat() = default;

    virtual std::size_t MaxBatch() const = 0;
    virtual HttpRequest Build(const std::vector<std::string>& events) const = 0;
    // What the service's answer to a batch of `count` events means. By default: 2xx taken,
    // 413 split, no answer, 408, 429 and 5xx retried (after Retry-After when sent), any other
    // answer refuses the batch.
    virtual Verdict Judge(const HttpResponse& response, std::size_t count) const {
        return JudgeByStatus(response, count);
    }

    static Verdict JudgeByStatus(const HttpResponse& response, std::size_t count);
};

}  // namespace Quorvel::Modules::Delivery
