#pragma once

#include <string>

namespace Quorvel::Modules::AppsFlyer {

// The AppsFlyer initializer's settings (assets/Initializers/AppsFlyerServiceInitializer.json).
struct AppsFlyerServiceSettings {
    std::string appID;
    // The developer key; empty in the shipped asset.
    std::string devKey;
    bool isDebugEnabled = false;
};

}  // namespace Quorvel::Modules::AppsFlyer
