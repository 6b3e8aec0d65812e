#pragma once

#include <memory>

#include "service_host/events/IEventFilter.h"
#include "service_host/events/IEventHandler.h"
#include "service_host/events/IEventSubscriber.h"

namespace Quorvel::Foundation::Events {

// A filter paired with a handler. Two subscribers are equal when their filters and their
// handlers are equal.
class EventSubscriber final : public IEventSubscriber {
public:
    EventSubscriber(std::shared_ptr<IEventFilter> filter, std::shared_ptr<IEventHandler> handler);

    using IEventSubscriber::HandleEvent;
    using IEventSubscriber::HandlesEvent;
    bool HandlesEvent(const EventTypeInfo& type) const override;
    // Throws InvalidOperationException when the handler cannot take events of `type`.
    void HandleEvent(const EventTypeInfo& type, const void* eventData) override;

    bool Equals(const IEventSubscriber& other) const override;
    std::int32_t Hash() const override;

private:
    std::shared_ptr<IEventFilter> filter;
    std::shared_ptr<IEventHandler> handler;
};

}  // namespace Quorvel::Foundation::Events
