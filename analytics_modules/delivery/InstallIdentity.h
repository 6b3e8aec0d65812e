#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Quorvel::Modules::Delivery {

// Values minted once per install and kept in the data folder's analytics/ directory.
struct InstallIdentity {
    // A random version-4 UUID, lower-case with dashes.
    static std::string NewUuid();
    // The value stored in `fileName`, or a new one from `mint`, stored there first (written
    // to a temporary file and renamed, so a crash never leaves half a value). Without a data
    // folder, a new value for this process only.
    static std::string Kept(const std::optional<std::filesystem::path>& dataFolder,
                            const std::string& fileName, const std::function<std::string()>& mint,
                            const std::function<bool(const std::string&)>& isValid);
    // The install-wide device id shared by every client.
    static std::string DeviceId(const std::optional<std::filesystem::path>& dataFolder);
};

}  // namespace Quorvel::Modules::Delivery
