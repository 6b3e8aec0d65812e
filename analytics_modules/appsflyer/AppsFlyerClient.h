#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "analytics_modules/appsflyer/IAppsFlyerClient.h"
#include "analytics_modules/delivery/QueuedClient.h"
#include "analytics_modules/delivery/UploadFormat.h"

namespace Quorvel::Modules::AppsFlyer {

// AppsFlyer's API for apps without its SDK (PC, console and other platforms), sent from the
// client: one request per event to <base>/v1.0/c2s/<first_open|session|inapp>/app/nativepc/
// <app id>, signed with the developer key (an HMAC-SHA256 of the body in "authorization"; the
// key itself never travels, and no server-to-server key is in the game). The install is its
// custom device id, which the service reports as its AppsFlyer ID.
class AppsFlyerUploadFormat final : public Delivery::IUploadFormat {
public:
    static constexpr std::string_view Platform = "nativepc";

    AppsFlyerUploadFormat(std::string base, std::string appID, std::string devKey);
    std::size_t MaxBatch() const override { return 1; }
    // Each queued event is "<kind>\n<body>" (see AppsFlyerClient).
    Delivery::HttpRequest Build(const std::vector<std::string>& events) const override;

private:
    std::string base;
    std::string appID;
    std::string devKey;
};

// Our AppsFlyer client. The first start of an install reports a first open, every later start
// a session, both before any event. The id is minted once per install (a UUID) and kept in the
// data folder.
class AppsFlyerClient final : public IAppsFlyerClient, public Delivery::QueuedClient {
public:
    explicit AppsFlyerClient(std::optional<Delivery::Deliverer::Options> options = std::nullopt,
                             bool startWorker = true);
    ~AppsFlyerClient() override;

    void InitSdk(const std::string& devKey, const std::string& appID) override;
    void SetIsDebug(bool enabled) override;
    void StartSdk() override;
    void SendEvent(Foundation::Analytics::SharedAnalyticsEvent event) override;
    std::string GetAppsFlyerId() override { return appsFlyerId; }
    bool Pending() override { return !outbox.Empty(); }

    static bool IsAppsFlyerId(const std::string& text);

private:
    enum class Kind : std::uint8_t { FirstOpen, Session, Event };
    struct Item {
        Kind kind = Kind::Event;
        Foundation::Analytics::SharedAnalyticsEvent event;  // Event
        std::int64_t time = 0;                              // FirstOpen, Session
    };

    void TakeHanded(std::vector<std::string>& bodies) override;
    std::string Serialize(const Item& item) const;

    bool debug = false;
    std::string devKey;
    std::string appID;
    std::string appsFlyerId;
    Delivery::Outbox<Item> outbox;
    std::vector<Item> taken;  // the worker's
};

}  // namespace Quorvel::Modules::AppsFlyer
