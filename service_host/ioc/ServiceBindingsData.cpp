/*
 * Keeps one implementation's bindings in the order they were added, with one entry per abstraction
 * type. Both the constructor and bulk additions go through AddBinding, which appends new types and
 * settles conflicts by option, while removal goes by type alone.
 */
#include "service_host/ioc/ServiceBindingsData.h"

#include <algorithm>

#include "service_host/InvalidOperationException.h"

namespace Quorvel::Foundation::IoC {

ServiceBindingsData::ServiceBindingsData(const IServiceDescriptor& descriptor)
    : implementationType(descriptor.ImplementationType()),
      implementation(descriptor.Implementation()) {
    AddBindings(descriptor.Bindings());
}

void ServiceBindingsData::AddBinding(const std::shared_ptr<ServiceBinding>& binding) {
    const std::shared_ptr<ServiceBinding> existing = TryGetBinding(binding->Type);
    if (!existing) {
        bindings.push_back(binding);
        return;
    }
    // Tested only when the type is already bound, so the first exclusive binding of a type is
    // simply added. Adding that same binding object again throws.
    if (binding->Option == ServiceBindingOptions::Exclusive) {
        throw InvalidOperationException(
            "Trying to override existing binding with exlusive binding");
    }
    if (existing->Option == ServiceBindingOptions::Exclusive) {
        throw InvalidOperationException("Trying to override exlusive binding");
    }
}

// Stops at the first conflict: given A, B and C where B throws, A stays added and C is not
// reached.
void ServiceBindingsData::AddBindings(
    const std::vector<std::shared_ptr<ServiceBinding>>& collection) {
    for (const std::shared_ptr<ServiceBinding>& binding : collection) AddBinding(binding);
}

// Compares types rather than pointers, so a different binding object of the same type also removes
// the entry; without a match nothing changes.
void ServiceBindingsData::RemoveBinding(const ServiceBinding& binding) {
    std::erase_if(bindings, [&](const std::shared_ptr<ServiceBinding>& mine) {
        return mine->Type == binding.Type;
    });
}

void ServiceBindingsData::RemoveBindings(
    const std::vector<std::shared_ptr<ServiceBinding>>& collection) {
    for (const std::shared_ptr<ServiceBinding>& binding : collection) RemoveBinding(*binding);
}

std::shared_ptr<ServiceBinding> ServiceBindingsData::TryGetBinding(std::type_index type) const {
    auto it =
        std::find_if(bindings.begin(), bindings.end(),
                     [&](const std::shared_ptr<ServiceBinding>& b) { return b->Type == type; });
    return it == bindings.end() ? nullptr : *it;
}

}  // namespace Quorvel::Foundation::IoC
