#pragma once

namespace Quorvel::Modules {

// Makes the three module initializers known to the host by their asset "type" names
// ("AmplitudeServiceInitializer", "AppsFlyerServiceInitializer", "FacebookServiceInitializer").
// Call before the host is first used: it reads its settings then.
void RegisterInitializers();

}  // namespace Quorvel::Modules
