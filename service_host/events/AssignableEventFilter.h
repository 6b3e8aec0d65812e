#pragma once

#include <typeindex>

#include "service_host/events/IEventFilter.h"

namespace Quorvel::Foundation::Events {

// Accepts TEvent and every type assignable to it (derived types, implementations), found from
// the types themselves: nothing has to be declared for a new event type.
template <class TEvent>
class AssignableEventFilter final : public IEventFilter {
public:
    using IEventFilter::HandlesEvent;
    bool HandlesEvent(const EventTypeInfo& type) const override {
        return type.IsAssignableTo<TEvent>();
    }
    bool Equals(const IEventFilter& other) const override {
        return dynamic_cast<const AssignableEventFilter*>(&other) != nullptr;
    }
    std::int32_t Hash() const override {
        return static_cast<std::int32_t>(std::type_index(typeid(TEvent)).hash_code());
    }
};

}  // namespace Quorvel::Foundation::Events
