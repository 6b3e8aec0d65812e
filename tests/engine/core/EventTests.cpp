/*
 * Pins down what an Event guarantees when its handlers change it. Handlers are added as callables,
 * removed by token, or as an object with a member function, removed by the same pair. A raise
 * works on the list as it stood at the start, so additions and removals, and even destroying the
 * Event, take effect only afterwards. Most tests write to a trace and compare it to prove both
 * which handlers ran and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace Engine;

namespace {

struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    void OnRaised(int v) { trace->push_back(name + std::to_string(v)); }
    void OnOther(int v) { trace->push_back(name + "other" + std::to_string(v)); }
};

TEST(Event, MemberHandlersAreIdentifiedByObjectAndMember) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"};
    Listener b{&trace, "b"};
    Event<int> e;
    e.Add(&a, &Listener::OnRaised);
    e.Add(&a, &Listener::OnOther);
    e.Add(&b, &Listener::OnRaised);
    // Object and member must both match: a's OnOther and b's OnRaised stay.
    e.Remove(&a, &Listener::OnRaised);
    e.Raise(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"aother1", "b1"}));
}

TEST(Event, AHandlerRemovingItselfAndAnotherDuringARaise) {
    Event<> e;
    std::vector<std::string> trace;
    // Declared ahead and captured by reference, because the first handler needs the second token
    // before it has been assigned.
    Event<>::Token second = 0;
    Event<>::Token first = 0;
    first = e.Add([&] {
        trace.push_back("first");
        e.Remove(first);
        e.Remove(second);
    });
    second = e.Add([&] { trace.push_back("second"); });
    e.Add([&] { trace.push_back("third"); });

    e.Raise();  // the raise walks the list it started with
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "third"}));
    trace.clear();
    e.Raise();
    EXPECT_EQ(trace, (std::vector<std::string>{"third"}));
}

TEST(Event, AHandlerAddedDuringARaiseRunsFromTheNextRaise) {
    Event<> e;
    int added = 0;
    e.Add([&] {
        // The count check stops later raises from adding more; it is 1 only during the first
        // raise.
        if (e.Count() == 1) e.Add([&] { ++added; });
    });
    e.Raise();
    EXPECT_EQ(added, 0);
    e.Raise();
    EXPECT_EQ(added, 1);
}

TEST(Event, RemoveTakesOutTheLastOfDuplicatesAndRaisingEmptyIsSafe) {
    std::vector<std::string> trace;
    Listener a{&trace, "a"};
    Event<int> e;
    e.Raise(0);
    e.Add(&a, &Listener::OnRaised);
    e.Add(&a, &Listener::OnRaised);
    e.Raise(1);
    // Takes out one of the two equal handlers, so raising 2 leaves a single "a2".
    e.Remove(&a, &Listener::OnRaised);
    e.Raise(2);
    e.Remove(&a, &Listener::OnRaised);
    e.Remove(&a, &Listener::OnRaised);  // nothing left: no effect
    e.Raise(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST(Event, AHandlerMayDestroyTheEventItIsRaisedFrom) {
    // A window closing itself from its own button's click event.
    auto event = std::make_unique<Event<int>>();
    std::vector<std::string> trace;
    event->Add([&](int v) {
        trace.push_back("close" + std::to_string(v));
        // The Event is gone while Raise is still running, so the handlers left to call must not
        // depend on it.
        event.reset();
    });
    event->Add([&](int v) { trace.push_back("after" + std::to_string(v)); });
    event->Raise(1);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"close1", "after1"}))
        << "the raise finishes its snapshot";
}

}  // namespace
