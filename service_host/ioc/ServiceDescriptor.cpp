#include "service_host/ioc/ServiceDescriptor.h"

#include <fmt/format.h>

#include "engine/core/compat/CxxAbi.h"
#include "service_host/ArgumentException.h"
#include "service_host/InvalidOperationException.h"
#include "service_host/utils/TypeName.h"

namespace Quorvel::Foundation::IoC {

void* IServiceDescriptor::DynamicCast(void* object, const std::type_info& from,
                                      const std::type_info& to) {
    return Engine::Compat::AbiDynamicCast(object, from, to);
}

IServiceDescriptor& ServiceDescriptor::BindTo(std::type_index abstraction,
                                              ServiceBindingOptions option, Adjust adjust) {
    for (const std::shared_ptr<ServiceBinding>& binding : bindings) {
        if (binding->Type != abstraction) continue;
        if (binding->Option == ServiceBindingOptions::Exclusive) {
            throw InvalidOperationException("Trying to override exlusive binding");
        }
        // Binding the same abstraction twice adds no second entry: a non-exclusive binding takes
        // the new option and keeps its service pointer.
        binding->Option = option;
        return *this;
    }
    if (!implementation) {
        throw InvalidOperationException(
            "Cannot bind a service descriptor without an implementation; call "
            "SetImplementation first");
    }
    void* adjusted = adjust({raw, throwImplementation, polymorphicType});
    if (!adjusted) {
        throw ArgumentException(
            fmt::format("'{}' cannot be bound to '{}': it does not derive from it",
                        Utils::TypeName(implementationType), Utils::TypeName(abstraction)));
    }
    // The aliasing constructor shares ownership with `implementation` but points at the adjusted
    // address, so a binding keeps the whole object alive even when the base lies at an offset
    // inside it.
    bindings.push_back(std::make_shared<ServiceBinding>(
        abstraction, option, std::shared_ptr<void>(implementation, adjusted)));
    return *this;
}

}  // namespace Quorvel::Foundation::IoC
