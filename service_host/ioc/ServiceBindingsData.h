#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "service_host/ioc/IServiceDescriptor.h"
#include "service_host/ioc/ServiceBinding.h"

namespace Quorvel::Foundation::IoC {

// The container's record of one implementation and the abstractions it is bound to. Holds the
// descriptors' binding objects themselves, not copies.
class ServiceBindingsData {
public:
    explicit ServiceBindingsData(const IServiceDescriptor& descriptor);

    const std::vector<std::shared_ptr<ServiceBinding>>& Bindings() const { return bindings; }
    std::type_index ImplementationType() const { return implementationType; }
    const std::shared_ptr<void>& Implementation() const { return implementation; }

    // Adds a binding for a new abstraction. For an abstraction already bound: an exclusive
    // newcomer or an exclusive incumbent throws; two defaults keep the incumbent.
    void AddBinding(const std::shared_ptr<ServiceBinding>& binding);
    void AddBindings(const std::vector<std::shared_ptr<ServiceBinding>>& collection);
    // Removes the binding of `binding.Type`, whatever its option.
    void RemoveBinding(const ServiceBinding& binding);
    void RemoveBindings(const std::vector<std::shared_ptr<ServiceBinding>>& collection);
    // The binding of `type`, or null.
    std::shared_ptr<ServiceBinding> TryGetBinding(std::type_index type) const;

private:
    std::vector<std::shared_ptr<ServiceBinding>> bindings;
    std::type_index implementationType;
    std::shared_ptr<void> implementation;
};

}  // namespace Quorvel::Foundation::IoC
