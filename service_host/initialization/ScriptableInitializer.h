#pragma once

#include "service_host/initialization/IInitializer.h"

namespace Quorvel::Foundation::Initialization {

// An initializer that is itself a settings asset (a JSON file under assets/Initializers/),
// created by InitializerRegistry from the asset's "type". Derived classes carry their
// settings as fields read from the asset.
class ScriptableInitializer : public IInitializer {
public:
    Engine::Task<> Initialize() override = 0;
};

}  // namespace Quorvel::Foundation::Initialization
