/*
 * Lets callers obtain a service address without knowing how it is built.
 */
#pragma once

#include <string>

namespace Quorvel::Foundation::Networking {

class IAddressProvider {
public:
    virtual ~IAddressProvider() = default;

    virtual std::string Address() const = 0;
};

}  // namespace Quorvel::Foundation::Networking
