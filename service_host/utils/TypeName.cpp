/*
 * Demangles a runtime type name through the C++ ABI; the buffer is released with free, and a
 * failure falls back to the raw name.
 */
#include "service_host/utils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quorvel::Foundation::Utils {

std::string TypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Quorvel::Foundation::Utils
