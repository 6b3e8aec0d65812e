#pragma once

#include "analytics_modules/delivery/DeliverySettings.h"
#include "analytics_modules/facebook/FacebookServiceSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "service_host/initialization/ScriptableInitializer.h"

namespace Quorvel::Modules::Facebook {

// The Facebook client's own identity and delivery (its app id and client token: the kind of
// token made to ship inside apps, never an app secret).
struct FacebookClientSettings {
    std::string appID;
    std::string clientToken;
};

// Starts the Facebook client, waits up to 5 s (in 50 ms steps) for it to be ready, then
// registers the service. Asset: { "type": "FacebookServiceInitializer",
//     "settings": { "isResumeTrackingRequired": true },
//     "client": { "appID": "", "clientToken": "" },
//     "delivery": { "endpoint": "", "maxQueuedEvents": 10000 } }
class FacebookServiceInitializer final : public Foundation::Initialization::ScriptableInitializer {
public:
    static constexpr std::string_view TypeName = "FacebookServiceInitializer";
    static constexpr int WaitLimitMilliseconds = 5000;
    static constexpr int WaitStepMilliseconds = 50;

    FacebookServiceInitializer() = default;
    explicit FacebookServiceInitializer(FacebookServiceSettings settings,
                                        FacebookClientSettings client = {},
                                        Delivery::DeliverySettings delivery = {})
        : settings(settings), client(std::move(client)), delivery(std::move(delivery)) {}

    static Engine::Result<std::shared_ptr<Foundation::Initialization::ScriptableInitializer>>
    FromAsset(const Engine::Json::Value& asset, std::string_view assetName);

    const FacebookServiceSettings& Settings() const { return settings; }
    // What the real client is started with (set by the initializer before the service starts).
    static FacebookClientSettings ClientSettings();

    Engine::Task<> Initialize() override;

private:
    FacebookServiceSettings settings;
    FacebookClientSettings client;
    Delivery::DeliverySettings delivery;
};

}  // namespace Quorvel::Modules::Facebook
