/*
 * Turns the JSON asset into settings and, when the host runs it, into a running, registered
 * service. FromAsset only reads; nothing is started until Initialize, which works on the settings
 * kept since then.
 */
#include "analytics_modules/appsflyer/AppsFlyerServiceInitializer.h"

#include "analytics_modules/InitializerAsset.h"
#include "analytics_modules/ModuleRegistration.h"
#include "analytics_modules/appsflyer/AppsFlyerService.h"
#include "service_host/AppHost.h"

namespace Quorvel::Modules::AppsFlyer {

using namespace Foundation;

Engine::Result<std::shared_ptr<Initialization::ScriptableInitializer>>
AppsFlyerServiceInitializer::FromAsset(const Engine::Json::Value& asset,
                                       std::string_view assetName) {
    AppsFlyerServiceSettings settings;
    Delivery::DeliverySettings delivery;
    InitializerAsset reader(asset, assetName);
    reader.Text("settings", "appID", settings.appID);
    reader.Text("settings", "devKey", settings.devKey);
    reader.Flag("settings", "isDebugEnabled", settings.isDebugEnabled);
    reader.Delivery(delivery);
    // The reads above return nothing that is checked here; the outcome of all of them comes from
    // Finish.
    return reader.Finish<AppsFlyerServiceInitializer>(std::move(settings), std::move(delivery));
}

Engine::Task<> AppsFlyerServiceInitializer::Initialize() {
    // Stored before the service is built, because its constructor fetches the shared client, and a
    // lookup made before this call would get default delivery settings.
    Delivery::ClientEnvironment::SetDelivery("appsflyer", delivery);
    auto service = std::make_shared<AppsFlyerService>(settings);
    // Initialized before it is registered, so nobody who finds the service through the host can
    // meet the exception UserID throws on an uninitialized one.
    service->Initialize();
    RegisterAndSubscribe<Analytics::IAnalyticsService, Identification::IIdentificationService,
                         AppsFlyerService>(service);
    return Engine::Task<>::CompletedTask();
}

}  // namespace Quorvel::Modules::AppsFlyer
