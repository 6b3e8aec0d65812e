/*
 * Makes random identifiers and keeps them in small text files, so that later runs read back the
 * same value. DeviceId goes through Kept, which takes the minting and the check as functions and
 * replaces a stored line that fails the check.
 */
#include "analytics_modules/delivery/InstallIdentity.h"

#include <fmt/format.h>

#include <fstream>
#include <mutex>
#include <random>

#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

namespace {

// Held from the read to the rename, so two threads asking at once get one value instead of minting
// two. It is not recursive: mint and isValid run under it and must not call Kept with a data
// folder.
std::mutex identityMutex;

// Accepts just the shape NewUuid prints; upper-case digits are refused.
bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string InstallIdentity::NewUuid() {
    // One engine per thread, so minting needs no lock.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    const std::uint64_t high = engine();
    const std::uint64_t low = engine();
    // The version replaces the top four of the low 16 bits: 0xABCD becomes 0x4BCD, printed as the
    // third group.
    const std::uint64_t versioned = (high & ~0xF000ull) | 0x4000ull;     // version 4
    const std::uint64_t variant = (low & ~(3ull << 62)) | (2ull << 62);  // RFC 4122
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", versioned >> 32,
                       (versioned >> 16) & 0xFFFF, versioned & 0xFFFF, variant >> 48,
                       variant & 0xFFFFFFFFFFFFull);
}

std::string InstallIdentity::Kept(const std::optional<std::filesystem::path>& dataFolder,
                                  const std::string& fileName,
                                  const std::function<std::string()>& mint,
                                  const std::function<bool(const std::string&)>& isValid) {
    if (!dataFolder) return mint();
    std::lock_guard lock(identityMutex);
    const std::filesystem::path folder = *dataFolder / "analytics";
    const std::filesystem::path path = folder / fileName;
    {
        std::ifstream in(path);
        std::string stored;
        if (in && std::getline(in, stored) && isValid(stored)) return stored;
        // An absent or empty file gives no warning, because the failed open or getline leaves the
        // stream false; this reports a line that was read and refused.
        if (in) Engine::Log::Warning("{} holds no valid value; minting a new one", path.string());
    }
    const std::string value = mint();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path temporary = folder / (fileName + ".new");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << value << '\n';
    }
    // rename sets the error afresh, so a folder that could not be made shows up here. The value is
    // returned even then, but the next run will not find it.
    std::filesystem::rename(temporary, path, error);
    if (error) Engine::Log::Error("cannot keep {}: {}", path.string(), error.message());
    return value;
}

std::string InstallIdentity::DeviceId(const std::optional<std::filesystem::path>& dataFolder) {
    return Kept(dataFolder, "device_id", &NewUuid, &IsUuid);
}

}  // namespace Quorvel::Modules::Delivery
