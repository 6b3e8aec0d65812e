#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace App {

// Brings the service host up once per process: its settings come from the assets folder, and
// `loggingMask` (the --log-modules value), when given, replaces the settings' logging mask so
// a tester can switch module lines on without editing an asset. Later calls (a scene reload,
// a second scene) leave the running host alone. The host's initializer runs in the
// background; analytics can be sent at once.
void StartServiceHost(const std::filesystem::path& assetsRoot,
                      std::optional<std::uint32_t> loggingMask);

}  // namespace App
