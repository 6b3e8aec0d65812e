#pragma once

#include "service_host/events/EventTypeInfo.h"
#include "service_host/events/IEventHandler.h"

namespace Quorvel::Foundation::Events {

// One handler for events of any type; it receives the event with its published type.
class ISimpleEventHandler : public virtual IEventHandler {
public:
    template <class TEvent>
    void HandleEvent(const TEvent& eventData) {
        HandleEvent(EventTypeInfo::Of<TEvent>(), &eventData);
    }

    // `eventData` points at an object of `type.type`.
    virtual void HandleEvent(const EventTypeInfo& type, const void* eventData) = 0;
};

}  // namespace Quorvel::Foundation::Events
