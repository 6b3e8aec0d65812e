#pragma once

#include <cstdint>

#include "service_host/events/EventTypeInfo.h"

namespace Quorvel::Foundation::Events {

// Decides from an event's published type whether a subscriber wants it.
class IEventFilter {
public:
    virtual ~IEventFilter() = default;

    template <class TCheck>
    bool HandlesEvent() const {
        return HandlesEvent(EventTypeInfo::Of<TCheck>());
    }
    virtual bool HandlesEvent(const EventTypeInfo& type) const = 0;

    virtual bool Equals(const IEventFilter& other) const = 0;
    virtual std::int32_t Hash() const = 0;
};

}  // namespace Quorvel::Foundation::Events
