/*
 * The receiving end of event delivery: typed calls become an EventTypeInfo and an untyped pointer,
 * and implementations supply the type-erased forms.
 */
#pragma once

#include <cstdint>

#include "service_host/events/EventTypeInfo.h"

namespace Quorvel::Foundation::Events {

class IEventSubscriber {
public:
    virtual ~IEventSubscriber() = default;

    template <class TEvent>
    bool HandlesEvent() const {
        return HandlesEvent(EventTypeInfo::Of<TEvent>());
    }
    // The type passed on is the static TEvent, so a derived object handed in as its base arrives
    // as the base.
    template <class TEvent>
    void HandleEvent(const TEvent& eventData) {
        HandleEvent(EventTypeInfo::Of<TEvent>(), &eventData);
    }

    virtual bool HandlesEvent(const EventTypeInfo& type) const = 0;
    // `eventData` points at an object of `type.type`.
    virtual void HandleEvent(const EventTypeInfo& type, const void* eventData) = 0;

    virtual bool Equals(const IEventSubscriber& other) const = 0;
    virtual std::int32_t Hash() const = 0;
};

}  // namespace Quorvel::Foundation::Events
