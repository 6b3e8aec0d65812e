// Plays the game through the real executable from an empty data folder: the lobby, Play, the
// help panel dismissed, a hint, level 1 won by tapping its five differences, the win window's
// next level, level 2 lost by waiting out the clock with a wrong tap on the way, the lose window's
// solution and the win window again, then level 3 left through the back button and the quit
// prompt's close. Buttons and differences are tapped by name and number (tap-node,
// tap-difference); the wrong tap is a spot clear of every frame of the level list, placed
// with the game screen's layout. A second run with the clock moved past the lives' recovery
// time starts with every life back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// The game screen's top picture at rest, on the 1080 x 1920 canvas with the origin top-left:
// the board spans 420 to 1670 units from the top, its two 1020 x 564 pictures 30 apart.
constexpr float PictureLeft = 30;
constexpr float PictureTop = 466;
constexpr float PictureScale = 1020.0f / 1928;

using Frames = std::vector<std::vector<int>>;

std::vector<Frames> ReadLevels(const fs::path& assets) {
    std::ifstream in(assets / "LevelsConfig.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<Frames> levels;
    for (const auto& level : list) levels.push_back(level.at("frames").get<Frames>());
    return levels;
}

std::string TapOnTop(float x, float y) {
    std::ostringstream line;
    line << "tap " << PictureLeft + x * PictureScale << ' ' << PictureTop + y * PictureScale
         << '\n';
    return line.str();
}

// A spot at least 60 source pixels clear of every frame.
std::string WrongTap(const Frames& frames) {
    for (int gy = 1; gy < 10; ++gy) {
        for (int gx = 1; gx < 10; ++gx) {
            const float x = 1928.0f * static_cast<float>(gx) / 10;
            const float y = 1066.0f * static_cast<float>(gy) / 10;
            bool clear = true;
            for (const auto& f : frames) {
                if (x >= f[0] - 60 && x <= f[0] + f[2] + 60 && y >= f[1] - 60 &&
                    y <= f[1] + f[3] + 60) {
                    clear = false;
                }
            }
            if (clear) return TapOnTop(x, y);
        }
    }
    return {};
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int RunGame(const fs::path& work, const std::string& script, const std::string& extra) {
    std::ofstream(work / "play.txt") << script;
    const std::string command = std::string("\"") + SPOTDIFF_EXECUTABLE + "\" --headless" +
                                " --assets \"" + SPOTDIFF_ASSETS_DIR + "\" --data-dir \"" +
                                (work / "data").string() + "\" --script \"" +
                                (work / "play.txt").string() +
                                "\" --fixed-dt 0.0166 --seed 7 --log-modules 4 --scene Lobby " +
                                extra + " > \"" + (work / "out.txt").string() + "\" 2>&1";
    return std::system(command.c_str());
}

// The analytics events of the log, one "key param - value, ..." line each, in order.
std::vector<std::string> Events(const std::string& log) {
    std::vector<std::string> events;
    std::istringstream lines(log);
    std::string line;
    const std::string marker = "[Foundation.Analytics] sending event '";
    bool inEvent = false;
    while (std::getline(lines, line)) {
        // Parameters follow on the entry's indented continuation lines.
        if (inEvent && line.starts_with("    ")) {
            events.back() += " " + line.substr(4);
            continue;
        }
        const auto at = line.find(marker);
        inEvent = at != std::string::npos;
        if (!inEvent) continue;
        const std::string rest = line.substr(at + marker.size());
        events.push_back(rest.substr(0, rest.find('\'')));
    }
    return events;
}

// Whether `wanted` appear in `events` in this order (other events may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& events,
                                   const std::vector<std::string>& wanted) {
    std::size_t next = 0;
    for (const std::string& e : events) {
        if (next < wanted.size() && e == wanted[next]) ++next;
    }
    if (next == wanted.size()) return ::testing::AssertionSuccess();
    std::string all;
    for (const std::string& e : events) all += "\n  " + e;
    return ::testing::AssertionFailure() << "missing from the event " << next << ": \""
                                         << wanted[next] << "\"; the log has:" << all;
}

TEST(GamePlaythrough, WinLoseSolutionQuitThenLivesComeBackOverTime) {
    const fs::path assets = SPOTDIFF_ASSETS_DIR;
    ASSERT_TRUE(fs::exists(assets / "LevelsConfig.json")) << "build the assets first";
    const std::vector<Frames> levels = ReadLevels(assets);
    ASSERT_GE(levels.size(), 3u);
    for (const Frames& frames : levels) ASSERT_GE(frames.size(), 5u);

    const fs::path work = fs::path(testing::TempDir()) / "screen_playthrough";
    fs::remove_all(work);
    fs::create_directories(work);

    std::string script = "wait 3\n";  // start-up: config store, lobby
    script += "tap-node LobbyWindow/playGameButton\nwait 1\n";
    script += "tap-node GameWindow/Close\nwait 0.5\n";  // the help panel's "Got it!"
    script += "tap-node GameWindow/useHintButton\nwait 0.5\n";
    for (int i = 1; i <= 5; ++i) script += "tap-difference " + std::to_string(i) + "\nframes 5\n";
    script += "wait 3.5\ntap-node WinWindow/nextLevelButton\nwait 1\n";
    script += WrongTap(levels[1]) + "wait 92\n";
    script += "tap-node LoseWindow/solutionButton\nwait 3.5\n";
    script += "tap-node WinWindow/nextLevelButton\nwait 1\n";
    script += "tap-node GameWindow/backButton\nwait 0.6\n";
    script += "tap-node CloseWindow/closeButton\nwait 1\nquit\n";
    ASSERT_EQ(RunGame(work, script, ""), 0) << ReadAll(work / "out.txt");

    const std::string log = ReadAll(work / "data" / "log.txt");
    EXPECT_TRUE(InOrder(Events(log), {
                                         "open_screen screen_id - Lobby",
                                         "open_screen screen_id - Game",
                                         "start_level level_id - 1",
                                         "use_hint level_id - 1",
                                         "finish_level level_id - 1 result - Won",
                                         "open_screen screen_id - Win",
                                         "start_level level_id - 2",
                                         "wrong_action level_id - 2 action_id - wrong_click",
                                         "finish_level level_id - 2 result - Lost",
                                         "open_screen screen_id - Lose",
                                         "finish_level level_id - 2 result - Won",
                                         "open_screen screen_id - Win",
                                         "start_level level_id - 3",
                                         "open_screen screen_id - Close",
                                         "open_screen screen_id - Lobby",
                                     }));
    {
        Engine::SqliteKeyValueStore save(work / "data");
        EXPECT_EQ(save.GetInt("Level", -1), 2);
        EXPECT_EQ(save.GetInt("Health", -1), 3);  // the loss and the quit
        EXPECT_EQ(save.GetInt("Tutorial", 0), 1);
    }

    // Two hours later by the game's clock: every life is back from the start.
    ASSERT_EQ(RunGame(work, "wait 3\nquit\n", "--clock-offset 7200"), 0)
        << ReadAll(work / "out.txt");
    Engine::SqliteKeyValueStore save(work / "data");
    EXPECT_EQ(save.GetInt("Health", -1), 5);
    EXPECT_EQ(save.GetInt("Level", -1), 2);
}

}  // namespace
