/*
 * Checks an event bus that matches an event against its subscribers by the type named in the
 * Publish call, not by the class of the object. A subscriber pairs a filter, assignable or exact,
 * with a handler. The fixture owns the bus, one event and a listener that counts deliveries; the
 * tests subscribe through EventBusExtension, publish, and compare the counts. Publish delivers
 * before it returns, while PublishAsync hands back a task whose completion depends on whether a
 * TestFrameContext is alive on the calling thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>

#include "engine/core/FrameLoop.h"
#include "service_host/InvalidOperationException.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"
#include "service_host/events/EventBus.h"
#include "service_host/events/EventBusExtension.h"
#include "service_host/events/ISimpleEventHandler.h"

namespace Quorvel::Foundation::Events {
namespace {

using Analytics::GenericAnalyticsEvent;
using Analytics::IAnalyticsEvent;

// A second, unrelated view of an event: publishing under it must not reach analytics.
struct Tagged {
    virtual ~Tagged() = default;
};
// Tagged is the second base, so its part of the object normally lies at a different address than
// the analytics part. A bus that passed the raw address on without converting it would hand
// listeners a wrong pointer.
struct TaggedAnalyticsEvent final : GenericAnalyticsEvent, Tagged {
    TaggedAnalyticsEvent() : GenericAnalyticsEvent("tagged") {}
};
// Event types that declare nothing about their bases.
struct LevelEvent : GenericAnalyticsEvent {
    LevelEvent() : GenericAnalyticsEvent("level") {}
};
struct WonLevelEvent final : LevelEvent {};
// Inherits IAnalyticsEvent virtually, so the conversion to the interface needs the object itself
// and cannot be replaced by a fixed offset or undone with static_cast.
struct SharedBaseEvent : virtual IAnalyticsEvent {
    const std::string& Key() const override { return key; }
    const Analytics::AnalyticsParameters& Parameters() const override { return parameters; }
    std::string key = "shared";
    Analytics::AnalyticsParameters parameters;
};
struct LeftEvent : virtual SharedBaseEvent {};
struct RightEvent : virtual SharedBaseEvent {};
// Both branches share one SharedBaseEvent, so Key has a single final overrider and the conversion
// to IAnalyticsEvent is unambiguous.
struct DiamondEvent final : LeftEvent, RightEvent, Tagged {};
// A private base is no base to outsiders: the conversion must not be made.
struct HiddenEvent final : private GenericAnalyticsEvent {
    HiddenEvent() : GenericAnalyticsEvent("hidden") {}
};

// Its fields are plain and unsynchronized, so it suits synchronous publishing; the tests whose
// handlers may run on other threads count with atomics instead.
struct Counter {
    void OnEvent(const IAnalyticsEvent& e) {
        ++count;
        lastKey = e.Key();
    }
    int count = 0;
    std::string lastKey;
};

class EventBusTest : public ::testing::Test {
protected:
    // Builds a new action on each call, bound to the same object and method. Tests pass a fresh
    // one to unsubscribe, so bound actions have to compare equal by target and method, not by
    // instance.
    EventAction<IAnalyticsEvent> Listener() {
        return EventAction<IAnalyticsEvent>::Bind(&counter, &Counter::OnEvent);
    }
    EventBus bus;
    Counter counter;
    GenericAnalyticsEvent event{"finish_level"};
};

TEST_F(EventBusTest, AssignableTakesDerivedTypesExactTakesOnlyItsOwn) {
    Counter exact;
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, Listener());
    EventBusExtension::SubscribeExact<IAnalyticsEvent>(
        bus, EventAction<IAnalyticsEvent>::Bind(&exact, &Counter::OnEvent));

    bus.Publish<GenericAnalyticsEvent>(event);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(exact.count, 0);

    // The same object under its base type now passes both filters: the assignable count goes from
    // 1 to 2 and the exact one from 0 to 1.
    bus.Publish<IAnalyticsEvent>(event);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(exact.count, 1);
    EXPECT_EQ(counter.lastKey, "finish_level");
}

TEST_F(EventBusTest, ThePublishedTypeDecidesNotTheObject) {
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, Listener());
    TaggedAnalyticsEvent tagged;

    // The object is an analytics event at run time, but Tagged does not derive from
    // IAnalyticsEvent, so the count stays 0.
    bus.Publish<Tagged>(tagged);
    EXPECT_EQ(counter.count, 0);

    // Reached through two levels of bases, with the address adjusted on the way.
    bus.Publish<TaggedAnalyticsEvent>(tagged);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.lastKey, "tagged");
}

TEST_F(EventBusTest, AssignableReachesEveryDerivedTypeWithoutDeclarations) {
    Counter generic;
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, Listener());
    // A second listener halfway down the hierarchy separates the two bases: DiamondEvent reaches
    // the interface listener but not this one, hence its expected 1 and 0.
    EventBusExtension::SubscribeAssignable<GenericAnalyticsEvent>(
        bus, EventAction<GenericAnalyticsEvent>(
                 [&](const GenericAnalyticsEvent& e) { generic.OnEvent(e); }));

    struct Case {
        const char* name;
        std::function<void()> publish;
        int analytics;  // deliveries to the IAnalyticsEvent subscriber
        int parent;     // to the GenericAnalyticsEvent subscriber
        // Compared only where a delivery is expected; in the rows with two zeros it plays no part.
        std::string key;
    };
    LevelEvent level;
    WonLevelEvent won;
    DiamondEvent diamond;
    HiddenEvent hidden;
    const std::vector<Case> cases = {
        {"derived from the generic event", [&] { bus.Publish<LevelEvent>(level); }, 1, 1, "level"},
        {"two levels below it", [&] { bus.Publish<WonLevelEvent>(won); }, 1, 1, "level"},
        {"through virtual bases", [&] { bus.Publish<DiamondEvent>(diamond); }, 1, 0, "shared"},
        {"a private base", [&] { bus.Publish<HiddenEvent>(hidden); }, 0, 0, ""},
        {"an unrelated view", [&] { bus.Publish<Tagged>(diamond); }, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh value resets the counters but keeps their addresses, which the bound
        // listener and the capturing lambda still refer to.
        counter = Counter{};
        generic = Counter{};
        c.publish();
        EXPECT_EQ(counter.count, c.analytics);
        EXPECT_EQ(generic.count, c.parent);
        if (c.analytics > 0) {
            EXPECT_EQ(counter.lastKey, c.key);
        }
        if (c.parent > 0) {
            EXPECT_EQ(generic.lastKey, c.key);
        }
    }
}

TEST_F(EventBusTest, SubscriptionsCountAndUnsubscribeRemovesOneOfThem) {
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, Listener());
    // An equal subscription is not merged with the first, so one publish delivers twice.
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, Listener());
    bus.Publish<IAnalyticsEvent>(event);
    EXPECT_EQ(counter.count, 2);

    // A different filter kind is a different subscriber.
    EventBusExtension::UnsubscribeExact<IAnalyticsEvent>(bus, Listener());
    bus.Publish<IAnalyticsEvent>(event);
    // 2 + 2 = 4: the exact unsubscribe found no match, removed nothing and did not throw.
    EXPECT_EQ(counter.count, 4);

    // Takes away one of the two equal subscriptions, so the next publish adds one: 4 + 1 = 5.
    EventBusExtension::UnsubscribeAssignable<IAnalyticsEvent>(bus, Listener());
    bus.Publish<IAnalyticsEvent>(event);
    EXPECT_EQ(counter.count, 5);
}

TEST_F(EventBusTest, LambdaActionsCompareByTheActionTheyWereGiven) {
    int calls = 0;
    EventAction<IAnalyticsEvent> action([&calls](const IAnalyticsEvent&) { ++calls; });
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, action);
    // The lambda reads the same but belongs to another action, so nothing is removed and the
    // publish below still counts 1.
    EventBusExtension::UnsubscribeAssignable<IAnalyticsEvent>(
        bus, EventAction<IAnalyticsEvent>([&calls](const IAnalyticsEvent&) { ++calls; }));
    bus.Publish<IAnalyticsEvent>(event);
    EXPECT_EQ(calls, 1);

    // The very action that was subscribed does match, so calls stays at 1 afterwards.
    EventBusExtension::UnsubscribeAssignable<IAnalyticsEvent>(bus, action);
    bus.Publish<IAnalyticsEvent>(event);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventBusTest, AHandlerOfADerivedTypeCannotTakeTheBase) {
    // Filter and handler are passed separately here so that their types can differ: the filter
    // lets IAnalyticsEvent through, while the handler needs the derived type.
    EventBusExtension::Subscribe(
        bus, std::make_shared<AssignableEventFilter<IAnalyticsEvent>>(),
        std::make_shared<ActionEventHandler<GenericAnalyticsEvent>>(
            EventAction<GenericAnalyticsEvent>([](const GenericAnalyticsEvent&) {})));
    try {
        // The object really is a GenericAnalyticsEvent, but the published type decides, so no
        // downcast is attempted and the error reaches the publisher.
        bus.Publish<IAnalyticsEvent>(event);
        FAIL() << "expected the unsupported-handler error";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "Unsupported event handler for event of type "
                     "'Quorvel::Foundation::Analytics::IAnalyticsEvent'");
    }
    // Published as the derived type, the same subscriber delivers.
    EXPECT_NO_THROW(bus.Publish<GenericAnalyticsEvent>(event));
}

TEST_F(EventBusTest, SimpleHandlersReceiveThePublishedType) {
    // Receives type information and an untyped pointer instead of a typed event. The
    // using-declaration keeps other HandleEvent overloads of the base visible, which the override
    // would otherwise hide.
    struct Simple final : ISimpleEventHandler {
        using ISimpleEventHandler::HandleEvent;
        void HandleEvent(const EventTypeInfo& type, const void*) override {
            names.push_back(type.fullName);
        }
        std::vector<std::string> names;
    };
    auto simple = std::make_shared<Simple>();
    // The filter names the interface, yet the handler must be told the published type,
    // GenericAnalyticsEvent.
    EventBusExtension::Subscribe(bus, std::make_shared<AssignableEventFilter<IAnalyticsEvent>>(),
                                 simple);
    bus.Publish<GenericAnalyticsEvent>(event);
    EXPECT_EQ(simple->names,
              (std::vector<std::string>{"Quorvel::Foundation::Analytics::GenericAnalyticsEvent"}));
}

TEST_F(EventBusTest, AHandlerErrorStopsDeliveryAndAHandlerMayUnsubscribeItself) {
    // Declared before it is assigned so that the lambda can capture it by reference and
    // unsubscribe the same action it belongs to; a newly built lambda action would not match.
    EventAction<IAnalyticsEvent> once;
    once = EventAction<IAnalyticsEvent>([&](const IAnalyticsEvent&) {
        EventBusExtension::UnsubscribeAssignable<IAnalyticsEvent>(bus, once);
    });
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, once);
    // Placed between the self-removing handler and the counting one: delivery follows subscription
    // order, so a count of 0 shows that the error cut it short.
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(
        bus, EventAction<IAnalyticsEvent>(
                 [](const IAnalyticsEvent&) { throw std::runtime_error("handler failed"); }));
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, Listener());

    EXPECT_THROW(bus.Publish<IAnalyticsEvent>(event), std::runtime_error);
    EXPECT_EQ(counter.count, 0);
    // A handler that throws stays subscribed, so the second publish fails in the same way.
    EXPECT_THROW(bus.Publish<IAnalyticsEvent>(event), std::runtime_error);
    EXPECT_EQ(counter.count, 0);
}

TEST(EventSubscriberTest, EqualityAndHashFollowFilterAndHandler) {
    Counter counter;
    auto listener = EventAction<IAnalyticsEvent>::Bind(&counter, &Counter::OnEvent);
    // The three subscribers get filters and handlers allocated separately, so equality cannot rest
    // on pointer identity.
    EventSubscriber one(std::make_shared<AssignableEventFilter<IAnalyticsEvent>>(),
                        std::make_shared<ActionEventHandler<IAnalyticsEvent>>(listener));
    EventSubscriber same(std::make_shared<AssignableEventFilter<IAnalyticsEvent>>(),
                         std::make_shared<ActionEventHandler<IAnalyticsEvent>>(listener));
    EventSubscriber exact(std::make_shared<ExactEventFilter<IAnalyticsEvent>>(),
                          std::make_shared<ActionEventHandler<IAnalyticsEvent>>(listener));
    EXPECT_TRUE(one.Equals(same));
    EXPECT_EQ(one.Hash(), same.Hash());
    EXPECT_FALSE(one.Equals(exact));

    // The sum is taken in unsigned 32-bit arithmetic, where overflow wraps instead of being
    // undefined. With a filter hash of 1 and a handler hash of 2 it would be 16337 + 31 + 2 =
    // 16370. The handler must hash like the action it wraps.
    const auto filterHash =
        static_cast<std::uint32_t>(AssignableEventFilter<IAnalyticsEvent>().Hash());
    const auto handlerHash = static_cast<std::uint32_t>(listener.Hash());
    EXPECT_EQ(static_cast<std::uint32_t>(one.Hash()), 16337u + 31u * filterHash + handlerHash);
}

TEST_F(EventBusTest, PublishAsyncWithoutSubscribersIsCompleteAtOnce) {
    Engine::TestFrameContext frames;
    Engine::Task<> task = bus.PublishAsync<GenericAnalyticsEvent>(event);
    // No frame has been advanced, so the task must already be complete when the call returns.
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(EventBusTest, PublishAsyncCompletesOnTheFrameLoopAfterEveryHandler) {
    Engine::TestFrameContext frames;
    std::promise<void> release;
    // Shared because both handlers wait on the same release. The gate holds them back while the
    // test looks at the unfinished task.
    std::shared_future<void> released = release.get_future().share();
    std::latch finished(2);
    std::atomic<int> ran{0};
    std::atomic<bool> offMainThread{true};
    const std::thread::id main = std::this_thread::get_id();
    // Captures the test's locals by reference, so the test must not return before both handlers
    // are done.
    auto handler = [&](const IAnalyticsEvent&) {
        released.wait();
        // Starts out true and is only ever set to false, so a single run on the main thread is
        // enough to fail the check.
        if (std::this_thread::get_id() == main) offMainThread = false;
        ++ran;
        finished.count_down();
    };
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus,
                                                            EventAction<IAnalyticsEvent>(handler));
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus,
                                                            EventAction<IAnalyticsEvent>(handler));

    Engine::Task<> task = bus.PublishAsync<GenericAnalyticsEvent>(event);
    frames.driver.Advance(3);
    // Non-fatal on purpose: an ASSERT would leave the test here and destroy locals the waiting
    // handlers still use.
    EXPECT_FALSE(task.IsCompleted());

    release.set_value();
    finished.wait();
    // The handlers have run; their threads finish at once and the next frames complete it.
    while (!task.IsCompleted()) frames.driver.Advance(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(ran.load(), 2);
    EXPECT_TRUE(offMainThread.load());
}

TEST_F(EventBusTest, PublishAsyncFailsAfterAllHandlersFinished) {
    std::atomic<int> ran{0};
    // The failing handler comes first, so ran == 1 shows that the asynchronous path goes on after
    // an error, where Publish would stop.
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(
        bus, EventAction<IAnalyticsEvent>(
                 [](const IAnalyticsEvent&) { throw std::runtime_error("first failed"); }));
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(
        bus, EventAction<IAnalyticsEvent>([&](const IAnalyticsEvent&) { ++ran; }));

    // No scheduler on this thread: the call waits for its handlers.
    Engine::Task<> task = bus.PublishAsync<GenericAnalyticsEvent>(event);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(ran.load(), 1);
    // The handler's exception comes back with its own type, not wrapped in another.
    EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST_F(EventBusTest, SubscribingAndPublishingFromManyThreadsIsSafe) {
    std::atomic<int> delivered{0};
    // Subscribed before the threads start and never removed, so each of the 4 * 200 = 800
    // publishes reaches it once, whatever the other subscriptions are doing.
    EventAction<IAnalyticsEvent> count([&](const IAnalyticsEvent&) { ++delivered; });
    EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, count);

    constexpr int Threads = 4;
    constexpr int Rounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            // Each thread subscribes and unsubscribes its own action in turn, so after the last
            // round just `count` is left.
            EventAction<IAnalyticsEvent> mine([](const IAnalyticsEvent&) {});
            for (int i = 0; i < Rounds; ++i) {
                EventBusExtension::SubscribeAssignable<IAnalyticsEvent>(bus, mine);
                bus.Publish<IAnalyticsEvent>(event);
                EventBusExtension::UnsubscribeAssignable<IAnalyticsEvent>(bus, mine);
            }
        });
    }
    // Joining first makes the total final and ends the threads' use of the bus before the fixture
    // goes away.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(delivered.load(), Threads * Rounds);

    // Without a frame context the call waits for its handler, so the total is 801 as soon as it
    // returns.
    Engine::Task<> task = bus.PublishAsync<GenericAnalyticsEvent>(event);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(delivered.load(), Threads * Rounds + 1);
}

}  // namespace
}  // namespace Quorvel::Foundation::Events
