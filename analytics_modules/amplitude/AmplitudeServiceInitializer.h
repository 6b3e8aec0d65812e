/*
 * Declares the initializer that carries the Amplitude settings from the JSON asset to the start of
 * the service. FromAsset creates it without side effects on the client; Initialize does the actual
 * start.
 */
#pragma once

#include "analytics_modules/amplitude/AmplitudeServiceSettings.h"
#include "analytics_modules/delivery/DeliverySettings.h"
#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "service_host/initialization/ScriptableInitializer.h"

namespace Quorvel::Modules::AmplitudeSDK {

// Starts the Amplitude client and registers the service for events and user properties.
// Asset: { "type": "AmplitudeServiceInitializer",
//          "settings": { "apiKey": "", "isCustomUserID": true },
//          "delivery": { "endpoint": "", "maxQueuedEvents": 10000 } }
class AmplitudeServiceInitializer final : public Foundation::Initialization::ScriptableInitializer {
public:
    // RegisterInitializers registers the factory under this text, so changing it means changing
    // the assets' "type" too.
    static constexpr std::string_view TypeName = "AmplitudeServiceInitializer";

    // Keeps the defaults of the settings: an empty key and the custom user ID switched on.
    AmplitudeServiceInitializer() = default;
    explicit AmplitudeServiceInitializer(AmplitudeServiceSettings settings,
                                         Delivery::DeliverySettings delivery = {})
        : settings(std::move(settings)), delivery(std::move(delivery)) {}

    // Gives a failure with the first read error instead of an initializer when a field has the
    // wrong kind.
    static Engine::Result<std::shared_ptr<Foundation::Initialization::ScriptableInitializer>>
    FromAsset(const Engine::Json::Value& asset, std::string_view assetName);

    const AmplitudeServiceSettings& Settings() const { return settings; }

    Engine::Task<> Initialize() override;

private:
    // Initialize passes a copy to the service, so Settings() still returns these values
    // afterwards.
    AmplitudeServiceSettings settings;
    Delivery::DeliverySettings delivery;
};

}  // namespace Quorvel::Modules::AmplitudeSDK
