/*
 * Builds the address by appending query parts in a fixed order, leaving out the empty ones.
 */
#include "service_host/networking/SimpleAddressProvider.h"

namespace Quorvel::Foundation::Networking {

std::string SimpleAddressProvider::AddressFor(std::string_view platform) const {
    std::string address = baseAddress;
    // Written unconditionally, so it takes the "?" and each optional part can start with "&": with
    // only appID "x" set, the query is ?is_debug=false&app_id=x.
    address += "?is_debug=";
    address += isDebug ? "true" : "false";
    if (!appID.empty()) {
        address += "&app_id=";
        address += appID;
    }
    if (!platform.empty()) {
        address += "&platform=";
        address += platform;
    }
    if (!version.empty()) {
        address += "&version=";
        address += version;
    }
    return address;
}

}  // namespace Quorvel::Foundation::Networking
