#pragma once

#include <string>

namespace Quorvel::Modules::AmplitudeSDK {

// The Amplitude initializer's settings (assets/Initializers/AmplitudeServiceInitializer.json).
struct AmplitudeServiceSettings {
    // The project's API key; empty in the shipped asset.
    std::string apiKey;
    // Hand the client the user ID of the host's identification facade.
    bool isCustomUserID = true;
};

}  // namespace Quorvel::Modules::AmplitudeSDK
