#pragma once

#include <cstdint>
#include <functional>
#include <typeindex>
#include <vector>

namespace Quorvel::Foundation::Events {

class EventTypeInfo;

// What a subscriber hands events to: an IGenericEventHandler<T> or an ISimpleEventHandler.
// Handlers compare by value so that a freshly built one can unsubscribe an earlier one; the
// default is identity.
class IEventHandler {
public:
    // One event type a handler takes (with every type assignable to it), and the delivery of
    // an event published as `type` that is one.
    struct Delivery {
        std::type_index eventType;
        bool (*deliver)(IEventHandler& handler, const EventTypeInfo& type, const void* event);
    };

    virtual ~IEventHandler() = default;

    virtual bool Equals(const IEventHandler& other) const { return this == &other; }
    virtual std::int32_t Hash() const {
        return static_cast<std::int32_t>(std::hash<const void*>{}(this));
    }

    // Filled in by each IGenericEventHandler<T> base, in the order of the bases.
    const std::vector<Delivery>& Deliveries() const { return deliveries; }

protected:
    void AddDelivery(Delivery delivery) { deliveries.push_back(delivery); }

private:
    std::vector<Delivery> deliveries;
};

}  // namespace Quorvel::Foundation::Events
