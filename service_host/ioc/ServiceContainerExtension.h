/*
 * Starts a registration by tying an implementation to a container in a descriptor returned by
 * value; the container is not changed until Add().
 */
#pragma once

#include <memory>

#include "service_host/ioc/ServiceDescriptor.h"

namespace Quorvel::Foundation::IoC {

// How services are registered:
//     ServiceContainerExtension::CreateServiceDescriptor(container, service)
//         .BindTo<IAnalyticsService>()
//         .BindTo<AmplitudeService>()
//         .Add();
struct ServiceContainerExtension {
    // TImplementation is the pointer's static type: a shared_ptr to a base class registers that
    // base as the implementation type.
    template <class TImplementation>
    static ServiceDescriptor CreateServiceDescriptor(
        IServiceContainer& container, std::shared_ptr<TImplementation> implementation) {
        ServiceDescriptor descriptor(container);
        descriptor.SetImplementation<TImplementation>(std::move(implementation));
        return descriptor;
    }
};

}  // namespace Quorvel::Foundation::IoC
