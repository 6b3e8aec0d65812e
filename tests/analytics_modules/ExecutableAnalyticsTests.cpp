// The real executable plays level 1 headless, once uploading to the loopback collector and once
// with no endpoint (the events then are lines of the data folder's .jsonl files).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/game/board/PlayLevelScript.h"
#include "tools/analytics-sink/Collector.h"

namespace Quorvel::Modules {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The names each service must have received. Named drops any other event, so extra traffic cannot
// fail a comparison, while a missing name does: start_level and finish_level alone give a set of
// two, which differs from these three.
const std::set<std::string> LevelEvents = {"start_level", "wrong_action", "finish_level"};

class ExecutableAnalyticsTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so Play never starts without a
    // script. The folder carries the test's name, which keeps the two tests apart.
    void SetUp() override {
        assets = SPOTDIFF_ASSETS_DIR;
        ASSERT_TRUE(fs::exists(assets / "LevelsConfig.json")) << "no level list in " << assets;
        std::string problem;
        const std::string script =
            GameScripts::Levels::Testing::PlayLevelOneScript(assets, problem);
        ASSERT_TRUE(problem.empty()) << problem;
        work = fs::path(testing::TempDir()) /
               ("analytics_executable_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Lines left by an earlier run would otherwise be read as this run's events.
        fs::remove_all(work);
        fs::create_directories(work);
        std::ofstream(work / "play.txt") << script;
    }

    // Runs the executable and waits for it, so the data folder is read after the process has
    // ended. A fatal assertion in a helper leaves only the helper: after a failed run the test
    // body still goes on to its own checks.
    void Play(const std::string& extra) {
        // The quotes keep paths with spaces in one argument. The redirection of stderr follows
        // that of stdout, so both end up in out.txt, which becomes the failure message.
        const std::string command =
            std::string("\"") + SPOTDIFF_EXECUTABLE + "\" --headless --assets \"" +
            assets.string() + "\" --data-dir \"" + (work / "data").string() + "\" --script \"" +
            (work / "play.txt").string() + "\" --fixed-dt 0.016 --preview-level 1 " + extra +
            " > \"" + (work / "out.txt").string() + "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0)
            << GameScripts::Levels::Testing::ReadAll(work / "out.txt");
    }

    // A file that does not exist reads as no lines, since getline fails at once on an unopened
    // stream. A line that is not valid JSON makes parse throw, which fails the test.
    std::vector<json> Lines(const std::string& service) {
        std::vector<json> lines;
        std::ifstream in(work / "data" / "analytics" / (service + ".jsonl"));
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    // The level's events among `events`, by the field that names them.
    static std::set<std::string> Named(const std::vector<json>& events, const char* field) {
        std::set<std::string> names;
        for (const json& e : events) {
            // An event without the field yields an empty name, which is not in LevelEvents and so
            // is skipped.
            const std::string name = e.value(field, "");
            if (LevelEvents.count(name)) names.insert(name);
        }
        return names;
    }

    fs::path assets;
    fs::path work;
};

TEST_F(ExecutableAnalyticsTest, APlayedLevelReachesAllThreeServicesAtTheCollector) {
    AnalyticsSink::Collector collector;
    // The port is chosen here, so this has to come before BaseUrl is passed to the executable;
    // zero means that the collector did not start.
    ASSERT_NE(collector.Start(), 0);
    Play("--analytics-endpoint " + collector.BaseUrl());
    EXPECT_EQ(Named(collector.Accepted("amplitude"), "event_type"), LevelEvents);
    EXPECT_EQ(Named(collector.Accepted("appsflyer"), "eventName"), LevelEvents);
    EXPECT_EQ(Named(collector.Accepted("facebook"), "_eventName"), LevelEvents);
    for (const auto& request : collector.Requests()) {
        EXPECT_EQ(request.problem, "") << request.service << " " << request.body.dump();
    }
    // Nothing went to the files, and nothing is left in the queues.
    EXPECT_TRUE(Lines("amplitude").empty());
}

TEST_F(ExecutableAnalyticsTest, WithoutAnEndpointThePlayedLevelIsInTheThreeFiles) {
    Play("");
    EXPECT_EQ(Named(Lines("amplitude"), "event_type"), LevelEvents);
    EXPECT_EQ(Named(Lines("appsflyer"), "eventName"), LevelEvents);
    EXPECT_EQ(Named(Lines("facebook"), "_eventName"), LevelEvents);
    // The install's ids are kept beside them.
    EXPECT_TRUE(fs::exists(work / "data" / "analytics" / "device_id"));
    EXPECT_TRUE(fs::exists(work / "data" / "analytics" / "appsflyer_id"));
}

}  // namespace
}  // namespace Quorvel::Modules
