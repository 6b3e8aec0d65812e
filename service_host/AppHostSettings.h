#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service_host/initialization/InitializationPipeline.h"
#include "service_host/initialization/ScriptableInitializer.h"
#include "service_host/logging/LoggingModules.h"

namespace Engine {
class Resources;
}

namespace Quorvel::Foundation {

// The host's settings asset "AppHostSettings" (assets/AppHostSettings.json):
//     { "initializers": ["Initializers/DelayInitializer"],   // initializer assets, in run order
//       "debugLoggingMask": 0,                               // LoggingModules bits to write
//       "isBuildBackupEnabled": true }                       // a build option, unused at run time
// A missing or malformed asset, or an initializer asset that cannot be built, is an error in
// the log naming the file; the host then runs with what could be read.
class AppHostSettings {
public:
    static constexpr std::string_view DefaultPath = "Modules/Data/Resources";
    static constexpr std::string_view AssetName = "AppHostSettings";

    // Reads a resource's text by name ("AppHostSettings", "Initializers/DelayInitializer");
    // nothing when it is missing.
    using ResourceLoader = std::function<std::optional<std::string>(std::string_view name)>;

    AppHostSettings() = default;
    AppHostSettings(
        std::vector<std::shared_ptr<Initialization::ScriptableInitializer>> initializers,
        std::int32_t debugLoggingMask, bool isBuildBackupEnabled = true)
        : initializers(std::move(initializers)),
          debugLoggingMask(debugLoggingMask),
          isBuildBackupEnabled(isBuildBackupEnabled) {}

    // Where Instance() reads the asset from. Set by the app before the host is first used;
    // setting it again makes the next Instance() read the asset afresh.
    static void UseResources(ResourceLoader loader);
    static void UseResources(std::shared_ptr<const Engine::Resources> resources);

    // Replaces the asset's "debugLoggingMask" in what Instance() hands out (a tester's
    // --log-modules), or, with nothing, goes back to the asset's own mask. With a missing or
    // broken asset the override still applies, to settings with no initializer.
    static void OverrideDebugLoggingMask(std::optional<std::int32_t> mask);

    // The settings asset of the app's resources, or nothing when it is missing or is not a
    // settings object. Read once per resource source, like any loaded resource.
    static const AppHostSettings* Instance();

    // Reads the settings asset and the initializer assets it lists through `loader`. Nothing
    // (and an error line) when the settings asset is missing or is not a JSON object.
    static std::shared_ptr<const AppHostSettings> Load(const ResourceLoader& loader);

    const std::vector<std::shared_ptr<Initialization::ScriptableInitializer>>& Initializers()
        const {
        return initializers;
    }
    std::int32_t DebugLoggingMask() const { return debugLoggingMask; }
    bool IsBuildBackupEnabled() const { return isBuildBackupEnabled; }

    // A new pipeline over a copy of the initializer list (for the host).
    std::shared_ptr<Initialization::InitializationPipeline> Initializer() const;

    bool IsModuleLoggingEnabled(Logging::LoggingModules module) const {
        return (static_cast<std::int32_t>(module) & debugLoggingMask) != 0;
    }

private:
    std::vector<std::shared_ptr<Initialization::ScriptableInitializer>> initializers;
    std::int32_t debugLoggingMask = 0;
    bool isBuildBackupEnabled = true;
};

}  // namespace Quorvel::Foundation
