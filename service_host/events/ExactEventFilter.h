/*
 * Matches an event by the exact type it was published as, so one published under a base or derived
 * type of TEvent is refused.
 */
#pragma once

#include <typeindex>

#include "service_host/events/IEventFilter.h"

namespace Quorvel::Foundation::Events {

// Accepts exactly TEvent.
template <class TEvent>
class ExactEventFilter final : public IEventFilter {
public:
    using IEventFilter::HandlesEvent;
    bool HandlesEvent(const EventTypeInfo& type) const override {
        return type.type == std::type_index(typeid(TEvent));
    }
    bool Equals(const IEventFilter& other) const override {
        return dynamic_cast<const ExactEventFilter*>(&other) != nullptr;
    }
    // Filters that compare equal hash alike, since both results depend on TEvent alone.
    std::int32_t Hash() const override {
        return static_cast<std::int32_t>(std::type_index(typeid(TEvent)).hash_code());
    }
};

}  // namespace Quorvel::Foundation::Events
