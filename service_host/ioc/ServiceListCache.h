#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "service_host/ioc/IServiceContainer.h"
#include "service_host/ioc/ServiceList.h"

namespace Quorvel::Foundation::IoC {

// The answer of GetServices<TAbstraction>(), kept until the container's revision moves, so a
// caller that asks on every analytics event pays neither the container's lock nor a copy of
// its list. Not shared between threads: keep one per thread (thread_local).
//
//     thread_local ServiceListCache<IAnalyticsService> cache;
//     auto services = cache.Acquire(container);
//     if (services) for (IAnalyticsService& service : services) ...
//
// A lease walks the list as it was when the lease began, to the end, even when a service
// called in the loop changes the container and asks the same cache again: the old list is
// retired, not dropped, until the outermost lease ends.
template <class TAbstraction>
class ServiceListCache {
public:
    using const_iterator = typename ServiceList<TAbstraction>::const_iterator;

    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            if (--cache.leases == 0) cache.retired.clear();
        }

        // False when the abstraction was never bound (GetServices gave nothing).
        explicit operator bool() const { return bound; }
        const_iterator begin() const { return first; }
        const_iterator end() const { return last; }

    private:
        friend class ServiceListCache;
        explicit Lease(ServiceListCache& cache) : cache(cache), bound(cache.services.has_value()) {
            if (bound) {
                first = cache.services->begin();
                last = cache.services->end();
            }
            ++cache.leases;
        }

        ServiceListCache& cache;
        bool bound;
        const_iterator first;
        const_iterator last;
    };

    // The container's services of TAbstraction, asking the container only when its revision
    // is not the one the kept list was taken at (or when it keeps no revision).
    Lease Acquire(const IServiceContainer& container) {
        const std::uint64_t now = container.Revision();
        if (now == 0 || now != revision || &container != source) Refresh(container, now);
        return Lease(*this);
    }

private:
    void Refresh(const IServiceContainer& container, std::uint64_t now) {
        // Read the revision before the list: a change in between only makes the next call
        // ask again, never keeps a list older than its stamp.
        std::optional<ServiceList<TAbstraction>> fresh = container.GetServices<TAbstraction>();
        // A lease still walking the old list keeps it alive through `retired`.
        if (leases > 0 && services) retired.push_back(std::move(*services));
        services = std::move(fresh);
        revision = now;
        source = &container;
    }

    std::optional<ServiceList<TAbstraction>> services;
    std::uint64_t revision = 0;
    const IServiceContainer* source = nullptr;
    int leases = 0;
    std::vector<ServiceList<TAbstraction>> retired;
};

}  // namespace Quorvel::Foundation::IoC
