#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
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

    // Binds the implementation to TAbstraction, which the object must derive from (publicly
    // and unambiguously): an object handed in through one of its bases binds to any other base
    // it really has. Rebinding an abstraction overwrites its option, unless the existing
    // binding is exclusive. Returns the descriptor, so calls chain.
    template <class TAbstraction>
    IServiceDescriptor& BindTo(ServiceBindingOptions option = ServiceBindingOptions::Default) {
        return BindTo(typeid(TAbstraction), option, &AdjustTo<TAbstraction>);
    }

    // Hands the descriptor to its container (AddService / RemoveService).
    virtual void Add() = 0;
    virtual void Remove() = 0;

protected:
    // The implementation as the descriptor holds it: the object's address as its static type,
    // a function that throws it as a pointer to that type, and that type when it is
    // polymorphic (null otherwise).
    struct ImplementationView {
        void* object;
        void (*throwImplementation)(void*);
        const std::type_info* polymorphicType;
    };

    // Turns the implementation into TAbstraction, or null when the object is not one. First
    // as its static type: catching the thrown pointer as TAbstraction* is the one conversion
    // C++ offers that needs only the base type and still adjusts the address under multiple
    // inheritance. Then, for a polymorphic object, by its dynamic type (a cross-cast).
    using Adjust = void* (*)(const ImplementationView& implementation);

    template <class TAbstraction>
    static void* AdjustTo(const ImplementationView& implementation) {
        try {
            implementation.throwImplementation(implementation.object);
        } catch (TAbstraction* adjusted) {
            return static_cast<void*>(adjusted);
        } catch (...) {
        }
        if constexpr (std::is_polymorphic_v<TAbstraction>) {
            if (implementation.polymorphicType != nullptr) {
                return DynamicCast(implementation.object, *implementation.polymorphicType,
                                   typeid(TAbstraction));
            }
        }
        return nullptr;
    }

    // dynamic_cast with both types known only at run time: `object` is a `from`, both are
    // polymorphic class types.
    static void* DynamicCast(void* object, const std::type_info& from, const std::type_info& to);

    virtual IServiceDescriptor& BindTo(std::type_index abstraction, ServiceBindingOptions option,
                                       Adjust adjust) = 0;
};

}  // namespace Quorvel::Foundation::IoC
