/*
 * Composes a filter and a callback into an EventSubscriber and passes it to the bus. The exact and
 * assignable helpers choose the filter, the callback overloads wrap the listener in an
 * ActionEventHandler, and the handler overloads build the subscriber. Unsubscribing builds a
 * second, equal subscriber along the same path, so both directions must compose it alike.
 */
#pragma once

#include <memory>

#include "service_host/events/ActionEventHandler.h"
#include "service_host/events/AssignableEventFilter.h"
#include "service_host/events/EventAction.h"
#include "service_host/events/EventSubscriber.h"
#include "service_host/events/ExactEventFilter.h"
#include "service_host/events/IEventBus.h"

namespace Quorvel::Foundation::Events {

// Subscriptions by filter kind and callback. Subscribers compare by value, so unsubscribing
// with the same filter kind, event type and callback removes the earlier subscription:
//     EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus,
//         EventAction<IAnalyticsEvent>::Bind(this, &AmplitudeService::OnAnalyticsEvent));
struct EventBusExtension {
    static void Subscribe(IEventBus& eventBus, std::shared_ptr<IEventFilter> filter,
                          std::shared_ptr<IEventHandler> handler) {
        eventBus.Subscribe(
            std::make_shared<EventSubscriber>(std::move(filter), std::move(handler)));
    }
    static void Unsubscribe(IEventBus& eventBus, std::shared_ptr<IEventFilter> filter,
                            std::shared_ptr<IEventHandler> handler) {
        // This temporary serves only as a pattern for comparison, so the caller need not keep the
        // object made when subscribing.
        eventBus.Unsubscribe(EventSubscriber(std::move(filter), std::move(handler)));
    }

    template <class TEvent>
    static void Subscribe(IEventBus& eventBus, std::shared_ptr<IEventFilter> filter,
                          EventAction<TEvent> listener) {
        // TEvent cannot be deduced from a handler pointer, so this call picks the non-template
        // overload above and does not recurse.
        Subscribe(eventBus, std::move(filter),
                  std::make_shared<ActionEventHandler<TEvent>>(std::move(listener)));
    }
    template <class TEvent>
    static void Unsubscribe(IEventBus& eventBus, std::shared_ptr<IEventFilter> filter,
                            EventAction<TEvent> listener) {
        Unsubscribe(eventBus, std::move(filter),
                    std::make_shared<ActionEventHandler<TEvent>>(std::move(listener)));
    }

    // For a listener made from a lambda, keep the EventAction and pass a copy when unsubscribing,
    // since a new one gets its own identity and matches nothing. One made by Bind holds a plain
    // pointer, so the object must outlive the subscription.
    template <class TEvent>
    static void SubscribeExact(IEventBus& eventBus, EventAction<TEvent> listener) {
        Subscribe<TEvent>(eventBus, std::make_shared<ExactEventFilter<TEvent>>(),
                          std::move(listener));
    }
    template <class TEvent>
    static void SubscribeAssignable(IEventBus& eventBus, EventAction<TEvent> listener) {
        Subscribe<TEvent>(eventBus, std::make_shared<AssignableEventFilter<TEvent>>(),
                          std::move(listener));
    }
    template <class TEvent>
    static void UnsubscribeExact(IEventBus& eventBus, EventAction<TEvent> listener) {
        // The filter kind takes part in the comparison: a listener added with SubscribeAssignable
        // stays subscribed after this call, because AssignableEventFilter equals only its own
        // type.
        Unsubscribe<TEvent>(eventBus, std::make_shared<ExactEventFilter<TEvent>>(),
                            std::move(listener));
    }
    template <class TEvent>
    static void UnsubscribeAssignable(IEventBus& eventBus, EventAction<TEvent> listener) {
        Unsubscribe<TEvent>(eventBus, std::make_shared<AssignableEventFilter<TEvent>>(),
                            std::move(listener));
    }
};

}  // namespace Quorvel::Foundation::Events
