/*
 * Plays small scripts against a fake host and compares what happened, frame by frame, with an
 * expected log. Play parses the text, then calls BeforeFrame and AfterFrame in turn until the
 * runner finishes or a frame limit is reached. The runner acts on the host in BeforeFrame, and
 * AfterFrame tells it how much game time the frame took. The host stamps each entry with its frame
 * number, so the tests can check timing as well as order.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"

namespace App {
namespace {

using Type = Engine::UI::PointerInput::Type;

// Records what the script did, and in which frame.
class RecordingHost final : public IScriptHost {
public:
    void ScriptPointer(Type type, int id, float x, float y) override {
        // Indexed by the numeric value of the pointer type, so the order here must match the
        // enum's.
        const char* names[] = {"down", "move", "up", "cancel"};
        Note(fmt::format("{} {} {} {}", names[static_cast<int>(type)], id, x, y));
    }
    void ScriptKey(std::string_view name) override { Note(fmt::format("key {}", name)); }
    void ScriptScreenshot(const std::filesystem::path& path) override {
        Note("screenshot " + path.string());
    }
    void ScriptQuit() override { Note("quit"); }
    // The attempt is noted before the result is decided, so a failing cheat shows in the log too.
    // The name is read with front(), so words must not be empty.
    Engine::Result<std::string> ScriptCheat(const std::vector<std::string>& words) override {
        std::string line = "cheat";
        for (const std::string& word : words) line += " [" + word + "]";
        Note(line);
        if (words.front() == "Broken")
            return Engine::Result<std::string>::Failure("\"Broken\" is broken");
        return std::string("done");
    }
    // GameWindow/Close and every difference show from frame `targetsFrom` on, as a panel does
    // once its pictures are ready.
    Engine::Result<Engine::UI::Vector2> ScriptFindNode(std::string_view windowAndName) override {
        // A lookup fails either because it is too early or because the node is not the one this
        // host knows. The message is the same for both, and the runner's failure text is expected
        // to carry it.
        if (frame < targetsFrom || windowAndName != "GameWindow/Close") {
            const std::size_t slash = windowAndName.find('/');
            return Engine::Result<Engine::UI::Vector2>::Failure(
                fmt::format("window '{}' has no active node '{}'", windowAndName.substr(0, slash),
                            windowAndName.substr(slash + 1)));
        }
        return Engine::UI::Vector2{5, 6};
    }
    Engine::Result<Engine::UI::Vector2> ScriptFindDifference(int difference, bool bottom) override {
        if (frame < targetsFrom)
            return Engine::Result<Engine::UI::Vector2>::Failure("no level is shown");
        // The position encodes the request: difference 2 at the bottom gives 20 20, and difference
        // 3 at the top gives 30 10.
        return Engine::UI::Vector2{10.0f * difference, bottom ? 20.0f : 10.0f};
    }

    // Advanced by the test's loop, not by the host; it must move once per BeforeFrame and
    // AfterFrame pair for the stamps to be right.
    int frame = 0;
    int targetsFrom = 0;
    std::vector<std::string> log;

private:
    void Note(const std::string& what) { log.push_back(fmt::format("{}: {}", frame, what)); }
};

// Returns the host's log plus an "end" entry with the number of frames run, and the failure text
// if there is one. A script that does all its work in frame 0 therefore ends with "1: end". The
// default limit of 100 frames stops a script that would not finish.
std::vector<std::string> Play(const char* script, float dt, int maxFrames = 100,
                              int targetsFrom = 0) {
    auto commands = ParseScript(script, "t");
    EXPECT_TRUE(commands.Ok()) << commands.ErrorMessage();
    ScriptRunner runner(std::move(*commands));
    RecordingHost host;
    host.targetsFrom = targetsFrom;
    for (; host.frame < maxFrames && !runner.Finished(); ++host.frame) {
        runner.BeforeFrame(host);
        runner.AfterFrame(dt);
    }
    host.log.push_back(fmt::format("{}: end", host.frame));
    if (!runner.Failure().empty()) host.log.push_back("failed: " + runner.Failure());
    return host.log;
}

// The first cheat has no input before it and runs in frame 0 ahead of the key. The tap is released
// in frame 2, so the last cheat runs in frame 3.
TEST(ScriptRunnerTest, CheatsRunInScriptOrderAfterTheInputBeforeThem) {
    // A cheat acts at once, so one after input lines waits for the frame that delivers them.
    EXPECT_THAT(
        Play("cheat \"Add Hint\" 10\nkey A\ncheat \"Full Live\"\ntap 1 2\ncheat X", 0.1f),
        ::testing::ElementsAre("0: cheat [Add Hint] [10]", "0: key A", "1: cheat [Full Live]",
                               "1: down 0 1 2", "2: up 0 1 2", "3: cheat [X]", "4: end"));
}

// The runner asks the host to quit in the same frame as the failure, and key B is never sent.
TEST(ScriptRunnerTest, AFailedCheatEndsTheRunNamingItsLine) {
    EXPECT_THAT(Play("key A\nframes 2\ncheat Broken 1\nkey B", 0.1f),
                ::testing::ElementsAre("0: key A", "2: cheat [Broken] [1]", "2: quit", "3: end",
                                       "failed: line 3: \"Broken\" is broken"));
}

// A wait ends with the first frame that reaches its time: 0.25 s at 0.1 s a frame takes three
// frames. Zero waits take no frame, so key B still runs in frame 0.
TEST(ScriptRunnerTest, FramesAndWaitsLetTheRightNumberOfFramesRun) {
    EXPECT_THAT(Play("key A\nframes 3\nkey B", 0.1f),
                ::testing::ElementsAre("0: key A", "3: key B", "4: end"));
    // One second at 0.1 s a frame is ten frames, although ten float 0.1s are not exactly 1.
    EXPECT_THAT(Play("wait 1\nkey B", 0.1f), ::testing::ElementsAre("10: key B", "11: end"));
    EXPECT_THAT(Play("wait 1\nkey B", 1.0f / 60), ::testing::ElementsAre("60: key B", "61: end"));
    EXPECT_THAT(Play("wait 0.25\nkey B", 0.1f), ::testing::ElementsAre("3: key B", "4: end"));
    EXPECT_THAT(Play("wait 0\nframes 0\nkey B", 0.1f),
                ::testing::ElementsAre("0: key B", "1: end"));
}

// The second tap's press shares a frame with the first one's release. The release has to come
// first because both use pointer 0.
TEST(ScriptRunnerTest, ATapReleasesOneFrameAfterItsPress) {
    EXPECT_THAT(Play("tap 10 20\ntap 30 40\nkey X", 0.1f),
                ::testing::ElementsAre("0: down 0 10 20", "1: up 0 10 20", "1: down 0 30 40",
                                       "2: up 0 30 40", "2: key X", "3: end"));
}

// Commands without a wait between them share a frame and keep their script order, which lets a
// script hold two pointers down at once.
TEST(ScriptRunnerTest, PointerCommandsRunTogetherUntilAWait) {
    EXPECT_THAT(Play("down 1 0 0\ndown 2 5 5\nframes 1\nmove 1 9 9\nup 1 9 9\nup 2 5 5", 0.1f),
                ::testing::ElementsAre("0: down 1 0 0", "0: down 2 5 5", "1: move 1 9 9",
                                       "1: up 1 9 9", "1: up 2 5 5", "2: end"));
}

TEST(ScriptRunnerTest, QuitEndsTheScriptAndNothingAfterItRuns) {
    EXPECT_THAT(Play("key Y\nquit\nkey Z", 0.1f),
                ::testing::ElementsAre("0: key Y", "0: quit", "1: end"));
}

// Otherwise the second key H would act before the first picture is drawn and could change what it
// shows. Quit waits a frame for the same reason.
TEST(ScriptRunnerTest, AScreenshotHoldsBackTheLinesAfterItUntilItsFrameIsDrawn) {
    EXPECT_THAT(
        Play("key H\nscreenshot a.png\nkey H\ndown 0 1 2\nscreenshot b.png\nquit", 0.1f),
        ::testing::ElementsAre("0: key H", "0: screenshot a.png", "1: key H", "1: down 0 1 2",
                               "1: screenshot b.png", "2: quit", "3: end"));
}

TEST(ScriptRunnerTest, TapsOnANodeOrADifferenceWaitFrameByFrameForTheirTarget) {
    struct Case {
        const char* script;
        int targetsFrom;
        std::vector<std::string> log;
    };
    // Each case pairs a script with the first frame in which its target can be found.
    const Case cases[] = {
        {"tap-node GameWindow/Close\nkey X",
         0,
         {"0: down 0 5 6", "1: up 0 5 6", "1: key X", "2: end"}},
        // The lines after it wait too, and the release still comes a frame after the press.
        {"key H\ntap-node GameWindow/Close\nkey X",
         3,
         {"0: key H", "3: down 0 5 6", "4: up 0 5 6", "4: key X", "5: end"}},
        {"tap-difference 2 bottom\ntap-difference 3",
         4,
         {"4: down 0 20 20", "5: up 0 20 20", "5: down 0 30 10", "6: up 0 30 10", "7: end"}},
        // Shown just before the bound (9.9 s of game time at 0.1 s a frame).
        {"tap-node GameWindow/Close", 99, {"99: down 0 5 6", "100: up 0 5 6", "101: end"}},
    };
    for (const Case& c : cases) {
        // The limit is raised to 200 because the last case needs 101 frames, one more than the
        // default allows.
        EXPECT_THAT(Play(c.script, 0.1f, 200, c.targetsFrom), ::testing::ElementsAreArray(c.log))
            << c.script << " from frame " << c.targetsFrom;
    }
}

TEST(ScriptRunnerTest, ATargetThatNeverShowsFailsAfterTenSecondsOfGameTime) {
    // Far beyond the 1000 frames these runs may take, so the target cannot appear before the
    // limit.
    const int never = 100000;
    // Ten seconds is 100 frames at 0.1 s and 600 at 1/60 s: the bound is game time, not frames.
    EXPECT_THAT(Play("key A\ntap-node GameWindow/Close\nkey B", 0.1f, 1000, never),
                ::testing::ElementsAre("0: key A", "100: quit", "101: end",
                                       "failed: line 2: window 'GameWindow' has no active node "
                                       "'Close'"));
    EXPECT_THAT(
        Play("tap-difference 1", 1.0f / 60, 1000, never),
        ::testing::ElementsAre("600: quit", "601: end", "failed: line 1: no level is shown"));
    // Each line gets its own ten seconds: the wait before a found target does not count.
    EXPECT_THAT(Play("tap-node GameWindow/Close\ntap-node GameWindow/Other", 0.1f, 1000, 50),
                ::testing::ElementsAre("50: down 0 5 6", "51: up 0 5 6", "151: quit", "152: end",
                                       "failed: line 2: window 'GameWindow' has no active node "
                                       "'Other'"));
}

// Drives the runner by hand to look at its state between the two calls of a frame, which Play does
// not expose.
TEST(ScriptRunnerTest, AWaitingTapKeepsTheRunGoingOnItsLine) {
    auto commands = ParseScript("key A\ntap-node GameWindow/Close", "t");
    ASSERT_TRUE(commands.Ok());
    ScriptRunner runner(std::move(*commands));
    RecordingHost host;
    host.targetsFrom = 5;
    for (; host.frame < 5; ++host.frame) {
        runner.BeforeFrame(host);
        EXPECT_FALSE(runner.Finished()) << host.frame;
        // Key A has already run in frame 0, so even then the current line is the waiting tap's.
        EXPECT_EQ(runner.CurrentLine(), 2) << host.frame;
        runner.AfterFrame(0.1f);
    }
    // The frame counter is now 5, the first frame in which the host finds the node, so this call
    // sends the press.
    runner.BeforeFrame(host);
    EXPECT_THAT(host.log, ::testing::ElementsAre("0: key A", "5: down 0 5 6"));
}

}  // namespace
}  // namespace App
