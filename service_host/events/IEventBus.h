#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Task.h"
#include "service_host/events/EventTypeInfo.h"
#include "service_host/events/IEventSubscriber.h"

namespace Quorvel::Foundation::Events {

// The host's in-process publish/subscribe channel. Delivery depends on the event type named
// at the publishing call (Publish<IAnalyticsEvent>(e)), not on the object's own type.
class IEventBus {
public:
    virtual ~IEventBus() = default;

    // Appends a subscriber; the same subscriber may be listed more than once.
    virtual void Subscribe(std::shared_ptr<IEventSubscriber> subscriber) = 0;
    // Removes the first listed subscriber equal to `subscriber`; nothing when none is.
    virtual void Unsubscribe(const IEventSubscriber& subscriber) = 0;

    // Delivers to each subscriber that wants TEvent, in order, on this thread. A handler's
    // error propagates and the later subscribers are not called.
    template <class TEvent>
    void Publish(const TEvent& eventData) {
        Publish(EventTypeInfo::Of<TEvent>(), &eventData);
    }

    // Delivers to each subscriber that wants TEvent on worker threads. The task completes, on
    // the calling thread's frame loop, when every handler has run; it fails after all have
    // finished when any failed. Handlers must tolerate running off the main thread. Without a
    // current scheduler on the calling thread the call waits for the handlers instead.
    template <class TEvent>
    Engine::Task<> PublishAsync(std::shared_ptr<const TEvent> eventData) {
        const TEvent* event = eventData.get();
        return PublishAsync(EventTypeInfo::Of<TEvent>(),
                            std::shared_ptr<const void>(std::move(eventData), event));
    }
    // The same with a copy of the event, which the handlers share.
    template <class TEvent>
    requires std::is_copy_constructible_v<TEvent> Engine::Task<> PublishAsync(
        const TEvent& eventData) {
        return PublishAsync<TEvent>(std::make_shared<const TEvent>(eventData));
    }

    // The type-erased forms; `eventData` points at an object of `type.type`.
    virtual void Publish(const EventTypeInfo& type, const void* eventData) = 0;
    virtual Engine::Task<> PublishAsync(const EventTypeInfo& type,
                                        std::shared_ptr<const void> eventData) = 0;
};

}  // namespace Quorvel::Foundation::Events
