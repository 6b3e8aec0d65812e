/*
 * Delivers a published event to the subscribers that accept it, either one after another on the
 * calling thread or with one std::async task for each. The asynchronous path gathers the tasks'
 * futures. If the calling thread has a current scheduler, a coroutine polls them once per frame;
 * otherwise the caller blocks until they finish.
 */
#include "service_host/events/EventBus.h"

#include <chrono>
#include <exception>
#include <future>

#include "engine/core/Scheduler.h"

namespace Quorvel::Foundation::Events {

namespace {

bool AllFinished(const std::vector<std::future<void>>& running) {
    for (const std::future<void>& f : running) {
        // The zero timeout makes this a poll that never blocks the frame. It relies on
        // std::launch::async, because a deferred future would never report ready.
        if (f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    }
    return true;
}

// Rethrows the first handler error (in subscription order) once every handler has finished.
void Collect(std::vector<std::future<void>>& running) {
    std::exception_ptr firstError;
    for (std::future<void>& f : running) {
        try {
            f.get();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

// Completes on the frame loop of the thread that published: the engine's tasks resume their
// waiters inline, so they must be completed on the thread that awaits them.
Engine::Task<> CompleteOnFrames(std::vector<std::future<void>> running) {
    while (!AllFinished(running)) co_await Engine::NextFrame();
    Collect(running);
}

}  // namespace

void EventBus::Subscribe(std::shared_ptr<IEventSubscriber> subscriber) {
    std::lock_guard lock(subscribersLock);
    subscribers.push_back(std::move(subscriber));
}

void EventBus::Unsubscribe(const IEventSubscriber& subscriber) {
    std::lock_guard lock(subscribersLock);
    for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
        // Only the first equal subscriber goes: one added twice needs two calls, and no match is
        // not an error.
        if ((*it)->Equals(subscriber)) {
            subscribers.erase(it);
            return;
        }
    }
}

std::vector<std::shared_ptr<IEventSubscriber>> EventBus::Snapshot() const {
    std::lock_guard lock(subscribersLock);
    return subscribers;
}

void EventBus::Publish(const EventTypeInfo& type, const void* eventData) {
    for (const std::shared_ptr<IEventSubscriber>& subscriber : Snapshot()) {
        // An exception from a handler leaves the loop, so later subscribers miss the event.
        if (subscriber->HandlesEvent(type)) subscriber->HandleEvent(type, eventData);
    }
}

Engine::Task<> EventBus::PublishAsync(const EventTypeInfo& type,
                                      std::shared_ptr<const void> eventData) {
    std::vector<std::future<void>> running;
    for (const std::shared_ptr<IEventSubscriber>& subscriber : Snapshot()) {
        if (!subscriber->HandlesEvent(type)) continue;
        // The task shares ownership of the subscriber and the event data, so both survive an
        // Unsubscribe during delivery. `type` is held by reference and must outlive the task, as
        // the static objects from EventTypeInfo::Of do.
        running.push_back(std::async(std::launch::async, [subscriber, &type, eventData] {
            subscriber->HandleEvent(type, eventData.get());
        }));
    }
    if (running.empty()) return Engine::Task<>::CompletedTask();
    // Without a scheduler there is no frame to wait for, so this thread waits itself and the error
    // travels in the returned task.
    if (Engine::Scheduler::Current()) return CompleteOnFrames(std::move(running));
    try {
        Collect(running);
    } catch (...) {
        return Engine::Task<>::FromException(std::current_exception());
    }
    return Engine::Task<>::CompletedTask();
}

}  // namespace Quorvel::Foundation::Events
