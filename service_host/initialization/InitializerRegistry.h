#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "service_host/initialization/ScriptableInitializer.h"

namespace Quorvel::Foundation::Initialization {

// Maps the "type" of an initializer asset to the code that builds it from the asset's JSON.
// "DelayInitializer" is always known; modules register their own types before the host is
// first used (the settings asset is read then):
//     InitializerRegistry::Register("AmplitudeInitializer", &AmplitudeInitializer::FromAsset);
// Thread-safe.
class InitializerRegistry {
public:
    // Builds an initializer from its asset; a failure says what is wrong with the asset.
    using Factory = std::function<Engine::Result<std::shared_ptr<ScriptableInitializer>>(
        const Engine::Json::Value& asset, std::string_view assetName)>;

    // Registers (or replaces) the factory of `typeName`.
    static void Register(std::string typeName, Factory factory);
    static bool IsRegistered(std::string_view typeName);

    // Builds the initializer an asset describes. Fails, naming the asset, when the asset has
    // no "type", an unknown type, or settings its factory refuses.
    static Engine::Result<std::shared_ptr<ScriptableInitializer>> Create(
        const Engine::Json::Value& asset, std::string_view assetName);
};

}  // namespace Quorvel::Foundation::Initialization
