#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "service_host/networking/IAddressProvider.h"

namespace Quorvel::Foundation::Networking {

// A service address with the app's identity in its query:
// <baseAddress>?is_debug=<true|false>[&app_id=<appID>][&platform=<ios|android>][&version=<v>]
// The values go in as they are, without escaping.
class SimpleAddressProvider final : public IAddressProvider {
public:
    SimpleAddressProvider() = default;
    explicit SimpleAddressProvider(std::string baseAddress) : baseAddress(std::move(baseAddress)) {}
    SimpleAddressProvider(std::string baseAddress, std::string appID, std::string version,
                          bool isDebug)
        : baseAddress(std::move(baseAddress)),
          appID(std::move(appID)),
          version(std::move(version)),
          isDebug(isDebug) {}

    std::string Address() const override { return AddressFor(PlatformName()); }
    // The address as it would be built on the platform named `platform` ("" for none).
    std::string AddressFor(std::string_view platform) const;

    // "ios" on Apple platforms, "android" on Android, empty elsewhere.
    static constexpr std::string_view PlatformName() {
#if defined(__APPLE__)
        return "ios";
#elif defined(__ANDROID__)
        return "android";
#else
        return "";
#endif
    }

private:
    std::string baseAddress;
    std::string appID;
    std::string version;
    bool isDebug = false;
};

}  // namespace Quorvel::Foundation::Networking
