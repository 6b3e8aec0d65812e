#pragma once

#include "analytics_modules/appsflyer/AppsFlyerServiceSettings.h"
#include "analytics_modules/delivery/DeliverySettings.h"
#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "service_host/initialization/ScriptableInitializer.h"

namespace Quorvel::Modules::AppsFlyer {

// Starts the AppsFlyer client and registers the service for events and as the identification
// service. Asset: { "type": "AppsFlyerServiceInitializer",
//                   "settings": { "appID": "", "devKey": "", "isDebugEnabled": false },
//                   "delivery": { "endpoint": "", "maxQueuedEvents": 10000 } }
class AppsFlyerServiceInitializer final : public Foundation::Initialization::ScriptableInitializer {
public:
    static constexpr std::string_view TypeName = "AppsFlyerServiceInitializer";

    AppsFlyerServiceInitializer() = default;
    explicit AppsFlyerServiceInitializer(AppsFlyerServiceSettings settings,
                                         Delivery::DeliverySettings delivery = {})
        : settings(std::move(settings)), delivery(std::move(delivery)) {}

    static Engine::Result<std::shared_ptr<Foundation::Initialization::ScriptableInitializer>>
    FromAsset(const Engine::Json::Value& asset, std::string_view assetName);

    const AppsFlyerServiceSettings& Settings() const { return settings; }

    Engine::Task<> Initialize() override;

private:
    AppsFlyerServiceSettings settings;
    Delivery::DeliverySettings delivery;
};

}  // namespace Quorvel::Modules::AppsFlyer
