#pragma once

#include <type_traits>

namespace Quorvel::Foundation::IoC {

// The identity of an implementation object: the address of the whole object, whatever base
// it is seen through, so the same service registered through two types is one implementation.
template <class T>
const void* ImplementationIdentity(const T* implementation) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(implementation);
    } else {
        return implementation;
    }
}

}  // namespace Quorvel::Foundation::IoC
