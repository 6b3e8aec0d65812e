/*
 * Pairs each module initializer's type name with its static factory function in the initializer
 * registry, without building or starting an initializer.
 */
#include "analytics_modules/AnalyticsModules.h"

#include "analytics_modules/amplitude/AmplitudeServiceInitializer.h"
#include "analytics_modules/appsflyer/AppsFlyerServiceInitializer.h"
#include "analytics_modules/facebook/FacebookServiceInitializer.h"
#include "service_host/initialization/InitializerRegistry.h"

namespace Quorvel::Modules {

void RegisterInitializers() {
    using Foundation::Initialization::InitializerRegistry;
    // The name is copied into a std::string and the factory goes in as a plain function pointer,
    // so no initializer object has to exist yet.
    InitializerRegistry::Register(std::string(AmplitudeSDK::AmplitudeServiceInitializer::TypeName),
                                  &AmplitudeSDK::AmplitudeServiceInitializer::FromAsset);
    InitializerRegistry::Register(std::string(AppsFlyer::AppsFlyerServiceInitializer::TypeName),
                                  &AppsFlyer::AppsFlyerServiceInitializer::FromAsset);
    InitializerRegistry::Register(std::string(Facebook::FacebookServiceInitializer::TypeName),
                                  &Facebook::FacebookServiceInitializer::FromAsset);
}

}  // namespace Quorvel::Modules
