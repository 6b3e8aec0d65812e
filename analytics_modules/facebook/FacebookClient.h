#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "analytics_modules/delivery/QueuedClient.h"
#include "analytics_modules/delivery/UploadFormat.h"
#include "analytics_modules/facebook/IFacebookClient.h"

namespace Quorvel::Modules::Facebook {

// Meta's app events for one app: {"event": "CUSTOM_APP_EVENTS", "custom_events": [...],
// "anon_id", "extinfo", both tracking flags (off), "access_token": "<app id>|<client token>"}
// to <base>/<Graph version>/<app id>/activities. The install has no advertising id (no platform
// here gives one), so it goes by its anonymous id. Throttling, which the Graph API answers
// with a 400 marked transient, is retried with the backoff.
class FacebookUploadFormat final : public Delivery::IUploadFormat {
public:
    static constexpr std::string_view GraphVersion = "v24.0";
    static constexpr std::string_view PackageName = "spotdiff";

    FacebookUploadFormat(std::string base, std::string appID, std::string clientToken,
                         std::string anonymousId);
    std::size_t MaxBatch() const override { return 100; }
    Delivery::HttpRequest Build(const std::vector<std::string>& events) const override;
    Delivery::Verdict Judge(const Delivery::HttpResponse& response,
                            std::size_t count) const override;

    // The 16 device fields in the order the API documents them.
    static nlohmann::ordered_json ExtInfo();

private:
    // Put together once in the constructor; Build only reads these strings.
    std::string url;
    std::string accessToken;
    std::string anonymousId;
};

// Our Facebook client: ready at once; the activation is the "fb_mobile_activate_app" event.
class FacebookClient final : public IFacebookClient, public Delivery::QueuedClient {
public:
    static constexpr std::string_view ActivateAppEvent = "fb_mobile_activate_app";

    explicit FacebookClient(std::optional<Delivery::Deliverer::Options> options = std::nullopt,
                            bool startWorker = true);
    ~FacebookClient() override;

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(Foundation::Analytics::SharedAnalyticsEvent event,
                     std::optional<float> valueToSum) override;
    bool Pending() override { return !outbox.Empty(); }

private:
    struct Item {
        Foundation::Analytics::SharedAnalyticsEvent event;
        std::optional<float> valueToSum;
    };

    void TakeHanded(std::vector<std::string>& bodies) override;

    bool initialized = false;
    std::string deviceId;
    Delivery::Outbox<Item> outbox;
    std::vector<Item> taken;  // the worker's
};

}  // namespace Quorvel::Modules::Facebook
