/*
 * Checks the object that passes engine callbacks on to subscribers as events. Awake claims the
 * single Instance, AttachTo connects the relay to the frame loop, and OnDestroy or the destructor
 * gives the place up. A relay that finds the place taken marks itself destroyed and raises
 * nothing. Quit can be triggered from several sides but must reach subscribers once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "shell/MonoEventsBroadcaster.h"

using Core::MonoEventsBroadcaster;

namespace {

// Writes every event of a relay into one ordered list, which must outlive the relay (it
// raises ApplicationQuit as it is destroyed).
struct Recorder {
    Recorder(MonoEventsBroadcaster& relay, std::vector<std::string>& out) : log(out) {
        relay.OnUpdate.Add([this] { log.push_back("update"); });
        relay.OnLateUpdate.Add([this] { log.push_back("late"); });
        relay.OnFixedUpdate.Add([this] { log.push_back("fixed"); });
        relay.ApplicationQuit.Add([this] { log.push_back("quit"); });
        relay.ApplicationFocusChanged.Add(
            [this](bool focus) { log.push_back(focus ? "focus" : "no-focus"); });
        relay.ApplicationPauseChanged.Add(
            [this](bool paused) { log.push_back(paused ? "pause" : "resume"); });
    }
    std::vector<std::string>& log;
};

// Relays are locals of the tests, so they are destroyed before these members and can still use the
// quit event and the log as they go.
class RelayTest : public ::testing::Test {
protected:
    Engine::TestFrameContext frames;
    Engine::Event<> quitting;
    std::vector<std::string> log;
};

TEST_F(RelayTest, RelaysFramesAndLifecycleInTheOrderTheEngineReportsThem) {
    std::vector<std::string> order;
    MonoEventsBroadcaster relay{quitting};
    relay.Awake();
    relay.AttachTo(frames.loop);
    Recorder recorder{relay, log};
    // A separate list shows that subscribers to one event run in the order they were added.
    relay.OnUpdate.Add([&] { order.push_back("first"); });
    relay.OnUpdate.Add([&] { order.push_back("second"); });

    // One frame raises update and then late. The single "fixed" in the log comes from the direct
    // call on the next line.
    frames.driver.Advance(1);
    relay.FixedUpdate();
    relay.OnApplicationFocus(false);
    relay.OnApplicationPause(true);
    relay.OnApplicationPause(false);
    relay.OnApplicationFocus(true);

    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "fixed", "no-focus", "pause",
                                             "resume", "focus"}));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RelayTest, ASecondRelayRemovesItselfAndStaysSilent) {
    std::vector<std::string> secondLog;
    MonoEventsBroadcaster first{quitting};
    first.Awake();
    Recorder firstRecorder{first, log};
    {
        MonoEventsBroadcaster second{quitting};
        // The recorder is attached before Awake, so an event raised while the relay withdraws
        // would be caught too.
        Recorder secondRecorder{second, secondLog};
        second.Awake();
        EXPECT_FALSE(second.Created());
        EXPECT_TRUE(second.Destroyed());
        EXPECT_EQ(MonoEventsBroadcaster::Instance(), &first);

        second.Update();
        second.OnApplicationPause(true);
        // Both relays were given this event, but only the first still reacts, which leaves one
        // "quit" in its log and none in the other.
        quitting.Raise();
    }
    EXPECT_TRUE(secondLog.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
    EXPECT_EQ(MonoEventsBroadcaster::Instance(), &first);
}

TEST_F(RelayTest, QuitIsRaisedOnceWhetherTheAppQuitsOrTheRelayIsDestroyed) {
    {
        MonoEventsBroadcaster relay{quitting};
        relay.Awake();
        Recorder recorder{relay, log};
        // Quit has four chances to be raised here: two raises, OnDestroy and the destructor. The
        // log must still hold one entry.
        quitting.Raise();
        quitting.Raise();
        relay.OnDestroy();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));

    // Unloaded with its scene, without the app quitting: the destructor reports the quit.
    log.clear();
    {
        MonoEventsBroadcaster relay{quitting};
        relay.Awake();
        Recorder recorder{relay, log};
    }
    // This relay is already gone and has reported its quit, so raising the event now must add no
    // second entry.
    quitting.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"quit"}));
    EXPECT_EQ(quitting.Count(), 0u) << "a destroyed relay must leave the quit notification";
}

TEST_F(RelayTest, ADestroyedRelayLetsANewOneTakeItsPlace) {
    MonoEventsBroadcaster old{quitting};
    old.Awake();
    // The place is free from this call on, although the object itself lives to the end of the
    // test.
    old.OnDestroy();
    EXPECT_EQ(MonoEventsBroadcaster::Instance(), nullptr);

    MonoEventsBroadcaster replacement{quitting};
    replacement.Awake();
    EXPECT_TRUE(replacement.Created());
    replacement.AttachTo(frames.loop);
    Recorder recorder{replacement, log};
    frames.driver.Advance(1);
    // The old relay is driven by hand after being destroyed, and the log keeps just the one frame
    // that came through the replacement.
    old.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late"}));
}

}  // namespace
