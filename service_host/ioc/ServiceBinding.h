#pragma once

#include <memory>
#include <typeindex>
#include <utility>

#include "service_host/ioc/ServiceBindingOptions.h"

namespace Quorvel::Foundation::IoC {

// One abstraction of one implementation.
class ServiceBinding {
public:
    ServiceBinding(std::type_index type, ServiceBindingOptions option,
                   std::shared_ptr<void> service)
        : Type(type), Option(option), Service(std::move(service)) {}

    std::type_index Type;
    ServiceBindingOptions Option;
    // The implementation seen as `Type` (already adjusted for that base), sharing ownership.
    std::shared_ptr<void> Service;
};

}  // namespace Quorvel::Foundation::IoC
