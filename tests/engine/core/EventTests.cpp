/*
 * Checks in which order an Event calls its handlers and how a Subscription, a Subscriptions set or
 * a token ends them, mainly by comparing a trace of strings. A raise walks a snapshot of the
 * handlers, so many cases change things from inside a handler. One added during a raise waits for
 * the next raise, and one removed before its turn is skipped. If the event itself is destroyed,
 * the raise still finishes its snapshot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace Engine;

namespace {

// Each call leaves its mark in the shared trace: name "a" raised with 1 gives "a1", or "aother1"
// through OnOther. The trace is borrowed and must outlive the listener.
struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    void OnRaised(int v) { trace->push_back(name + std::to_string(v)); }
    void OnOther(int v) { trace->push_back(name + "other" + std::to_string(v)); }
};

// An owner that listens for as long as it lives, the way a game object does.
struct Owner {
    Owner(Event<int>& event, std::vector<std::string>& trace, std::string name)
        : listener{&trace, std::move(name)} {
        // The event is handed the address of a member, so an Owner must not move while subscribed.
        subscriptions.On(event, &listener, &Listener::OnRaised);
    }
    // Declared before subscriptions so that it is destroyed after them: the handler is gone before
    // the object it points to.
    Listener listener;
    Subscriptions subscriptions;
};

TEST(Event, HandlersRunInOrderUntilTheirSubscriptionEnds) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"};
    Listener b{&trace, "b"};
    Event<int> e;
    Subscription first = e.Subscribe(&a, &Listener::OnRaised);
    // A second method on the same object is a subscription of its own; ending the first leaves
    // this one running.
    Subscription other = e.Subscribe(&a, &Listener::OnOther);
    Subscription lambda = e.Subscribe([&](int v) { trace.push_back("l" + std::to_string(v)); });
    Subscription last = e.Subscribe(&b, &Listener::OnRaised);
    e.Raise(1);
    first.Reset();
    lambda = Subscription();  // assigning over a subscription ends it
    e.Raise(2);
    // The first raise calls all four in the order they subscribed, the second only the two that
    // are left.
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "aother1", "l1", "b1", "aother2", "b2"}));
    EXPECT_EQ(e.Count(), 2u);
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(last.Active());
}

TEST(Event, AMovedSubscriptionKeepsItsHandler) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"};
    Event<int> e;
    // The optional gives the moved handle an end that the test chooses, apart from the scope of
    // the original.
    std::optional<Subscription> moved;
    {
        Subscription made = e.Subscribe(&a, &Listener::OnRaised);
        moved.emplace(std::move(made));
    }  // the moved-from handle goes without taking the handler
    e.Raise(1);
    moved.reset();
    // The handle that took over has ended, so "a2" must not appear in the trace.
    e.Raise(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1"}));
}

// Whichever goes first, the event or its listener: the handler never runs for a listener that
// is gone, and nothing touches an event that is gone.
TEST(Event, AHandlerNeverRunsAfterItsOwnerIsGoneWhateverTheOrder) {
    // The last two orders happen inside a raise, when the owner's handler is already in the
    // snapshot but has not had its turn.
    enum class Order {
        OwnerFirst,
        EventFirst,
        OwnerDestroyedByAnEarlierHandler,
        OwnerClearedMidRaise
    };
    for (Order order : {Order::OwnerFirst, Order::EventFirst,
                        Order::OwnerDestroyedByAnEarlierHandler, Order::OwnerClearedMidRaise}) {
        SCOPED_TRACE(static_cast<int>(order));
        std::vector<std::string> trace;
        auto event = std::make_unique<Event<int>>();
        auto owner = std::make_unique<Owner>(*event, trace, "late");
        // An earlier handler that ends the owner while the raise is walking its snapshot.
        Subscription killer = event->Subscribe([&](int v) {
            trace.push_back("killer" + std::to_string(v));
            if (order == Order::OwnerDestroyedByAnEarlierHandler) owner.reset();
            if (order == Order::OwnerClearedMidRaise) owner->subscriptions.Clear();
        });
        // The owner's subscription was made first: move the killer in front of it.
        owner->subscriptions.Clear();
        // Subscribing again puts the owner's handler behind the killer, so the killer can end it
        // before it is reached.
        owner->subscriptions.On(*event, &owner->listener, &Listener::OnRaised);

        switch (order) {
            case Order::OwnerFirst:
                owner.reset();
                event->Raise(1);
                event.reset();
                break;
            case Order::EventFirst:
                event->Raise(1);
                event.reset();
                owner.reset();  // its subscription outlives the event and must not touch it
                // The killer's subscription outlives the event as well, so its Reset must also
                // cope with an event that is gone.
                killer.Reset();
                break;
            case Order::OwnerDestroyedByAnEarlierHandler:
            case Order::OwnerClearedMidRaise:
                event->Raise(1);
                // On this raise the killer runs again and finds the owner already null, or its set
                // already empty.
                event->Raise(2);
                break;
        }
        // This holds for both orders that end the owner during the raise: "late" is missing from
        // the first raise too. The other orders raise only once and replace it below.
        std::vector<std::string> expected{"killer1", "killer2"};
        if (order == Order::OwnerFirst) expected = {"killer1"};
        if (order == Order::EventFirst) expected = {"killer1", "late1"};
        EXPECT_EQ(trace, expected);
    }
}

TEST(Event, ASubscriptionMadeDuringARaiseRunsFromTheNextRaise) {
    Event<> e;
    int added = 0;
    Subscriptions subscriptions;
    subscriptions.On(e, [&] {
        // The size is 1 during the first raise and 2 afterwards, so just one counting handler is
        // added.
        if (subscriptions.Size() == 1) subscriptions.On(e, [&] { ++added; });
    });
    e.Raise();
    EXPECT_EQ(added, 0);
    e.Raise();
    EXPECT_EQ(added, 1);
}

TEST(Event, ASetClearedFromItsOwnHandlerEndsEveryHandlerInIt) {
    Event<> e;
    std::vector<std::string> trace;
    Subscriptions whileOpen;
    // Clear ends the very handler that is running, which then goes on to use its captures, so the
    // event has to keep a running handler alive until it returns.
    whileOpen.On(e, [&] {
        trace.push_back("close");
        whileOpen.Clear();
        whileOpen.On(e, [&] { trace.push_back("reopened"); });  // made while clearing: stays
    });
    whileOpen.On(e, [&] { trace.push_back("second"); });
    e.Raise();
    e.Raise();
    // In the first raise "second" is already ended and "reopened" is not in the snapshot; only the
    // next raise reaches "reopened".
    EXPECT_EQ(trace, (std::vector<std::string>{"close", "reopened"}));
    EXPECT_EQ(whileOpen.Size(), 1u);
}

TEST(Event, ATokenRemovedDuringARaiseIsNotCalledLaterInThatRaise) {
    Event<> e;
    std::vector<std::string> trace;
    // Both tokens exist before the handlers because the first handler captures them by reference
    // and reads them during the raise, when Add has filled them in.
    Event<>::Token second = 0;
    Event<>::Token first = 0;
    first = e.Add([&] {
        trace.push_back("first");
        e.Remove(first);
        e.Remove(second);
    });
    second = e.Add([&] { trace.push_back("second"); });
    // Nothing holds this token, and unlike a Subscription it ends nothing by going away: the
    // handler stays until Clear.
    e.Add([&] { trace.push_back("third"); });

    e.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "third"}));
    trace.clear();
    e.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"third"}));
    e.Clear();
    e.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"third"}));
}

TEST(Event, AHandlerMayDestroyTheEventItIsRaisedFrom) {
    // A window closing itself from its own button's click event.
    auto event = std::make_unique<Event<int>>();
    std::vector<std::string> trace;
    Subscription close = event->Subscribe([&](int v) {
        trace.push_back("close" + std::to_string(v));
        // Destroys the event while its own Raise is still on the call stack.
        event.reset();
    });
    Subscription after =
        event->Subscribe([&](int v) { trace.push_back("after" + std::to_string(v)); });
    event->Raise(1);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"close1", "after1"}))
        << "the raise finishes its snapshot";
    // Nobody reset this handle; it is inactive because its event is gone.
    EXPECT_FALSE(close.Active());
}

TEST(Event, RaisingWithoutHandlersDoesNothing) {
    Event<int> e;
    e.Raise(0);
    // The handler fails the test if it is ever called, so the raise after Reset proves that it was
    // removed.
    Subscription gone = e.Subscribe([](int) { FAIL(); });
    gone.Reset();
    e.Raise(1);
    EXPECT_TRUE(e.Empty());
}

}  // namespace
