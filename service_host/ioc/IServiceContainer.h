#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>

#include "service_host/ioc/ImplementationIdentity.h"
#include "service_host/ioc/ServiceList.h"

namespace Quorvel::Foundation::IoC {

class IServiceDescriptor;

// The registry through which service implementations make themselves known to the facades.
// Register through a descriptor (ServiceContainerExtension::CreateServiceDescriptor), then
// ask for one service or all services of an abstraction.
class IServiceContainer {
public:
    virtual ~IServiceContainer() = default;

    // Registers the descriptor's implementation under all of the descriptor's bindings.
    virtual void AddService(IServiceDescriptor& descriptor) = 0;
    // Removes the descriptor's bindings from its implementation's record.
    virtual void RemoveService(IServiceDescriptor& descriptor) = 0;
    // Removes the implementation and all of its bindings.
    template <class TImplementation>
    void RemoveService(const std::shared_ptr<TImplementation>& implementation) {
        RemoveImplementation(ImplementationIdentity(implementation.get()));
    }

    // The implementation most recently bound to the abstraction for the first time, or null.
    template <class TAbstraction>
    std::shared_ptr<TAbstraction> GetService() const {
        return std::static_pointer_cast<TAbstraction>(FindService(typeid(TAbstraction)));
    }
    // Every implementation of the abstraction in registration order; nothing when the
    // abstraction was never bound, an empty list when all its implementations were removed.
    template <class TAbstraction>
    std::optional<ServiceList<TAbstraction>> GetServices() const {
        ServiceSnapshot services = FindServices(typeid(TAbstraction));
        if (!services) return std::nullopt;
        return ServiceList<TAbstraction>(std::move(services));
    }

    // A stamp that moves whenever what GetService/GetServices would give may have changed, and
    // that no other container of the process ever shows. While it stays the same, a list taken
    // from GetServices is still the container's answer (ServiceListCache relies on it). Zero
    // when the container keeps no stamp: then every caller asks again.
    virtual std::uint64_t Revision() const { return 0; }

protected:
    virtual void RemoveImplementation(const void* implementation) = 0;
    // The last service of the abstraction's list, adjusted to the abstraction, or null.
    virtual std::shared_ptr<void> FindService(std::type_index abstraction) const = 0;
    // The abstraction's list, or null when it was never bound.
    virtual ServiceSnapshot FindServices(std::type_index abstraction) const = 0;
};

}  // namespace Quorvel::Foundation::IoC
