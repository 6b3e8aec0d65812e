#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "service_host/ioc/IServiceContainer.h"
#include "service_host/ioc/ServiceBindingsData.h"

namespace Quorvel::Foundation::IoC {

// The host's service registry. Every operation holds the container's own (re-entrant) lock
// for its whole run; the lists it hands out are immutable snapshots, so callers walk them
// without the lock.
class ServiceContainer final : public IServiceContainer {
public:
    ServiceContainer();

    using IServiceContainer::RemoveService;

    void AddService(IServiceDescriptor& descriptor) override;
    void RemoveService(IServiceDescriptor& descriptor) override;

    std::uint64_t Revision() const override { return revision.load(std::memory_order_acquire); }

protected:
    void RemoveImplementation(const void* implementation) override;
    std::shared_ptr<void> FindService(std::type_index abstraction) const override;
    ServiceSnapshot FindServices(std::type_index abstraction) const override;

private:
    // The implementations bound to one abstraction, in the order they were first bound to it.
    struct AbstractionList {
        std::vector<std::shared_ptr<ServiceBindingsData>> records;
        // The same implementations adjusted to the abstraction; rebuilt on every change.
        ServiceSnapshot services = std::make_shared<const std::vector<std::shared_ptr<void>>>();

        void Append(const std::shared_ptr<ServiceBindingsData>& record,
                    const std::shared_ptr<void>& service);
        void Erase(const ServiceBindingsData* record);
    };

    // Few abstractions exist and lookups happen on every analytics event: a linear scan of
    // type_index compares beats hashing the type's name.
    AbstractionList* Find(std::type_index abstraction);
    const AbstractionList* Find(std::type_index abstraction) const;
    AbstractionList& FindOrAdd(std::type_index abstraction);
    // Gives the container a fresh stamp, after a change has been made (under the lock).
    void Touch();
    // Stamps the container when an operation ends, however it ends: a failed AddService may
    // already have merged bindings into a record.
    struct StampOnExit {
        ServiceContainer& container;
        ~StampOnExit() { container.Touch(); }
    };

    std::vector<std::pair<std::type_index, AbstractionList>> abstractions;
    std::unordered_map<const void*, std::shared_ptr<ServiceBindingsData>> implementations;
    mutable std::recursive_mutex lockTarget;
    std::atomic<std::uint64_t> revision;
};

}  // namespace Quorvel::Foundation::IoC
