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
        const char* names[] = {"down", "move", "up", "cancel"};
        Note(fmt::format("{} {} {} {}", names[static_cast<int>(type)], id, x, y));
    }
    void ScriptKey(std::string_view name) override { Note(fmt::format("key {}", name)); }
    void ScriptScreenshot(const std::filesystem::path& path) override {
        Note("screenshot " + path.string());
    }
    void ScriptQuit() override { Note("quit"); }
    Engine::Result<std::string> ScriptCheat(const std::vector<std::string>& words) override {
        std::string line = "cheat";
        for (const std::string& word : words) line += " [" + word + "]";
        Note(line);
        if (words.front() == "Broken")
            return Engine::Result<std::string>::Failure("\"Broken\" is broken");
        return std::string("done");
    }

    int frame = 0;
    std::vector<std::string> log;

private:
    void Note(const std::string& what) { log.push_back(fmt::format("{}: {}", frame, what)); }
};

std::vector<std::string> Play(const char* script, float dt, int maxFrames = 100) {
    auto commands = ParseScript(script, "t");
    EXPECT_TRUE(commands.Ok()) << commands.ErrorMessage();
    ScriptRunner runner(std::move(*commands));
    RecordingHost host;
    for (; host.frame < maxFrames && !runner.Finished(); ++host.frame) {
        runner.BeforeFrame(host);
        runner.AfterFrame(dt);
    }
    host.log.push_back(fmt::format("{}: end", host.frame));
    if (!runner.Failure().empty()) host.log.push_back("failed: " + runner.Failure());
    return host.log;
}

TEST(ScriptRunnerTest, CheatsRunInScriptOrderAfterTheInputBeforeThem) {
    // A cheat acts at once, so one after input lines waits for the frame that delivers them.
    EXPECT_THAT(
        Play("cheat \"Add Hint\" 10\nkey A\ncheat \"Full Live\"\ntap 1 2\ncheat X", 0.1f),
        ::testing::ElementsAre("0: cheat [Add Hint] [10]", "0: key A", "1: cheat [Full Live]",
                               "1: down 0 1 2", "2: up 0 1 2", "3: cheat [X]", "4: end"));
}

TEST(ScriptRunnerTest, AFailedCheatEndsTheRunNamingItsLine) {
    EXPECT_THAT(Play("key A\nframes 2\ncheat Broken 1\nkey B", 0.1f),
                ::testing::ElementsAre("0: key A", "2: cheat [Broken] [1]", "2: quit", "3: end",
                                       "failed: line 3: \"Broken\" is broken"));
}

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

TEST(ScriptRunnerTest, ATapReleasesOneFrameAfterItsPress) {
    EXPECT_THAT(Play("tap 10 20\ntap 30 40\nkey X", 0.1f),
                ::testing::ElementsAre("0: down 0 10 20", "1: up 0 10 20", "1: down 0 30 40",
                                       "2: up 0 30 40", "2: key X", "3: end"));
}

TEST(ScriptRunnerTest, PointerCommandsRunTogetherUntilAWait) {
    EXPECT_THAT(Play("down 1 0 0\ndown 2 5 5\nframes 1\nmove 1 9 9\nup 1 9 9\nup 2 5 5", 0.1f),
                ::testing::ElementsAre("0: down 1 0 0", "0: down 2 5 5", "1: move 1 9 9",
                                       "1: up 1 9 9", "1: up 2 5 5", "2: end"));
}

TEST(ScriptRunnerTest, QuitEndsTheScriptAndNothingAfterItRuns) {
    EXPECT_THAT(Play("key Y\nquit\nkey Z", 0.1f),
                ::testing::ElementsAre("0: key Y", "0: quit", "1: end"));
}

TEST(ScriptRunnerTest, AScreenshotHoldsBackTheLinesAfterItUntilItsFrameIsDrawn) {
    EXPECT_THAT(
        Play("key H\nscreenshot a.png\nkey H\ndown 0 1 2\nscreenshot b.png\nquit", 0.1f),
        ::testing::ElementsAre("0: key H", "0: screenshot a.png", "1: key H", "1: down 0 1 2",
                               "1: screenshot b.png", "2: quit", "3: end"));
}

}  // namespace
}  // namespace App
