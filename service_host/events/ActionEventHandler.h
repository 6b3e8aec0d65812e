#pragma once

#include <utility>

#include "service_host/events/EventAction.h"
#include "service_host/events/IGenericEventHandler.h"

namespace Quorvel::Foundation::Events {

// Hands each event to a callback (when one is set). Equal to another ActionEventHandler of the
// same TEvent whose callback is equal.
template <class TEvent>
class ActionEventHandler final : public IGenericEventHandler<TEvent> {
public:
    explicit ActionEventHandler(EventAction<TEvent> action) : action(std::move(action)) {}

    void HandleEvent(const TEvent& eventData) override {
        if (action) action(eventData);
    }

    bool Equals(const IEventHandler& other) const override {
        auto* same = dynamic_cast<const ActionEventHandler*>(&other);
        return same && same->action == action;
    }
    std::int32_t Hash() const override { return action.Hash(); }

private:
    EventAction<TEvent> action;
};

}  // namespace Quorvel::Foundation::Events
