/*
 * Pairs a filter with a handler and routes a type-erased event to one matching delivery of that
 * handler. HandlesEvent consults only the filter and HandleEvent only the handler, so a caller has
 * to ask the first before using the second. Equals and Hash delegate to both parts, so a freshly
 * built subscriber can match an earlier one.
 */
#include "service_host/events/EventSubscriber.h"

#include <fmt/format.h>

#include "service_host/InvalidOperationException.h"
#include "service_host/events/ISimpleEventHandler.h"

namespace Quorvel::Foundation::Events {

EventSubscriber::EventSubscriber(std::shared_ptr<IEventFilter> filter,
                                 std::shared_ptr<IEventHandler> handler)
    : filter(std::move(filter)), handler(std::move(handler)) {}

bool EventSubscriber::HandlesEvent(const EventTypeInfo& type) const {
    return filter && filter->HandlesEvent(type);
}

void EventSubscriber::HandleEvent(const EventTypeInfo& type, const void* eventData) {
    if (handler) {
        // IEventHandler is a virtual base here, so only dynamic_cast can get from it to
        // ISimpleEventHandler.
        if (auto* simple = dynamic_cast<ISimpleEventHandler*>(handler.get())) {
            simple->HandleEvent(type, eventData);
            return;
        }
        // A handler of the published type itself first, then one of any of its bases.
        const std::vector<IEventHandler::Delivery>& deliveries = handler->Deliveries();
        for (const IEventHandler::Delivery& delivery : deliveries) {
            if (delivery.eventType == type.type && delivery.deliver(*handler, type, eventData)) {
                return;
            }
        }
        // A delivery returns false without calling the handler when the event does not convert to
        // its type. If several bases match, the one listed first wins and the others are not
        // called.
        for (const IEventHandler::Delivery& delivery : deliveries) {
            if (delivery.eventType != type.type && delivery.deliver(*handler, type, eventData)) {
                return;
            }
        }
    }
    throw InvalidOperationException(
        fmt::format("Unsupported event handler for event of type '{}'", type.fullName));
}

bool EventSubscriber::Equals(const IEventSubscriber& other) const {
    auto* same = dynamic_cast<const EventSubscriber*>(&other);
    if (!same) return false;
    // Two null filters count as equal; a null and a non-null one do not.
    const bool filtersEqual =
        filter == same->filter || (filter && same->filter && filter->Equals(*same->filter));
    const bool handlersEqual =
        handler == same->handler || (handler && same->handler && handler->Equals(*same->handler));
    return filtersEqual && handlersEqual;
}

std::int32_t EventSubscriber::Hash() const {
    // (17 * 31 + filter) * 31 + handler, wrapping in 32 bits.
    const auto filterHash = static_cast<std::uint32_t>(filter ? filter->Hash() : 0);
    const auto handlerHash = static_cast<std::uint32_t>(handler ? handler->Hash() : 0);
    // Unsigned arithmetic keeps the overflow defined. With both parts null the result is 527 * 31
    // = 16337.
    const std::uint32_t hash = (17u * 31u + filterHash) * 31u + handlerHash;
    return static_cast<std::int32_t>(hash);
}

}  // namespace Quorvel::Foundation::Events
