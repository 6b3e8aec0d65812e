#pragma once

#include <stdexcept>
#include <string>

namespace Quorvel::Foundation {

// Misuse of the service host: the call is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Quorvel::Foundation
