#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "analytics_modules/appsflyer/IAppsFlyerClient.h"
#include "analytics_modules/delivery/QueuedClient.h"
#include "analytics_modules/delivery/UploadFormat.h"

namespace Quorvel::Modules::AppsFlyer {

// AppsFlyer's server-to-server in-app events: one event per request to
// <base>/inappevent/<app id>, the developer key in the "authentication" header.
class AppsFlyerUploadFormat final : public Delivery::IUploadFormat {
public:
    AppsFlyerUploadFormat(std::string base, std::string appID, std::string devKey);
    std::size_t MaxBatch() const override { return 1; }
    Delivery::HttpRequest Build(const std::vector<std::string>& events) const override;

private:
    std::string url;
    std::string devKey;
};

// Our AppsFlyer client: the AppsFlyer ID is minted once per install (13 digits of the
// install's time in milliseconds, a dash, 19 random digits) and kept in the data folder.
class AppsFlyerClient final : public IAppsFlyerClient, public Delivery::QueuedClient {
public:
    explicit AppsFlyerClient(std::optional<Delivery::Deliverer::Options> options = std::nullopt,
                             bool startWorker = true);
    ~AppsFlyerClient() override;

    void InitSdk(const std::string& devKey, const std::string& appID) override;
    void SetIsDebug(bool enabled) override;
    void StartSdk() override;
    void SendEvent(const std::string& eventName, const AppsFlyerEventValues& values) override;
    std::string GetAppsFlyerId() override { return appsFlyerId; }

    static bool IsAppsFlyerId(const std::string& text);

private:
    std::string Serialize(Delivery::RecordReader& record) override;

    bool debug = false;
    std::string devKey;
    std::string appID;
    std::string appsFlyerId;
};

}  // namespace Quorvel::Modules::AppsFlyer
