/*
 * Reads the Facebook module's asset and brings the service up in a fixed order. Initialize
 * publishes the client settings and delivery options, starts the service, polls until it is ready
 * or the limit passes, and then registers it. The client settings sit in a mutex-guarded global,
 * from which FacebookClient::Init fetches them.
 */
#include "analytics_modules/facebook/FacebookServiceInitializer.h"

#include <mutex>

#include "analytics_modules/InitializerAsset.h"
#include "analytics_modules/ModuleRegistration.h"
#include "analytics_modules/facebook/FacebookService.h"
#include "engine/core/Scheduler.h"
#include "service_host/AppHost.h"
#include "service_host/utils/EngineCancellationTokenSource.h"

namespace Quorvel::Modules::Facebook {

using namespace Foundation;

namespace {

std::mutex clientSettingsMutex;
FacebookClientSettings clientSettings;

}  // namespace

// Returns a copy made under the lock, so the caller can use it freely afterwards.
FacebookClientSettings FacebookServiceInitializer::ClientSettings() {
    std::lock_guard lock(clientSettingsMutex);
    return clientSettings;
}

Engine::Result<std::shared_ptr<Initialization::ScriptableInitializer>>
FacebookServiceInitializer::FromAsset(const Engine::Json::Value& asset,
                                      std::string_view assetName) {
    FacebookServiceSettings settings;
    FacebookClientSettings client;
    Delivery::DeliverySettings delivery;
    InitializerAsset reader(asset, assetName);
    reader.Flag("settings", "isResumeTrackingRequired", settings.isResumeTrackingRequired);
    reader.Text("client", "appID", client.appID);
    reader.Text("client", "clientToken", client.clientToken);
    reader.Delivery(delivery);
    return reader.Finish<FacebookServiceInitializer>(settings, std::move(client),
                                                     std::move(delivery));
}

Engine::Task<> FacebookServiceInitializer::Initialize() {
    {
        // The inner block frees the mutex before the service starts: the client's Init calls
        // ClientSettings, which takes the same non-recursive mutex and would deadlock.
        std::lock_guard lock(clientSettingsMutex);
        clientSettings = client;
    }
    Delivery::ClientEnvironment::SetDelivery("facebook", delivery);

    Utils::EngineCancellationTokenSource waitLimit;
    waitLimit.CancelAfter(WaitLimitMilliseconds);
    auto service = std::make_shared<FacebookService>(settings);
    service->Initialize();

    // A client that is ready within Initialize skips the loop; otherwise 5000 ms in steps of 50 ms
    // allow about 100 checks.
    while (!service->IsInitializationComplete()) {
        bool timedOut = false;
        try {
            co_await Engine::Delay(WaitStepMilliseconds, waitLimit.Token());
        } catch (const Engine::TaskCanceledException&) {
            timedOut = true;
        }
        if (timedOut) {
            // The app is shutting the pipeline down: give up. Otherwise carry on as if ready.
            Utils::EngineCancellationTokenSource::GlobalToken().ThrowIfCancellationRequested();
            break;
        }
    }

    // Also reached after a timeout, so a slow client still gets its events; the service is then
    // registered before it reports ready.
    RegisterAndSubscribe<Analytics::IAnalyticsService, FacebookService>(service);
}

}  // namespace Quorvel::Modules::Facebook
