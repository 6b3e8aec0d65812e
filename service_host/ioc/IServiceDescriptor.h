#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "service_host/ioc/ServiceBinding.h"
#include "service_host/ioc/ServiceBindingOptions.h"

namespace Quorvel::Foundation::IoC {

// What the container is given: one implementation and the abstractions it is bound to.
class IServiceDescriptor {
public:
    virtual ~IServiceDescriptor() = default;

    // The static type under which the implementation was given.
    virtual std::type_index ImplementationType() const = 0;
    // The implementation object, and its identity (the address of the whole object).
    virtual const std::shared_ptr<void>& Implementation() const = 0;
    virtual const void* ImplementationIdentity() const = 0;
    // The bindings in the order they were first made.
    virtual const std::vector<std::shared_ptr<ServiceBinding>>& Bindings() const = 0;

    // Binds the implementation to TAbstraction, which it must derive from (publicly and
    // unambiguously). Rebinding an abstraction overwrites its option, unless the existing
    // binding is exclusive. Returns the descriptor, so calls chain.
    template <class TAbstraction>
    IServiceDescriptor& BindTo(ServiceBindingOptions option = ServiceBindingOptions::Default) {
        return BindTo(typeid(TAbstraction), option, &AdjustTo<TAbstraction>);
    }

    // Hands the descriptor to its container (AddService / RemoveService).
    virtual void Add() = 0;
    virtual void Remove() = 0;

protected:
    // Turns the implementation into one of its bases. `throwImplementation` throws the
    // implementation as a pointer to its own type; catching it as TAbstraction* is the one
    // conversion C++ offers that needs only the base type and still adjusts the address under
    // multiple inheritance. Null when the implementation is not a TAbstraction.
    using Adjust = void* (*)(void (*throwImplementation)(void*), void* implementation);

    template <class TAbstraction>
    static void* AdjustTo(void (*throwImplementation)(void*), void* implementation) {
        try {
            throwImplementation(implementation);
        } catch (TAbstraction* adjusted) {
            return static_cast<void*>(adjusted);
        } catch (...) {
        }
        return nullptr;
    }

    virtual IServiceDescriptor& BindTo(std::type_index abstraction, ServiceBindingOptions option,
                                       Adjust adjust) = 0;
};

}  // namespace Quorvel::Foundation::IoC
