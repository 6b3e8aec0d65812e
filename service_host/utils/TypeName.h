#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Quorvel::Foundation::Utils {

// The readable full name of a type, with its namespaces:
// "Quorvel::Foundation::Analytics::IAnalyticsEvent".
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace Quorvel::Foundation::Utils
