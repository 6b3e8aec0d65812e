#pragma once

// The run-time half of dynamic_cast, which takes both types as values: every C++ ABI the game
// is built for has it as __cxxabiv1::__dynamic_cast, but only GNU's <cxxabi.h> declares it
// (LLVM's, as the web build uses, keeps it in a private header).

#include <cxxabi.h>

#include <cstddef>
#include <typeinfo>

#if !defined(__GLIBCXX__)
namespace __cxxabiv1 {
class __class_type_info;
extern "C" void* __dynamic_cast(const void* object, const __class_type_info* from,
                                const __class_type_info* to, std::ptrdiff_t hint);
}  // namespace __cxxabiv1
#endif

namespace Engine::Compat {

// `object` points at a `from`; the result at its `to`, or null. -1 for the hint: nothing is
// known of how the two types are related.
inline void* AbiDynamicCast(void* object, const std::type_info& from, const std::type_info& to) {
#if defined(__GLIBCXX__)
    return abi::__dynamic_cast(object, static_cast<const abi::__class_type_info*>(&from),
                               static_cast<const abi::__class_type_info*>(&to), -1);
#else
    return __cxxabiv1::__dynamic_cast(
        object, reinterpret_cast<const __cxxabiv1::__class_type_info*>(&from),
        reinterpret_cast<const __cxxabiv1::__class_type_info*>(&to), -1);
#endif
}

}  // namespace Engine::Compat
