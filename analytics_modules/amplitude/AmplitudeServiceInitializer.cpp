/*
 * Reads the Amplitude asset into an initializer and, when the host runs it, brings the service up.
 * The delivery settings are stored first, then the service starts its client, and only then is it
 * registered and subscribed to events.
 */
#include "analytics_modules/amplitude/AmplitudeServiceInitializer.h"

#include "analytics_modules/InitializerAsset.h"
#include "analytics_modules/ModuleRegistration.h"
#include "analytics_modules/amplitude/AmplitudeService.h"
#include "service_host/AppHost.h"

namespace Quorvel::Modules::AmplitudeSDK {

using namespace Foundation;

Engine::Result<std::shared_ptr<Initialization::ScriptableInitializer>>
AmplitudeServiceInitializer::FromAsset(const Engine::Json::Value& asset,
                                       std::string_view assetName) {
    AmplitudeServiceSettings settings;
    Delivery::DeliverySettings delivery;
    InitializerAsset reader(asset, assetName);
    reader.Text("settings", "apiKey", settings.apiKey);
    reader.Flag("settings", "isCustomUserID", settings.isCustomUserID);
    reader.Delivery(delivery);
    // Finish checks for a stored read error before it builds the initializer, so half-read
    // settings never get that far.
    return reader.Finish<AmplitudeServiceInitializer>(std::move(settings), std::move(delivery));
}

Engine::Task<> AmplitudeServiceInitializer::Initialize() {
    // The name matches the one the client passes to StartDelivery; keep the two equal.
    Delivery::ClientEnvironment::SetDelivery("amplitude", delivery);
    auto service = std::make_shared<AmplitudeService>(settings);
    service->Initialize();
    // The event bus gets a raw pointer to the service, so the service must outlive its
    // subscription.
    RegisterAndSubscribe<Analytics::IAnalyticsService, Analytics::IAnalyticsUserPropertiesService,
                         AmplitudeService>(service);
    return Engine::Task<>::CompletedTask();
}

}  // namespace Quorvel::Modules::AmplitudeSDK
