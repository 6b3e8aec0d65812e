/*
 * Splits the work in two: the client accepts events and serializes their records, while the upload
 * format holds the address and credentials and wraps the finished texts. Init hands the format to
 * delivery, so the two meet only through the JSON strings that Serialize returns.
 */
#pragma once

#include <optional>
#include <string>

#include "analytics_modules/delivery/QueuedClient.h"
#include "analytics_modules/delivery/UploadFormat.h"
#include "analytics_modules/facebook/IFacebookClient.h"

namespace Quorvel::Modules::Facebook {

// Meta's app events for one app: {"event": "CUSTOM_APP_EVENTS", "custom_events": [...],
// "access_token": "<app id>|<client token>", ...} to <base>/<app id>/activities.
class FacebookUploadFormat final : public Delivery::IUploadFormat {
public:
    FacebookUploadFormat(std::string base, std::string appID, std::string clientToken,
                         std::string anonymousId);
    // Build does not check this limit, so the caller has to split larger batches.
    std::size_t MaxBatch() const override { return 100; }
    Delivery::HttpRequest Build(const std::vector<std::string>& events) const override;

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
    void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     std::span<const FacebookParameter> parameters) override;

private:
    std::string Serialize(Delivery::RecordReader& record) override;

    // A plain flag without a lock, relying on calls coming from the main thread; once true it
    // stays true.
    bool initialized = false;
    // Looked up at construction; Init puts "XZ" in front of it to form the anonymous id.
    std::string deviceId;
};

}  // namespace Quorvel::Modules::Facebook
