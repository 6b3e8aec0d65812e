#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Core::Installers {

// Brings the service host up once per process: its settings come from the assets folder, and
// `loggingMask` (a tester's --log-modules), when given, replaces the settings' logging mask so
// module lines can be switched on without editing an asset. Later calls (a scene reload, a
// second scene) leave the running host alone. The host's initializer runs in the background;
// analytics can be sent at once.
void StartServiceHost(const std::filesystem::path& assetsRoot,
                      std::optional<std::uint32_t> loggingMask);

// The same without starting the initialization, for a start-up that runs and waits for
// AppHost::Initialize itself. True when this call configured the host.
bool ConfigureServiceHost(const std::filesystem::path& assetsRoot,
                          std::optional<std::uint32_t> loggingMask);

}  // namespace Core::Installers
