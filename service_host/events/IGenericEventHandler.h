#pragma once

#include "service_host/events/EventTypeInfo.h"
#include "service_host/events/IEventHandler.h"

namespace Quorvel::Foundation::Events {

// A handler of one event type. It also takes every event type assignable to TEvent: a handler
// of a base handles the derived types.
template <class TEvent>
class IGenericEventHandler : public virtual IEventHandler {
public:
    virtual void HandleEvent(const TEvent& eventData) = 0;

protected:
    IGenericEventHandler() { AddDelivery({typeid(TEvent), &Deliver}); }
    // A copy takes the deliveries with the virtual base's copy; none is added twice.
    IGenericEventHandler(const IGenericEventHandler&) = default;
    IGenericEventHandler& operator=(const IGenericEventHandler&) = default;

private:
    static bool Deliver(IEventHandler& handler, const EventTypeInfo& type, const void* event) {
        const TEvent* converted = type.As<TEvent>(event);
        if (converted == nullptr) return false;
        dynamic_cast<IGenericEventHandler&>(handler).HandleEvent(*converted);
        return true;
    }
};

}  // namespace Quorvel::Foundation::Events
