#pragma once

#include <stdexcept>
#include <string>

namespace Quorvel::Foundation {

// A call was given an argument it cannot accept.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message) : std::invalid_argument(message) {}
};

}  // namespace Quorvel::Foundation
