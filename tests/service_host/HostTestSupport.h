#pragma once

// Shared helpers of the service host tests: a fresh host per test, settings from text, and a
// logger that keeps what it was given.

#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service_host/AppHost.h"
#include "service_host/AppHostSettings.h"
#include "service_host/logging/ILogging.h"
#include "service_host/utils/EngineCancellationTokenSource.h"

namespace Quorvel::Foundation {

struct AppHostTestAccess {
    // Rebuilds the process-wide host in place, as a fresh process would have it.
    static void Reset() {
        AppHost& host = AppHost::Instance();
        host.~AppHost();
        new (&host) AppHost();
    }
};

namespace Utils {
struct EngineCancellationTokenSourceTestAccess {
    static void Reset() { EngineCancellationTokenSource::globalSource.reset(); }
    static void CancelGlobal() {
        EngineCancellationTokenSource::GlobalToken();
        EngineCancellationTokenSource::globalSource->Cancel();
    }
};
}  // namespace Utils

namespace Testing {

// Resources made of named texts: "AppHostSettings" and initializer assets.
inline void UseTextResources(std::map<std::string, std::string, std::less<>> texts) {
    AppHostSettings::UseResources(
        [texts = std::move(texts)](std::string_view name) -> std::optional<std::string> {
            auto found = texts.find(name);
            if (found == texts.end()) return std::nullopt;
            return found->second;
        });
}

// Settings with no initializer and the given logging mask.
inline void UseMask(int mask) {
    UseTextResources({{"AppHostSettings", "{\"initializers\": [], \"debugLoggingMask\": " +
                                              std::to_string(mask) + "}"}});
}

// A fresh host over settings with `mask` and a fresh global cancellation source.
inline void FreshHost(int mask) {
    UseMask(mask);
    Utils::EngineCancellationTokenSourceTestAccess::Reset();
    AppHostTestAccess::Reset();
}

class RecordingLogging final : public Logging::ILogging {
public:
    void Log(std::string_view info) override { lines.emplace_back(info); }
    std::vector<std::string> lines;
};

}  // namespace Testing
}  // namespace Quorvel::Foundation
