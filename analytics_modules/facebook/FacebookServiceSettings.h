#pragma once

#include <string>

namespace Quorvel::Modules::Facebook {

// The Facebook initializer's settings (assets/Initializers/FacebookServiceInitializer.json).
struct FacebookServiceSettings {
    // Report an app activation on every return from the background.
    bool isResumeTrackingRequired = true;
};

}  // namespace Quorvel::Modules::Facebook
