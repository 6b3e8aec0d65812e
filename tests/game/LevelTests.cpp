/*
 * Drives one level from unstarted to won or lost, with a fake board supplying the taps and
 * recorders standing in for analytics, vibration and sound. The frame loop calls the level's
 * Update, so its clock moves when a test advances frames, while taps act at once through the
 * events the level subscribed to in BindViewToLevel. Taps count after both Start and the binding.
 * Several tests copy the recorders from inside an event handler, because the state at that moment
 * is what proves the order of report, sound, penalty and win.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Audio.h"
#include "game/levels/Level.h"
#include "tests/game/GameTestSupport.h"

using GameScripts::Audio;
using GameScripts::Levels::Level;
using namespace GameScripts::Testing;
using State = Level::LevelState;

namespace {

// Wraps a state in the type that event parameters use, so a test can compare it directly with the
// "result" of a recorded finish_level event.
Analytics::AnalyticsValue Result(State state) {
    return Analytics::AnalyticsValue(state);
}

class LevelTest : public ::testing::Test {
protected:
    // The clip and the two settings are in place before Awake and OnEnable, since the player picks
    // up its on or off state from the store there. The level does not tick by itself: the last
    // handler ties its Update to the frame loop, and without it Tick would leave the timer
    // unchanged.
    LevelTest() {
        world.assets.Write("Audio/WrongTap.wav", "RIFF");
        world.store.SetInt("VibroEnableed", 1);
        world.store.SetInt("SoundsEnableed", 1);
        audio.Awake();
        audio.OnEnable();
        level.TimerChanged.Add([this](float t) { timerEvents.push_back(t); });
        level.DifferentCountChanged.Add([this](int n) { countEvents.push_back(n); });
        world.frames.loop.Update.Add([this](float) { level.Update(); });
    }

    void StartAndBind() {
        level.Start();
        level.BindViewToLevel(view);
    }
    // Runs `frames` frames of `dt` seconds each.
    void Tick(int frames, float dt) { world.frames.driver.Advance(frames, dt); }

    // Members are built in declaration order, so the world must stay first: audio and level are
    // constructed from its parts, and level also from config.
    GameWorld world;
    RecordingAudioSource music;
    RecordingAudioSource sound;
    Audio audio{music, sound, world.resources, world.store};
    GameScripts::Configs::LevelConfig config{
        "7", {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}, {17, 18, 19, 20}}};
    // The pair is the countdown and the penalty in seconds: the timer starts at 90, and a wrong
    // tap takes it to 85.
    Level level{config, {90.0f, 5.0f}, {}, 7, world.services};
    FakeLevelView view;
    std::vector<float> timerEvents;
    std::vector<int> countEvents;
};

TEST_F(LevelTest, BeforeStartNothingCountsAndTheClockStandsStill) {
    EXPECT_EQ(level.State(), State::None);
    EXPECT_FLOAT_EQ(level.Timer(), 90.0f);
    // The view is bound without a call to Start, so the taps below show that it is the state, and
    // not a missing subscription, that makes the level ignore them.
    level.BindViewToLevel(view);
    view.TapDifference();
    view.TapWrongPlace();
    Tick(10, 0.5f);
    EXPECT_EQ(level.DifferentCount(), 0);
    EXPECT_FLOAT_EQ(level.Timer(), 90.0f);
    EXPECT_TRUE(timerEvents.empty());
    EXPECT_TRUE(world.analytics.events.empty());
    EXPECT_TRUE(world.haptics.played.empty());
    EXPECT_TRUE(sound.log.empty());
}

TEST_F(LevelTest, StartReportsTheLevelBeforeRaisingLevelStarted) {
    std::vector<std::string> keysAtStart;
    // The handler runs inside Start, so the copied keys show what had been sent by then. Reading
    // them after Start returned could not tell which came first.
    level.LevelStarted.Add([&](Level& l) {
        EXPECT_EQ(&l, &level);
        EXPECT_EQ(l.State(), State::Started);
        keysAtStart = world.analytics.Keys();
    });
    level.Start();
    EXPECT_EQ(keysAtStart, (std::vector<std::string>{"start_level"}));
    EXPECT_EQ(world.analytics.events[0]["level_id"], Analytics::AnalyticsValue("7"));
}

TEST_F(LevelTest, CountdownRaisesOnlyRealChangesAndTheLossComesOnTheTickAfterZero) {
    StartAndBind();
    Tick(1, 0.0f);
    EXPECT_TRUE(timerEvents.empty()) << "setting the same time must raise nothing";
    // Two frames of 30 s each raise their own event: 90 - 30 = 60, then 60 - 30 = 30.
    Tick(2, 30.0f);
    EXPECT_EQ(timerEvents, (std::vector<float>{60.0f, 30.0f}));

    int losses = 0;
    std::vector<std::string> keysAtLoss;
    level.LevelLose.Add([&](Level&) {
        ++losses;
        keysAtLoss = world.analytics.Keys();
    });
    Tick(1, 45.0f);  // 30 - 45 stops at 0
    EXPECT_FLOAT_EQ(level.Timer(), 0.0f);
    EXPECT_EQ(timerEvents.back(), 0.0f);
    EXPECT_EQ(level.State(), State::Started) << "reaching 0 is not yet a loss";
    // This tick finds the timer already at 0 and ends the level. The length of the frame does not
    // matter, since no time is left to take.
    Tick(1, 0.1f);
    EXPECT_EQ(level.State(), State::Lost);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(keysAtLoss, (std::vector<std::string>{"start_level", "finish_level"}));
    EXPECT_EQ(world.analytics.events.back()["result"], Result(State::Lost));
    Tick(5, 1.0f);
    EXPECT_EQ(losses, 1) << "a lost level does not tick";
}

TEST_F(LevelTest, APenaltyBeyondTheTimeLeftStopsAtZeroAndAFindCanStillWin) {
    StartAndBind();
    Tick(1, 88.0f);  // 2 s left
    // 2 - 5 would be -3, but the timer is stored and reported as 0. The level stays in Started
    // because the loss is decided in a tick and a tap does not run one.
    view.TapWrongPlace();
    EXPECT_FLOAT_EQ(level.Timer(), 0.0f);
    EXPECT_EQ(timerEvents.back(), 0.0f);
    const std::size_t eventsAtZero = timerEvents.size();
    view.TapWrongPlace();  // asks for -5 again: stored 0 differs from -5, so it raises 0 again
    EXPECT_EQ(timerEvents.size(), eventsAtZero + 1);
    EXPECT_EQ(timerEvents.back(), 0.0f);

    bool won = false;
    level.LevelWin.Add([&](Level&) { won = true; });
    // No frame passes between the penalty and these five finds, so the level is still running at 0
    // and the fifth find wins it.
    for (int i = 0; i < 5; ++i) view.TapDifference();
    EXPECT_TRUE(won);
    EXPECT_EQ(level.State(), State::Won);
    Tick(1, 0.1f);
    EXPECT_EQ(level.State(), State::Won) << "a won level is not lost by the next tick";
}

TEST_F(LevelTest, AWrongTapReportsThenPlaysTheSoundThenTakesTheTime) {
    StartAndBind();
    std::vector<std::string> keysAtPenalty;
    std::vector<std::string> soundAtPenalty;
    // Added after Start, so the next timer change it sees is the penalty itself. Both copies must
    // already hold their entry by then: the report goes first, the sound second and the 5 s last.
    level.TimerChanged.Add([&](float) {
        keysAtPenalty = world.analytics.Keys();
        soundAtPenalty = sound.log;
    });
    view.TapWrongPlace();
    EXPECT_FLOAT_EQ(level.Timer(), 85.0f);
    EXPECT_EQ(keysAtPenalty, (std::vector<std::string>{"start_level", "wrong_action"}));
    EXPECT_EQ(soundAtPenalty, (std::vector<std::string>{"play Audio/WrongTap"}));
    const SentEvent& wrong = world.analytics.events.back();
    // Stops the test here if the count differs, because the next line indexes into the parameters.
    ASSERT_EQ(wrong.parameters.size(), 2u);
    EXPECT_EQ(wrong.parameters[0].first, "level_id");
    EXPECT_EQ(wrong["action_id"], Analytics::AnalyticsValue("wrong_click"));
}

TEST_F(LevelTest, PausedLevelsKeepTheirTimeButStillCountFindsAndPenalties) {
    StartAndBind();
    level.Pause();
    // Ten seconds pass without being taken. After the penalty the timer is 90 - 5 = 85, and the
    // one second after Unpause brings it to 84, so the paused time is not charged later.
    Tick(10, 1.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 90.0f);
    view.TapWrongPlace();
    view.TapDifference();
    EXPECT_FLOAT_EQ(level.Timer(), 85.0f);
    EXPECT_EQ(level.DifferentCount(), 1);
    level.Unpause();
    Tick(1, 1.0f);
    EXPECT_FLOAT_EQ(level.Timer(), 84.0f);
}

TEST_F(LevelTest, TheLastFindRunsTheWholeWinBeforeTheVibration) {
    StartAndBind();
    std::vector<std::string> sequence;
    level.DifferentCountChanged.Add(
        [&](int n) { sequence.push_back("count " + std::to_string(n)); });
    // These checks run in the middle of the fifth find. The count has been raised, the view
    // released, the state set and the report sent, but the fifth vibration is still to come, hence
    // 4 here and 5 once the loop is done.
    level.LevelWin.Add([&](Level& l) {
        EXPECT_EQ(view.DifferentClicked.Count(), 0u) << "unsubscribed before the win is raised";
        EXPECT_EQ(view.WrongPlaceClicked.Count(), 0u);
        EXPECT_EQ(l.State(), State::Won);
        EXPECT_EQ(world.analytics.events.back().key, "finish_level");
        EXPECT_EQ(world.analytics.events.back()["result"], Result(State::Won));
        sequence.push_back("win, vibrations so far " + std::to_string(world.haptics.played.size()));
    });
    for (int i = 0; i < 5; ++i) view.TapDifference();
    EXPECT_EQ(sequence, (std::vector<std::string>{"count 1", "count 2", "count 3", "count 4",
                                                  "count 5", "win, vibrations so far 4"}));
    EXPECT_EQ(world.haptics.played,
              std::vector<Engine::HapticPattern>(5, Engine::HapticPattern::RigidImpact));
    view.TapDifference();
    EXPECT_EQ(level.DifferentCount(), 5) << "a won level no longer listens";
}

TEST_F(LevelTest, FindsVibrateOnlyWhenVibrationIsStoredAsOne) {
    // -1 is not stored: it selects the pass in which the key is deleted, so a missing setting is
    // covered as well as 0 and 2.
    for (int stored : {0, 2, -1}) {
        world.haptics.played.clear();
        if (stored < 0) {
            world.store.DeleteKey("VibroEnableed");
        } else {
            world.store.SetInt("VibroEnableed", stored);
        }
        // A new level for each pass starts from zero finds. The frame loop handler updates only
        // the fixture's level, so the clock of this one never moves.
        GameScripts::Levels::Level other{config, {90.0f, 5.0f}, {}, 1, world.services};
        FakeLevelView board;
        other.Start();
        other.BindViewToLevel(board);
        board.TapDifference();
        EXPECT_EQ(other.DifferentCount(), 1);
        EXPECT_TRUE(world.haptics.played.empty()) << "stored " << stored;
    }
}

TEST_F(LevelTest, ALostLevelSolvedByShowSolutionIsWonAndReportedTwice) {
    StartAndBind();
    view.TapDifference();
    view.TapDifference();
    // The first tick uses up the whole 90 s and leaves the level running at 0. The second one
    // turns that into the loss.
    Tick(1, 90.0f);
    Tick(1, 0.1f);
    ASSERT_EQ(level.State(), State::Lost);

    int wins = 0;
    level.LevelWin.Add([&](Level&) { ++wins; });
    level.ShowSolution();
    EXPECT_EQ(view.solutionsShown, 1);
    EXPECT_EQ(level.State(), State::Won);
    EXPECT_EQ(wins, 1);
    // ShowSolution wins without counting the three remaining differences as finds, so the count
    // stays at the two that were tapped.
    EXPECT_EQ(level.DifferentCount(), 2);
    std::vector<Analytics::AnalyticsValue> results;
    // Gathers the results in the order sent. The loss must stay in the list ahead of the win,
    // since the later win adds a report and does not replace the first.
    for (const SentEvent& e : world.analytics.events) {
        if (e.key == "finish_level") results.push_back(e["result"]);
    }
    EXPECT_EQ(results, (std::vector{Result(State::Lost), Result(State::Won)}));

    level.ShowSolution();
    EXPECT_EQ(wins, 1) << "a won level cannot be won again";
}

TEST_F(LevelTest, AnUnboundLevelNoLongerHearsTheBoard) {
    StartAndBind();
    // UnbindView is the counterpart of BindViewToLevel. The level is still started, so the
    // unchanged count and timer come from the lost subscription alone.
    level.UnbindView();
    view.TapDifference();
    view.TapWrongPlace();
    EXPECT_EQ(level.DifferentCount(), 0);
    EXPECT_FLOAT_EQ(level.Timer(), 90.0f);
    EXPECT_EQ(view.DifferentClicked.Count(), 0u);
}

}  // namespace
