#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel::Modules::AppsFlyer {

// An event's values as the client takes them: parameter names mapped to texts, in order.
using AppsFlyerEventValues = std::vector<std::pair<std::string, std::string>>;

// The AppsFlyer client library as the module uses it: one shared instance per process
// (SharedClient<IAppsFlyerClient>). Calls come from the main thread and never wait on a file
// or the network; the ID answers at once.
class IAppsFlyerClient {
public:
    virtual ~IAppsFlyerClient() = default;

    virtual void InitSdk(const std::string& devKey, const std::string& appID) = 0;
    virtual void SetIsDebug(bool enabled) = 0;
    virtual void StartSdk() = 0;
    // The client copies what it keeps of `values` before it returns.
    virtual void SendEvent(const std::string& eventName, const AppsFlyerEventValues& values) = 0;
    virtual std::string GetAppsFlyerId() = 0;

    // The real client (AppsFlyerClient).
    static std::shared_ptr<IAppsFlyerClient> CreateDefault();
};

}  // namespace Quorvel::Modules::AppsFlyer
