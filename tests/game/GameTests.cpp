/*
 * Runs whole sessions of Game over fake services and a clock stepped by hand, and checks what
 * wins, losses, pauses, skips and undecodable pictures do to the level, the lives and the save.
 * The fixture's constructor makes the configuration, relay, audio and SDK ready. A test that needs
 * a particular save writes it before Open, which creates the session; Play then makes, starts and
 * binds the level at the saved index. Frames reach the session through the relay, and taps reach
 * the level through the fake board.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/Audio.h"
#include "game/Game.h"
#include "shell/sdk/SDK.h"
#include "tests/game/GameTestSupport.h"

using GameScripts::Game;
using GameScripts::Levels::Level;
using namespace GameScripts::Testing;
using State = Level::LevelState;

namespace {

class GameTest : public ::testing::Test {
protected:
    // The configuration and the levels are written before the SDK starts, and the two seconds of
    // frames let it become ready before a test calls Open. Attaching the relay to the loop is what
    // makes later frames arrive at the session.
    GameTest() {
        world.assets.Write("RemoteConfig.json", StandardConfig);
        WritePlayableLevels(world.assets, 30);
        world.frames.clock.SetUtcNow(GameWorld::Noon());
        relay.Awake();
        relay.AttachTo(world.frames.loop);
        audio.Awake();
        audio.OnEnable();
        sdk.Initialize();
        world.frames.driver.AdvanceSeconds(2.0);
    }

    // The fixture keeps the session, so the returned reference is good until the test ends or Open
    // is called again.
    Game& Open() {
        auto made = Game::Create(sdk, relay, world.services);
        EXPECT_TRUE(made.Ok()) << made.ErrorMessage();
        game = std::move(made).Value();
        return *game;
    }
    // Runs one frame of `dt` seconds.
    void Tick(float dt = 1.0f) { world.frames.driver.Advance(1, dt); }
    void WinWithTheBoard() {
        // Five taps win because each level written by LevelList has five frames.
        for (int i = 0; i < 5; ++i) board.TapDifference();
    }
    // Creates and starts the level at the saved index, bound to the board.
    Level& Play() {
        // With no life left StartLevel does not start the level, but it is still made and bound.
        // The returned reference does not keep the level alive: a test that looks at a level after
        // it has been replaced holds the shared pointer from Level() instead.
        game->CreateNewLevel();
        game->StartLevel();
        game->Level()->BindViewToLevel(board);
        return *game->Level();
    }

    // Members are destroyed in reverse order, so the session, declared last, goes first, while the
    // services, relay, audio and SDK it was created with still exist.
    GameWorld world;
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    RecordingAudioSource music;
    RecordingAudioSource sound;
    GameScripts::Audio audio{music, sound, world.resources, world.store};
    Core::SDK::SDK sdk{world.resources};
    FakeWindowsController windows;
    FakeLevelView board;
    std::unique_ptr<Game> game;
};

TEST_F(GameTest, AFirstRunWritesTheDefaultsAndHasNoLevelYet) {
    Game& session = Open();
    // Reading with a default of -1 tells a missing key from a stored 0, which matters most for
    // DarkModeEnableed.
    EXPECT_EQ(world.store.GetInt("Health", -1), 5);
    EXPECT_EQ(world.store.GetInt("Hints", -1), 3);
    EXPECT_EQ(world.store.GetInt("SoundsEnableed", -1), 1);
    EXPECT_EQ(world.store.GetInt("VibroEnableed", -1), 1);
    EXPECT_EQ(world.store.GetInt("MusicEnableed", -1), 1);
    EXPECT_EQ(world.store.GetInt("DarkModeEnableed", -1), 0);
    for (const char* key : {"Level", "Current_Level", "HealthLossTime"}) {
        EXPECT_FALSE(world.store.HasKey(key)) << key;
    }
    EXPECT_TRUE(audio.MusicOn());
    EXPECT_EQ(session.Level(), nullptr);
    EXPECT_EQ(session.LevelNumber(), 1);
    Tick();  // ticking with no level is safe
}

TEST_F(GameTest, AWinSavesTheProgressBeforeTheSessionReportsIt) {
    Game& session = Open();
    std::vector<std::string> events;
    session.LevelStarted.Add([&](Level& l) { events.push_back("started " + l.LevelId()); });
    // The handler reads the store while the event is being raised, so the recorded text shows what
    // was already saved at that moment. The saved values are indexes from 0: after level "1" both
    // are 1, and the level number shown is 2.
    session.LevelWin.Add([&](Level& l) {
        events.push_back("win " + l.LevelId() + ", current " +
                         std::to_string(world.store.GetInt("Current_Level", -1)) + ", level " +
                         std::to_string(world.store.GetInt("Level", -1)));
    });
    Level& level = Play();
    EXPECT_EQ(level.State(), State::Started);
    Tick(10.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 80.0f);
    WinWithTheBoard();
    EXPECT_EQ(events, (std::vector<std::string>{"started 1", "win 1, current 1, level 1"}));
    EXPECT_EQ(session.LevelNumber(), 2);

    Level& next = Play();
    EXPECT_EQ(next.LevelId(), "2");
    EXPECT_EQ(next.LevelNumber(), 2);
}

TEST_F(GameTest, ALossTakesTheLifeBeforeTheSessionReportsItAndTheSolutionStillAdvances) {
    Game& session = Open();
    int livesAtLoss = -1;
    // The lives are read inside the handler, which proves that the life was taken before the
    // event. The starting value of -1 would remain if the event never came.
    session.LevelLose.Add([&](Level&) { livesAtLoss = session.LiveController().Lives(); });
    int wins = 0;
    session.LevelWin.Add([&](Level&) { ++wins; });
    Level& level = Play();
    // The first tick uses up the whole 90 seconds and the short one after it carries the clock
    // past the end.
    Tick(90.0f);
    Tick(0.1f);
    ASSERT_EQ(level.State(), State::Lost);
    EXPECT_EQ(livesAtLoss, 4);
    EXPECT_EQ(world.store.GetInt("Health", -1), 4);
    EXPECT_FALSE(world.store.HasKey("Current_Level"));

    // Showing the solution of a lost level still counts as a win: the event is raised and the
    // saved index moves from nothing to 1.
    level.ShowSolution();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), 1);
    EXPECT_EQ(session.LiveController().Lives(), 4) << "the solution gives no life back";
}

TEST_F(GameTest, TheLevelTicksOnlyWhileNoPauseConditionIsHeldButLivesAlwaysDo) {
    Game& session = Open();
    Level& level = Play();
    session.LiveController().HitHealth();  // 4 lives, 1800 s to the next
    // Lost focus and being in the background are separate conditions, and the level's clock stands
    // still until both are gone. Of the three ticks of 5 seconds only the last one counts, taking
    // the level from 90 to 85, while the lives' timer already drops from 1800 to 1795 in the
    // first.
    relay.OnApplicationFocus(false);
    relay.OnApplicationPause(true);
    Tick(5.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 90.0f);
    EXPECT_FLOAT_EQ(session.LiveController().Timer(), 1795.0f);

    relay.OnApplicationFocus(true);
    Tick(5.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 90.0f) << "still in the background";
    relay.OnApplicationPause(false);
    Tick(5.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 85.0f);

    session.GamePaused("open_settings");
    session.GamePaused("open_settings");
    session.GameResume("app_focus");  // not held: changes nothing
    Tick(5.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 85.0f);
    EXPECT_TRUE(session.IsPaused());
    session.GameResume("open_settings");  // one removal clears a condition added twice
    Tick(5.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 80.0f);
}

TEST_F(GameTest, WithNoLifeLeftTheNewLevelStaysUnstarted) {
    world.store.SetInt("Health", 0);
    // The life was lost one minute before the fixture's noon. That is far short of the 1800
    // seconds a life takes, so none has come back when the session opens.
    world.store.SetString("HealthLossTime", "03/07/2024 11:59:00");
    Game& session = Open();
    ASSERT_TRUE(session.LiveController().IsEmpty());
    int started = 0;
    session.LevelStarted.Add([&](Level&) { ++started; });
    Level& level = Play();
    EXPECT_EQ(level.State(), State::None);
    EXPECT_EQ(started, 0);
    Tick(5.0f);
    board.TapWrongPlace();
    board.TapDifference();
    // A started level would have lost 5 seconds to the tick and 5 more to the wrong tap, leaving
    // 80.
    EXPECT_FLOAT_EQ(level.Timer(), 90.0f);
    EXPECT_EQ(level.DifferentCount(), 0);
}

TEST_F(GameTest, WinningAReplayedLevelMovesOnWithoutLoweringTheFurthestLevel) {
    // The two keys differ: Current_Level is the index being played and Level the furthest one
    // reached. Index 4 plays level "5"; the win moves Current_Level to 5 but leaves Level at 9,
    // and the session's number is 9 + 1 = 10.
    world.store.SetInt("Current_Level", 4);
    world.store.SetInt("Level", 9);
    Game& session = Open();
    EXPECT_EQ(Play().LevelId(), "5");
    WinWithTheBoard();
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), 5);
    EXPECT_EQ(world.store.GetInt("Level", -1), 9);
    EXPECT_EQ(session.LevelNumber(), 10);
}

TEST_F(GameTest, ADamagedSaveAtTheLargestLevelIndexPlaysOnWithoutOverflowing) {
    // Adding one to the largest int would overflow, which is undefined behaviour in C++. Both the
    // saved index and the level number derived from it therefore stay at the maximum through a
    // skip and a win.
    constexpr int largest = std::numeric_limits<int>::max();
    world.store.SetInt("Current_Level", largest);
    world.store.SetInt("Level", largest);
    Game& session = Open();
    EXPECT_EQ(Play().LevelNumber(), largest);
    EXPECT_EQ(session.LevelNumber(), largest);
    session.SkipLevel();
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), largest);
    EXPECT_EQ(world.store.GetInt("Level", -1), largest);
    EXPECT_EQ(session.Level()->LevelNumber(), largest);
    WinWithTheBoard();
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), largest);
}

TEST_F(GameTest, ASkipMovesOnAndStartsTheNextLevelWithoutAResultOrALostLife) {
    world.store.SetInt("Current_Level", 4);
    world.store.SetInt("Level", 4);
    Game& session = Open();
    Play();
    int results = 0;
    session.LevelWin.Add([&](Level&) { ++results; });
    session.LevelLose.Add([&](Level&) { ++results; });
    // Clearing here leaves only the events of the skip itself to compare: skip_level names the
    // level being left, "5", and start_level the one that follows, "6".
    world.analytics.events.clear();

    session.SkipLevel();
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), 5);
    EXPECT_EQ(world.store.GetInt("Level", -1), 5);
    EXPECT_EQ(world.analytics.Keys(), (std::vector<std::string>{"skip_level", "start_level"}));
    EXPECT_EQ(world.analytics.events[0]["level_id"], Analytics::AnalyticsValue("5"));
    EXPECT_EQ(world.analytics.events[1]["level_id"], Analytics::AnalyticsValue("6"));
    EXPECT_EQ(session.Level()->State(), State::Started);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(session.LiveController().Lives(), 5);
}

TEST_F(GameTest, ALevelInPlayThatCannotBeDecodedGivesWayWithoutALifeOrAResult) {
    world.store.SetInt("Current_Level", 4);
    world.store.SetInt("Level", 4);
    Game& session = Open();
    Level& level = Play();
    // The test shares ownership of the picture because it reports the same one again after its
    // level has been replaced.
    const std::shared_ptr<Engine::Picture> picture = level.TopImage();
    int results = 0;
    session.LevelWin.Add([&](Level&) { ++results; });
    session.LevelLose.Add([&](Level&) { ++results; });
    std::vector<std::string> said;
    session.LevelUnplayable.Add([&](const std::string& reason) { said.push_back(reason); });

    EXPECT_TRUE(session.LevelCannotBePlayed(*picture, "has a damaged picture", "Damaged."));
    EXPECT_EQ(said, (std::vector<std::string>{"Damaged."}));
    // The next level waits at the same place, made and not started; the progress, the lives
    // and the results are as they were.
    ASSERT_NE(session.Level().get(), &level);
    // With level "5" left out, index 4 now leads to level "6". The level number follows the index,
    // so it remains 5.
    EXPECT_EQ(session.Level()->LevelId(), "6");
    EXPECT_EQ(session.Level()->LevelNumber(), 5);
    EXPECT_EQ(session.Level()->State(), State::None);
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), 4);
    EXPECT_EQ(session.LiveController().Lives(), 5);
    // The abandoned level's clock running out later takes nothing either.
    for (int i = 0; i < 100; ++i) Tick(1.0f);
    // One hundred ticks of a second outlast the 90 seconds of a level, so a clock still running
    // would have produced a loss by now.
    EXPECT_EQ(results, 0);
    EXPECT_EQ(session.LiveController().Lives(), 5);
    // Reported again (the renderer says so on every frame): nothing more happens.
    EXPECT_FALSE(session.LevelCannotBePlayed(*picture, "has a damaged picture", "Damaged."));
    EXPECT_EQ(said.size(), 1u);
    // From then on the level is left out.
    session.CreateNewLevel();
    EXPECT_EQ(session.Level()->LevelId(), "6");
}

TEST_F(GameTest, APictureThatFailsOutsidePlayLeavesItsLevelOutWithoutTellingTheScreen) {
    Game& session = Open();
    Level& level = Play();
    WinWithTheBoard();
    ASSERT_EQ(level.State(), State::Won);
    // The next level's picture, prefetched while the win window is up, cannot be decoded.
    const auto next = session.PicturesOfLevel(1);
    // PicturesOfLevel takes an index from 0, so 1 means level "2", the one after the level just
    // won.
    int said = 0;
    session.LevelUnplayable.Add([&](const std::string&) { ++said; });
    EXPECT_TRUE(session.LevelCannotBePlayed(*next[0], "has a damaged picture", "Damaged."));
    EXPECT_EQ(said, 0);
    // The won level stays in place, since the failed picture belongs to another one. The next
    // level made is "3", because the saved index 1 passes over "2".
    EXPECT_EQ(session.Level().get(), &level);
    session.CreateNewLevel();
    EXPECT_EQ(session.Level()->LevelId(), "3");
}

TEST_F(GameTest, OnlyTheCurrentLevelReactsToTheBoard) {
    Game& session = Open();
    Play();
    const std::shared_ptr<Level> held = session.Level();  // as a screen keeps it
    Level& lost = *held;
    Tick(90.0f);
    Tick(0.1f);
    ASSERT_EQ(lost.State(), State::Lost);

    // Both levels were bound to the same board. If the lost one still listened, the wrong tap
    // would be reported twice and the difference counted there too; instead only the new level
    // reacts, and its clock goes from 90 to 85.
    Level& next = Play();  // a new attempt on the same board
    world.analytics.events.clear();
    board.TapWrongPlace();
    board.TapDifference();
    EXPECT_EQ(lost.DifferentCount(), 0);
    EXPECT_FLOAT_EQ(lost.Timer(), 0.0f);
    EXPECT_EQ(next.DifferentCount(), 1);
    EXPECT_FLOAT_EQ(next.Timer(), 85.0f);
    EXPECT_EQ(world.analytics.Keys(), (std::vector<std::string>{"wrong_action"}));
    EXPECT_EQ(session.LiveController().Lives(), 4);
}

TEST_F(GameTest, LivesComeBackOverHoursOfPlayAndOfBeingAway) {
    Game& session = Open();
    // Three lost levels take the lives from 5 to 2.
    for (int i = 0; i < 3; ++i) {
        Play();
        Tick(90.0f);
        Tick(0.1f);
    }
    ASSERT_EQ(session.LiveController().Lives(), 2);
    // Half an hour in the lobby brings one back...
    world.frames.driver.AdvanceSeconds(1800.0, 0.5f);
    EXPECT_EQ(session.LiveController().Lives(), 3);
    // ...and two hours in the background the rest.
    relay.OnApplicationPause(true);
    // Only the clock moves here and no frame runs, so the lives must be worked out from the
    // elapsed time on return. 7200 seconds would be enough for four lives, but just two are
    // missing and the count stops at 5.
    world.frames.clock.AdvanceSeconds(2 * 3600.0);
    relay.OnApplicationPause(false);
    EXPECT_EQ(session.LiveController().Lives(), 5);
}

// A crash, a kill or a power cut leaves the save in one of the states it committed. Each step
// that changes several keys must commit once, so that no state between its writes exists.
TEST_F(GameTest, EachStepReachesTheSaveInOneCommit) {
    // The steps share one session and depend on their order. Each loss starts from 5 lives, which
    // holds because the step before it either leaves them untouched or brings the missing one
    // back; the 1900 seconds away at the end exceed the 1800 needed.
    Open();
    const struct {
        const char* step;
        std::function<void()> take;
        std::vector<std::string> changes;  // the keys the step changes together
    } steps[] = {
        {"a win",
         [&] {
             Play();
             WinWithTheBoard();
         },
         {"Current_Level", "Level"}},
        {"a loss from full lives",
         [&] {
             Play();
             Tick(90.0f);
             Tick(0.1f);
         },
         {"HealthLossTime", "Health"}},
        {"a life back during play",
         [&] { world.frames.driver.AdvanceSeconds(1800.0, 0.5f); },
         {"HealthLossTime", "Health"}},
        {"another loss from full lives",
         [&] {
             Play();
             Tick(90.0f);
             Tick(0.1f);
         },
         {"HealthLossTime", "Health"}},
        {"a life back on return",
         [&] {
             relay.OnApplicationPause(true);
             world.frames.clock.AdvanceSeconds(1900.0);
             relay.OnApplicationPause(false);
         },
         {"HealthLossTime", "Health"}},
    };
    for (const auto& step : steps) {
        // Now() returns a reference to the live map, so the state has to be copied before the step
        // changes it. The commits are cleared to leave only those made by this step.
        const CommitRecordingStore::State before = world.store.Now();
        world.store.commits.clear();
        step.take();
        const CommitRecordingStore::State after = world.store.Now();
        for (const std::string& key : step.changes) {
            // Without this check a step that changed nothing would pass the one below for no
            // reason.
            EXPECT_TRUE(!before.contains(key) || before.at(key) != after.at(key))
                << step.step << " changes " << key;
        }
        // Every committed state has all of the step's keys as before or all as after.
        for (const CommitRecordingStore::State& state : world.store.commits) {
            // Counts the keys that already hold their final value. For a win, 0 or 2 is fine,
            // while 1 would mean that Current_Level was committed without Level or the other way
            // round. A key absent from a state counts as not yet written.
            int asAfter = 0;
            for (const std::string& key : step.changes) {
                asAfter += state.contains(key) && state.at(key) == after.at(key) ? 1 : 0;
            }
            EXPECT_TRUE(asAfter == 0 || asAfter == static_cast<int>(step.changes.size()))
                << step.step << " left a state between its writes";
        }
    }
}

TEST_F(GameTest, AnUnusableCatalogueIsAnErrorNamingItAndNoSession) {
    // This replaces the good list after the SDK is ready and still takes effect, so the list is
    // read when the session is created. Its only id is not allowed, which leaves no level to play.
    world.assets.Write("LevelsConfig.json", R"([{"id": "../../x", "frames": [[1,2,3,4]]}])");
    auto made = Game::Create(sdk, relay, world.services);
    ASSERT_FALSE(made.Ok());
    EXPECT_NE(made.ErrorMessage().find("LevelsConfig"), std::string::npos) << made.ErrorMessage();
    // Nothing was subscribed to the relay: a frame after the failure is safe.
    Tick();
}

TEST_F(GameTest, ALevelHeldAcrossTwoQuickSkipsStaysUsableAndDetached) {
    Game& session = Open();
    Play();
    const std::shared_ptr<Level> held = session.Level();
    const std::string heldId = held->LevelId();
    int wins = 0;
    session.LevelWin.Add([&wins](Level&) { ++wins; });
    session.SkipLevel();
    session.SkipLevel();
    ASSERT_NE(session.Level(), held);
    // Two skips from index 0 lead to index 2, which is level number 3.
    EXPECT_EQ(session.Level()->LevelNumber(), 3);
    // The screen's old level is whole: its data reads back, it can be ticked, and nothing it
    // does reaches the session or the board any more.
    EXPECT_EQ(held->LevelId(), heldId);
    // Being skipped does not end a level: it remains Started but has lost its board.
    EXPECT_EQ(held->State(), State::Started);
    EXPECT_EQ(held->View(), nullptr);
    const float before = held->Timer();
    Tick();
    EXPECT_FLOAT_EQ(held->Timer(), before) << "a replaced level is not ticked by the session";
    // The solution still wins the old level for itself, but the session raises no LevelWin and the
    // saved index stays at the 2 left by the skips.
    held->ShowSolution();
    EXPECT_EQ(held->State(), State::Won);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), 2);
}

}  // namespace
