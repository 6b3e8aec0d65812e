#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "service_host/events/IEventBus.h"

namespace Quorvel::Foundation::Events {

// Subscribing, unsubscribing and the copy step of publishing lock the subscriber list and do
// nothing else under the lock; delivery walks the copy, so a handler may subscribe or
// unsubscribe while an event is delivered (the change applies from the next publish).
class EventBus final : public IEventBus {
public:
    EventBus() = default;

    using IEventBus::Publish;
    using IEventBus::PublishAsync;

    void Subscribe(std::shared_ptr<IEventSubscriber> subscriber) override;
    void Unsubscribe(const IEventSubscriber& subscriber) override;
    void Publish(const EventTypeInfo& type, const void* eventData) override;
    Engine::Task<> PublishAsync(const EventTypeInfo& type,
                                std::shared_ptr<const void> eventData) override;

private:
    std::vector<std::shared_ptr<IEventSubscriber>> Snapshot() const;

    std::vector<std::shared_ptr<IEventSubscriber>> subscribers;
    mutable std::mutex subscribersLock;
};

}  // namespace Quorvel::Foundation::Events
