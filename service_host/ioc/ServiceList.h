#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Quorvel::Foundation::IoC {

// The services of one abstraction at the moment they were asked for, each already adjusted
// to the abstraction. Shared and immutable: building one costs no allocation, and services
// registered while a caller walks it do not disturb the walk.
using ServiceSnapshot = std::shared_ptr<const std::vector<std::shared_ptr<void>>>;

template <class TAbstraction>
class ServiceList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TAbstraction;
        using difference_type = std::ptrdiff_t;
        using pointer = TAbstraction*;
        using reference = TAbstraction&;

        const_iterator() = default;
        explicit const_iterator(std::vector<std::shared_ptr<void>>::const_iterator it) : _it(it) {}
        reference operator*() const { return *static_cast<TAbstraction*>(_it->get()); }
        pointer operator->() const { return static_cast<TAbstraction*>(_it->get()); }
        const_iterator& operator++() {
            ++_it;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++_it;
            return old;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        std::vector<std::shared_ptr<void>>::const_iterator _it;
    };

    explicit ServiceList(ServiceSnapshot services) : _services(std::move(services)) {}

    std::size_t size() const { return _services->size(); }
    bool empty() const { return _services->empty(); }
    TAbstraction& operator[](std::size_t index) const {
        return *static_cast<TAbstraction*>((*_services)[index].get());
    }
    // The service at `index`, sharing ownership with the container.
    std::shared_ptr<TAbstraction> At(std::size_t index) const {
        return std::static_pointer_cast<TAbstraction>((*_services)[index]);
    }
    const_iterator begin() const { return const_iterator(_services->begin()); }
    const_iterator end() const { return const_iterator(_services->end()); }

private:
    ServiceSnapshot _services;
};

}  // namespace Quorvel::Foundation::IoC
