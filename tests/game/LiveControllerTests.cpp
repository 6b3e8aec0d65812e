/*
 * Drives a LiveController with a clock set by hand and frames advanced on demand, and checks how
 * lives are lost, recovered and stored. A test usually puts a count and a loss time in the store
 * and opens the controller, which catches up on the time away while it is built. Time then moves
 * either by setting the clock and sending a resume through the relay, or by advancing frames. Call
 * LoadConfig before At, because loading sets the clock back to noon.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/LiveController.h"
#include "tests/game/GameTestSupport.h"

using GameScripts::LiveController;
using GameScripts::PlayerPreferences;
using namespace GameScripts::Testing;
using namespace std::chrono_literals;

namespace {

// M = 5 lives, R = 1800 s unless a test writes another config.
class LiveControllerTest : public ::testing::Test {
protected:
    LiveControllerTest() { world.frames.clock.SetUtcNow(GameWorld::Noon()); }

    void LoadConfig(const std::string& config = StandardConfig) {
        world.assets.Write("RemoteConfig.json", config);
        WritePlayableLevels(world.assets, 1);
        remoteConfig.Init();
        world.frames.driver.AdvanceSeconds(2.0);
        // The frames advanced above moved the clock too, so it is put back to noon for the exact
        // times the tests expect.
        world.frames.clock.SetUtcNow(GameWorld::Noon());
        configurations =
            std::make_unique<GameScripts::Configs::Configurations>(remoteConfig, world.resources);
        // On an empty store this already writes the configured lives. A later Save overwrites
        // them, and the controller reads the store when Open builds it.
        preferences =
            std::make_unique<PlayerPreferences>(world.store, world.frames.clock, *configurations);
    }
    // A save with `lives` lives lost at `lossTime`.
    void Save(int lives, const char* lossTime) {
        world.store.SetInt("Health", lives);
        // With a null loss time the key is not touched, so whatever the store held before stays.
        if (lossTime) world.store.SetString("HealthLossTime", lossTime);
    }
    LiveController& Open() {
        if (!configurations) LoadConfig();
        lives =
            std::make_unique<LiveController>(*preferences, *configurations, relay, world.services);
        // The handlers are added after construction, so the recovery done while the controller is
        // built leaves nothing in the two vectors.
        lives->LivesChanged.Add([this](int n) { livesEvents.push_back(n); });
        lives->TimerChanged.Add([this](float t) { timerEvents.push_back(t); });
        return *lives;
    }
    // Sets the device clock to a time on 7 March 2024, UTC.
    void At(const char* hhmmss) {
        // The argument must be a valid time such as 12:01:00, because the parsed result is an
        // optional that is dereferenced straight away.
        world.frames.clock.SetUtcNow(
            *GameScripts::ParseUtcTime(std::string("03/07/2024 ") + hhmmss));
    }
    std::string StoredLossTime() const { return world.store.GetString("HealthLossTime"); }

    // Members are destroyed in reverse order, so the controller goes before the preferences,
    // configuration, relay and world it was built from. Keep it declared after them.
    GameWorld world;
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    Core::SDK::RemoteConfig remoteConfig{world.resources};
    std::unique_ptr<GameScripts::Configs::Configurations> configurations;
    std::unique_ptr<PlayerPreferences> preferences;
    std::unique_ptr<LiveController> lives;
    std::vector<int> livesEvents;
    std::vector<float> timerEvents;
};

TEST_F(LiveControllerTest, FirstRunIsFullWithNoLossTime) {
    LiveController& controller = Open();
    EXPECT_EQ(controller.Lives(), 5);
    EXPECT_TRUE(controller.IsFull());
    EXPECT_EQ(world.store.GetInt("Health", -1), 5);
    EXPECT_FALSE(world.store.HasKey("HealthLossTime"));
}

TEST_F(LiveControllerTest, LosingFromFullStartsTheClockAndFurtherLossesLeaveIt) {
    LiveController& controller = Open();
    controller.HitHealth();
    EXPECT_EQ(controller.Lives(), 4);
    EXPECT_EQ(StoredLossTime(), "03/07/2024 12:00:00");
    EXPECT_FLOAT_EQ(controller.Timer(), 1800.0f);

    At("12:01:00");
    controller.HitHealth();
    EXPECT_EQ(controller.Lives(), 3);
    EXPECT_EQ(StoredLossTime(), "03/07/2024 12:00:00");
    // The timer still shows 1800 a minute later because only the clock was moved: no frame ticked
    // and no resume was sent.
    EXPECT_FLOAT_EQ(controller.Timer(), 1800.0f);
    EXPECT_EQ(world.store.GetInt("Health", -1), 3);
}

TEST_F(LiveControllerTest, ReopeningAndResumingRecoverFromTheStoredTime) {
    LoadConfig();
    Save(3, "03/07/2024 12:00:00");
    At("12:50:00");  // e = 3000: one life back, 600 s to the next
    LiveController& controller = Open();
    EXPECT_EQ(controller.Lives(), 4);
    // 3000 s hold one whole 1800 s and 1200 s more, hence one life and 600 s left. Moving the
    // stored time to now keeps the same half hour from being paid out twice.
    EXPECT_EQ(StoredLossTime(), "03/07/2024 12:50:00");
    EXPECT_FLOAT_EQ(controller.Timer(), 600.0f);

    relay.Awake();
    relay.OnApplicationPause(true);
    At("12:52:00");
    relay.OnApplicationPause(false);  // e = 120 from the new stored time
    EXPECT_EQ(controller.Lives(), 4);
    // 1800 - 120 = 1680, not 600 - 120 = 480: a resume counts from the stored time, not from the
    // timer that was running.
    EXPECT_FLOAT_EQ(controller.Timer(), 1680.0f);
}

TEST_F(LiveControllerTest, TenHoursAwayFillsTheLivesAndLeavesTheClockAlone) {
    LoadConfig();
    Save(1, "03/07/2024 02:00:00");
    LiveController& controller = Open();
    // Ten hours are 36000 s, enough for 20 lives, but recovery stops at the maximum of 5.
    EXPECT_EQ(controller.Lives(), 5);
    EXPECT_EQ(world.store.GetInt("Health", -1), 5);
    EXPECT_EQ(StoredLossTime(), "03/07/2024 02:00:00");
    EXPECT_TRUE(timerEvents.empty());
}

TEST_F(LiveControllerTest, TicksBringLivesBackAndCarryTheOvershoot) {
    LoadConfig();
    Save(3, "03/07/2024 12:00:00");
    LiveController& controller = Open();
    relay.Awake();
    // Without this the frames advanced below would not reach the controller.
    relay.AttachTo(world.frames.loop);
    ASSERT_FLOAT_EQ(controller.Timer(), 1800.0f);

    world.frames.driver.Advance(1, 1799.5f);
    EXPECT_EQ(controller.Lives(), 3);
    world.frames.driver.Advance(1, 1.0f);  // t = -0.5
    EXPECT_EQ(controller.Lives(), 4);
    // The half second past zero is taken off the next countdown: 1800 - 0.5 = 1799.5. The clock
    // reads 12:30:00.5, and the stored text drops the fraction.
    EXPECT_FLOAT_EQ(controller.Timer(), 1799.5f);
    EXPECT_EQ(StoredLossTime(), "03/07/2024 12:30:00");

    // Resuming 30 s later counts from the stored time: no extra life.
    world.frames.clock.SetUtcNow(world.frames.clock.UtcNow() + 30s);
    relay.OnApplicationPause(false);
    EXPECT_EQ(controller.Lives(), 4);
    // From the stored 12:30:00 to 12:30:30.5 is 30.5 s, and 1800 - 30.5 = 1769.5.
    EXPECT_NEAR(controller.Timer(), 1769.5f, 0.01f);

    // The tick that fills the last life stops the clock without a timer event.
    world.frames.driver.Advance(1, 1769.0f);
    // About 0.5 s is left here. Clearing the earlier events means the check below sees only the
    // tick that fills the last life.
    timerEvents.clear();
    world.frames.driver.Advance(1, 1.0f);
    EXPECT_EQ(controller.Lives(), 5);
    EXPECT_TRUE(timerEvents.empty());
    world.frames.driver.Advance(10, 1.0f);
    EXPECT_TRUE(timerEvents.empty()) << "a full controller does not tick";
}

TEST_F(LiveControllerTest, CountsStayBetweenZeroAndAnythingAddHealthGives) {
    LoadConfig();
    Save(0, "03/07/2024 11:59:00");
    LiveController& controller = Open();
    // One minute has passed since the loss, too little for a life, so the controller opens at
    // zero.
    EXPECT_TRUE(controller.IsEmpty());

    controller.HitHealth();
    EXPECT_EQ(controller.Lives(), 0);
    EXPECT_EQ(world.store.GetInt("Health", -1), 0);
    EXPECT_TRUE(livesEvents.empty()) << "the bar must never see -1";

    controller.AddHealth(10);
    // AddHealth is not capped at the maximum of 5, and any count at or above it is full.
    EXPECT_EQ(controller.Lives(), 10);
    EXPECT_TRUE(controller.IsFull());
    relay.Awake();
    relay.AttachTo(world.frames.loop);
    timerEvents.clear();
    // 5000 s would be worth two lives if the clock ran, so this shows that a count above the
    // maximum neither grows nor gets cut back to 5.
    world.frames.driver.Advance(5, 1000.0f);
    EXPECT_EQ(controller.Lives(), 10);
    EXPECT_TRUE(timerEvents.empty());
}

TEST_F(LiveControllerTest, ALossTimeInTheFutureCountsAsNoTimeElapsed) {
    LoadConfig();
    Save(2, "03/08/2024 12:00:00");  // a day ahead: the clock was set back
    LiveController& controller = Open();
    EXPECT_EQ(controller.Lives(), 2);
    // The elapsed time is -86400 s. Used as it is, it would give a countdown of 88200 s, so it
    // counts as zero and the timer starts at 1800.
    EXPECT_FLOAT_EQ(controller.Timer(), 1800.0f);
    EXPECT_EQ(StoredLossTime(), "03/08/2024 12:00:00");
}

TEST_F(LiveControllerTest, ADamagedLossTimeNeitherGrantsNorTakesLives) {
    LoadConfig();
    Save(2, "garbage");
    LiveController& controller = Open();
    EXPECT_EQ(controller.Lives(), 2);
    // A loss time that cannot be parsed reads as the current time, so nothing has elapsed and the
    // full countdown starts.
    EXPECT_FLOAT_EQ(controller.Timer(), 1800.0f);
}

TEST_F(LiveControllerTest, ARecoveryTimeOfZeroRefillsAtOnceAndIsReportedOnce) {
    for (const char* r : {"0", "-60"}) {
        // Each value gets its own world and store, so the second round does not start from lives
        // the first one saved.
        GameWorld fresh;
        fresh.assets.Write("RemoteConfig.json",
                           std::string(R"({"max_health": 5, "health_restore_time": )") + r + "}");
        Core::SDK::RemoteConfig store{fresh.resources};
        store.Init();
        fresh.frames.driver.AdvanceSeconds(2.0);
        GameScripts::Configs::Configurations config{store, fresh.resources};
        fresh.store.SetInt("Health", 2);
        fresh.store.SetString("HealthLossTime", "03/07/2024 12:00:00");
        PlayerPreferences player{fresh.store, fresh.frames.clock, config};
        Core::MonoEventsBroadcaster freshRelay{quitting};
        freshRelay.Awake();
        freshRelay.AttachTo(fresh.frames.loop);

        Engine::Log::Capture log;
        // The capture is already running, so a line logged during construction is counted as well.
        // One line in total must cover construction, the loss and the three frames.
        LiveController controller{player, config, freshRelay, fresh.services};
        EXPECT_EQ(controller.Lives(), 5) << r;
        controller.HitHealth();
        fresh.frames.driver.Advance(3);
        EXPECT_EQ(controller.Lives(), 5) << r;
        // Dividing by a recovery time of zero could leave infinity or NaN in the timer, which the
        // life count alone would not show.
        EXPECT_TRUE(std::isfinite(controller.Timer())) << r;
        EXPECT_EQ(log.Count("health_restore_time"), 1u) << r;
    }
}

}  // namespace
