#pragma once

#include "service_host/events/IEventHandler.h"

namespace Quorvel::Foundation::Events {

// A handler of one event type. It also takes every event type assignable to TEvent: a handler
// of a base handles the derived types.
template <class TEvent>
class IGenericEventHandler : public virtual IEventHandler {
public:
    virtual void HandleEvent(const TEvent& eventData) = 0;
};

}  // namespace Quorvel::Foundation::Events
