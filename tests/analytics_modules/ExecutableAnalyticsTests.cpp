// The real executable plays level 1 headless, once uploading to the loopback collector (with
// assets whose initializers hold test keys: without a key nothing is uploaded) and once with no
// endpoint (the requests then are lines of the data folder's .jsonl files).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

    // The assets with test keys in the three initializers: the other files are hard links
    // (copies where the file system has none).
    fs::path KeyedAssets() {
        const fs::path keyed = work / "assets";
        fs::remove_all(keyed);
        fs::create_directories(keyed);
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            const fs::path target = keyed / fs::relative(entry.path(), assets);
            if (entry.is_directory()) {
                fs::create_directories(target);
                continue;
            }
            std::error_code error;
            fs::create_hard_link(entry.path(), target, error);
            if (error) fs::copy_file(entry.path(), target);
        }
        const auto rewrite = [&](const char* name, const std::function<void(json&)>& edit) {
            const fs::path path = keyed / "Initializers" / name;
            json asset = json::parse(GameScripts::Levels::Testing::ReadAll(path));
            edit(asset);
            fs::remove(path);
            std::ofstream(path) << asset.dump(2);
        };
        rewrite("AmplitudeServiceInitializer.json",
                [](json& a) { a["settings"]["apiKey"] = "test-key"; });
        rewrite("AppsFlyerServiceInitializer.json", [](json& a) {
            a["settings"]["appID"] = "id42";
            a["settings"]["devKey"] = "test-dev-key";
        });
        rewrite("FacebookServiceInitializer.json", [](json& a) {
            a["client"]["appID"] = "424242";
            a["client"]["clientToken"] = "test-token";
        });
        return keyed;
    }

    void Play(const std::string& extra, const fs::path& assetsDir = {}) {
        const std::string command =
            std::string("\"") + SPOTDIFF_EXECUTABLE + "\" --headless --assets \"" +
            (assetsDir.empty() ? assets : assetsDir).string() + "\" --data-dir \"" +
            (work / "data").string() + "\" --script \"" + (work / "play.txt").string() +
            "\" --fixed-dt 0.016 --preview-level 1 " + extra + " > \"" +
            (work / "out.txt").string() + "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0)
            << GameScripts::Levels::Testing::ReadAll(work / "out.txt");
    }

    // The events of the requests in a service's .jsonl file.
    std::vector<json> Lines(const std::string& service) {
        std::vector<json> events;
        std::ifstream in(work / "data" / "analytics" / (service + ".jsonl"));
        for (std::string line; std::getline(in, line);) {
            const json request = json::parse(line);
            for (const char* list : {"events", "custom_events"}) {
                if (request.contains(list)) {
                    for (const json& event : request[list]) events.push_back(event);
                }
            }
            if (request.contains("event_name")) events.push_back(request);
        }
        return events;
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
    ASSERT_NE(collector.Start(), 0);
    collector.SetAppsFlyerDevKey("test-dev-key");
    Play("--analytics-endpoint " + collector.BaseUrl(), KeyedAssets());
    EXPECT_EQ(Named(collector.Accepted("amplitude"), "event_type"), LevelEvents);
    EXPECT_EQ(Named(collector.Accepted("appsflyer"), "event_name"), LevelEvents);
    EXPECT_EQ(Named(collector.Accepted("facebook"), "_eventName"), LevelEvents);
    std::map<std::string, int> requests;
    for (const auto& request : collector.Requests()) {
        EXPECT_EQ(request.problem, "") << request.service << " " << request.body.dump();
        ++requests[request.service];
    }
    // A short level is one batch each for the two services that take batches (sent at the
    // quit); AppsFlyer takes one event a request, after the first open.
    EXPECT_EQ(requests["amplitude"], 1);
    EXPECT_EQ(requests["facebook"], 1);
    std::vector<std::string> appsFlyerKinds;
    for (const auto& request : collector.Requests()) {
        if (request.service == "appsflyer") appsFlyerKinds.push_back(request.kind);
    }
    ASSERT_FALSE(appsFlyerKinds.empty());
    EXPECT_EQ(appsFlyerKinds.front(), "first_open");
    // Nothing went to the files.
    EXPECT_TRUE(Lines("amplitude").empty());
}

TEST_F(ExecutableAnalyticsTest, WithoutAnEndpointThePlayedLevelIsInTheThreeFiles) {
    Play("");
    EXPECT_EQ(Named(Lines("amplitude"), "event_type"), LevelEvents);
    EXPECT_EQ(Named(Lines("appsflyer"), "event_name"), LevelEvents);
    EXPECT_EQ(Named(Lines("facebook"), "_eventName"), LevelEvents);
    // The install's ids are kept beside them.
    EXPECT_TRUE(fs::exists(work / "data" / "analytics" / "device_id"));
    EXPECT_TRUE(fs::exists(work / "data" / "analytics" / "appsflyer_id"));
}

}  // namespace
}  // namespace Quorvel::Modules
