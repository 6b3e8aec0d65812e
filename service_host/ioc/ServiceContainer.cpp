/*
 * Registers implementations and answers lookups of them by abstraction. One record per
 * implementation, keyed by its identity, holds its bindings; one list per abstraction pairs those
 * records with pointers already adjusted to it. Adding and removing update both under the lock and
 * leave a fresh revision, by which caches notice the change. Lookups read only the lists, whose
 * service vectors are replaced rather than edited, so a snapshot already handed out stays as it
 * was.
 */
#include "service_host/ioc/ServiceContainer.h"

#include <algorithm>

namespace Quorvel::Foundation::IoC {

namespace {

// Stamps come from one counter for the whole process, so a container built where an old one
// stood (a test's fresh host) never repeats a stamp a cache may still hold.
std::uint64_t NextRevision() {
    // Starting at 1 leaves 0 unissued, which ServiceListCache takes as no revision. Relaxed order
    // is enough, since only uniqueness matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

ServiceContainer::ServiceContainer() : revision(NextRevision()) {}

void ServiceContainer::Touch() {
    // Pairs with the acquire load in Revision(): a reader that sees the new stamp also sees the
    // writes made before it.
    revision.store(NextRevision(), std::memory_order_release);
}

// Keeps `records` and `services` parallel, so one index means the same implementation in both. A
// record already listed keeps its place and its service.
void ServiceContainer::AbstractionList::Append(const std::shared_ptr<ServiceBindingsData>& record,
                                               const std::shared_ptr<void>& service) {
    if (std::find(records.begin(), records.end(), record) != records.end()) return;
    records.push_back(record);
    auto next = std::make_shared<std::vector<std::shared_ptr<void>>>(*services);
    next->push_back(service);
    services = std::move(next);
}

void ServiceContainer::AbstractionList::Erase(const ServiceBindingsData* record) {
    auto it = std::find_if(
        records.begin(), records.end(),
        [&](const std::shared_ptr<ServiceBindingsData>& r) { return r.get() == record; });
    if (it == records.end()) return;
    const auto index = static_cast<std::size_t>(it - records.begin());
    records.erase(it);
    auto next = std::make_shared<std::vector<std::shared_ptr<void>>>(*services);
    next->erase(next->begin() + static_cast<std::ptrdiff_t>(index));
    services = std::move(next);
}

ServiceContainer::AbstractionList* ServiceContainer::Find(std::type_index abstraction) {
    for (auto& [type, list] : abstractions) {
        if (type == abstraction) return &list;
    }
    return nullptr;
}

const ServiceContainer::AbstractionList* ServiceContainer::Find(std::type_index abstraction) const {
    for (const auto& [type, list] : abstractions) {
        if (type == abstraction) return &list;
    }
    return nullptr;
}

// The reference holds only until another abstraction is added, as growth may move the elements.
ServiceContainer::AbstractionList& ServiceContainer::FindOrAdd(std::type_index abstraction) {
    if (AbstractionList* list = Find(abstraction)) return *list;
    return abstractions.emplace_back(abstraction, AbstractionList{}).second;
}

void ServiceContainer::AddService(IServiceDescriptor& descriptor) {
    std::lock_guard lock(lockTarget);
    // Declared after the lock, so it is destroyed first and the stamp is set while the lock is
    // still held.
    const StampOnExit stamp{*this};
    std::shared_ptr<ServiceBindingsData>& record =
        implementations[descriptor.ImplementationIdentity()];
    if (record) {
        // A conflict stops the merge here; bindings merged before it stay in the record and
        // the abstraction lists are left alone.
        record->AddBindings(descriptor.Bindings());
    } else {
        try {
            record = std::make_shared<ServiceBindingsData>(descriptor);
        } catch (...) {
            // operator[] has already put an empty pointer in the map; left there, a later removal
            // would dereference it.
            implementations.erase(descriptor.ImplementationIdentity());
            throw;
        }
    }
    for (const std::shared_ptr<ServiceBinding>& binding : descriptor.Bindings()) {
        FindOrAdd(binding->Type).Append(record, binding->Service);
    }
}

void ServiceContainer::RemoveService(IServiceDescriptor& descriptor) {
    std::lock_guard lock(lockTarget);
    const StampOnExit stamp{*this};
    auto found = implementations.find(descriptor.ImplementationIdentity());
    if (found == implementations.end()) return;
    const std::shared_ptr<ServiceBindingsData> record = found->second;
    for (const std::shared_ptr<ServiceBinding>& binding : descriptor.Bindings()) {
        record->RemoveBinding(*binding);
        if (AbstractionList* list = Find(binding->Type)) list->Erase(record.get());
    }
    // An implementation bound to two abstractions survives the removal of one and leaves the map
    // with the second.
    if (record->Bindings().empty()) implementations.erase(found);
}

void ServiceContainer::RemoveImplementation(const void* implementation) {
    std::lock_guard lock(lockTarget);
    const StampOnExit stamp{*this};
    auto found = implementations.find(implementation);
    if (found == implementations.end()) return;
    // The lists are cleaned before the map entry goes, because the loop reads the record through
    // `found`.
    for (const std::shared_ptr<ServiceBinding>& binding : found->second->Bindings()) {
        if (AbstractionList* list = Find(binding->Type)) list->Erase(found->second.get());
    }
    implementations.erase(found);
}

std::shared_ptr<void> ServiceContainer::FindService(std::type_index abstraction) const {
    std::lock_guard lock(lockTarget);
    const AbstractionList* list = Find(abstraction);
    if (!list || list->services->empty()) return nullptr;
    // The last one bound wins; once it is removed, the one bound before it answers again.
    return list->services->back();
}

ServiceSnapshot ServiceContainer::FindServices(std::type_index abstraction) const {
    std::lock_guard lock(lockTarget);
    const AbstractionList* list = Find(abstraction);
    // Null means never bound. An abstraction whose services were all removed keeps its entry and
    // gives an empty list.
    if (!list) return nullptr;
    return list->services;
}

}  // namespace Quorvel::Foundation::IoC
