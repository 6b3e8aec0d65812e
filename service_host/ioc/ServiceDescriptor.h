/*
 * Collects one implementation and its bindings, then hands itself to the container.
 * SetImplementation records what is known of the type while it is still a template parameter,
 * because afterwards the object is held as void*. BindTo uses those facts to find each
 * abstraction's address, so the implementation must be set before the first binding. Add and
 * Remove pass the same bindings to the container.
 */
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "service_host/ioc/IServiceContainer.h"
#include "service_host/ioc/IServiceDescriptor.h"
#include "service_host/ioc/ImplementationIdentity.h"

namespace Quorvel::Foundation::IoC {

// A registration in the making: set the implementation, bind abstractions, then Add().
class ServiceDescriptor final : public IServiceDescriptor {
public:
    explicit ServiceDescriptor(IServiceContainer& container) : container(&container) {}

    template <class TImplementation>
    ServiceDescriptor& SetImplementation(std::shared_ptr<TImplementation> implementation) {
        implementationType = typeid(TImplementation);
        // Qualified because the member function of the same name would otherwise hide the free
        // one.
        identity = IoC::ImplementationIdentity(implementation.get());
        raw = const_cast<void*>(static_cast<const void*>(implementation.get()));
        // Thrown as a TImplementation*, the object can be caught by a handler for a pointer to an
        // accessible, unambiguous base, and the language adjusts the address on the way.
        throwImplementation = [](void* object) { throw static_cast<TImplementation*>(object); };
        if constexpr (std::is_polymorphic_v<TImplementation>) {
            polymorphicType = &typeid(TImplementation);
        } else {
            // dynamic_cast cannot start from a type without virtual functions, so null marks one;
            // it also clears what an earlier call may have set.
            polymorphicType = nullptr;
        }
        // Moved last, since the lines above still read the pointer.
        this->implementation = std::move(implementation);
        return *this;
    }

    using IServiceDescriptor::BindTo;

    std::type_index ImplementationType() const override { return implementationType; }
    const std::shared_ptr<void>& Implementation() const override { return implementation; }
    const void* ImplementationIdentity() const override { return identity; }
    const std::vector<std::shared_ptr<ServiceBinding>>& Bindings() const override {
        return bindings;
    }

    void Add() override { container->AddService(*this); }
    void Remove() override { container->RemoveService(*this); }

protected:
    IServiceDescriptor& BindTo(std::type_index abstraction, ServiceBindingOptions option,
                               Adjust adjust) override;

private:
    // Not owned: the container must still exist when Add() or Remove() is called.
    IServiceContainer* container;
    std::vector<std::shared_ptr<ServiceBinding>> bindings;
    std::type_index implementationType = typeid(void);
    std::shared_ptr<void> implementation;
    const void* identity = nullptr;
    void* raw = nullptr;
    void (*throwImplementation)(void*) = nullptr;
    const std::type_info* polymorphicType = nullptr;
};

}  // namespace Quorvel::Foundation::IoC
