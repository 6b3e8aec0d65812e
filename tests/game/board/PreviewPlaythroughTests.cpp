// Plays level 1 in the headless preview (the game screen on that level): one tap on a wrong
// place, then every difference, and reads the log for the level's reports.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/board/PlayLevelScript.h"

namespace GameScripts::Levels {
namespace {

namespace fs = std::filesystem;
using Testing::ReadAll;

TEST(PreviewPlaythrough, WrongTapThenEveryDifferenceWinsTheLevel) {
    const fs::path assets = SPOTDIFF_ASSETS_DIR;
    if (!fs::exists(assets / "LevelsConfig.json")) {
        FAIL() << "no level list in " << assets << " (the build makes it before this test)";
    }
    std::string problem;
    const std::string script = Testing::PlayLevelOneScript(assets, problem);
    // The script is empty when a problem is set, so the test stops here rather than start the game
    // with nothing to play.
    ASSERT_TRUE(problem.empty()) << problem;

    const fs::path work = fs::path(testing::TempDir()) / "board_preview_playthrough";
    // A log.txt left by an earlier run could satisfy the searches below, so the folder starts out
    // empty.
    fs::remove_all(work);
    fs::create_directories(work);

    // The stream is a temporary, closed at the end of this statement, so the script is written out
    // before the game starts.
    std::ofstream(work / "play.txt") << script;

    // The quotes keep paths with spaces whole. The fixed step ties the script's frame counts to
    // game time: its 60 closing frames are 0.96 s however fast the machine is. Both output streams
    // go to out.txt, which is printed when the exit status is not 0.
    const std::string command = std::string("\"") + SPOTDIFF_EXECUTABLE + "\" --headless" +
                                " --assets \"" + assets.string() + "\" --data-dir \"" +
                                (work / "data").string() + "\" --script \"" +
                                (work / "play.txt").string() +
                                "\" --fixed-dt 0.016 --log-modules 4 --preview-level 1 > \"" +
                                (work / "out.txt").string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << ReadAll(work / "out.txt");

    const std::string log = ReadAll(work / "data" / "log.txt");
    EXPECT_NE(log.find("wrong_action"), std::string::npos) << log;
    EXPECT_NE(log.find("finish_level"), std::string::npos) << log;
    EXPECT_NE(log.find("result - Won"), std::string::npos) << log;
    EXPECT_EQ(log.find("result - Lost"), std::string::npos) << log;
}

}  // namespace
}  // namespace GameScripts::Levels
