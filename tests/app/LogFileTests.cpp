/*
 * Checks the log on real files: how it splits output over a limited set of files, and how it lays
 * out messages that span several lines. Both tests point the global log at a fresh directory,
 * write messages and inspect the result on disk. The log outlives a test, so each ends by calling
 * Init with another directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

TEST(LogFileTest, TheFileRotatesAndOnlyAFewOldFilesAreKept) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("spotdiff-log-" + std::to_string(getpid()));
    // Files left from an earlier run would upset the existence and size checks.
    fs::remove_all(dir);
    Engine::Log::Init(dir, false, Engine::Log::FileLimits{4096, 2});
    const std::string line(100, 'x');
    // That is far more than three files of 4096 bytes hold, so the oldest lines have to be
    // dropped.
    for (int i = 0; i < 400; ++i) Engine::Log::Error("line {} {}", i, line);  // about 50 KB
    Engine::Log::Error("the last line");

    EXPECT_TRUE(fs::exists(dir / "log.txt"));
    EXPECT_TRUE(fs::exists(dir / "log.1.txt"));
    EXPECT_TRUE(fs::exists(dir / "log.2.txt"));
    EXPECT_FALSE(fs::exists(dir / "log.3.txt"));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // An entry here takes about 140 bytes, so 200 spare bytes cover one that crosses the
        // limit.
        EXPECT_LE(entry.file_size(), 4096u + 200u) << entry.path();
        total += entry.file_size();
    }
    EXPECT_LE(total, 3u * (4096u + 200u));
    Engine::Log::Init(dir / "elsewhere", false);  // let go of the files before removing them
    fs::remove_all(dir);
}

TEST(LogFileTest, TheFileHoldsOneEntryPerMessageWithItsContinuationLinesIndented) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("spotdiff-log-lines-" + std::to_string(getpid()));
    fs::remove_all(dir);
    Engine::Log::Init(dir, false);
    Engine::Log::Info("sending event '{}' with parameters:\n\rlevel_id - 3\n\rresult - Won\n\r",
                      "finish_level");
    Engine::Log::Warning("forged?\n2027-01-01 00:00:00.000 [error] \x1b[31mno");
    Engine::Log::Init(dir / "elsewhere", false);
    std::string text;
    {
        std::ifstream in(dir / "log.txt");
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    // Three lines come from the first message, whose trailing break adds none, and two from the
    // second.
    ASSERT_EQ(lines.size(), 5u) << text;
    EXPECT_NE(lines[0].find("[info] sending event 'finish_level' with parameters:"),
              std::string::npos);
    EXPECT_EQ(lines[1], "    level_id - 3");
    EXPECT_EQ(lines[2], "    result - Won");
    EXPECT_NE(lines[3].find("[warning] forged?"), std::string::npos);
    // The indent keeps message text from passing for an entry of its own, and the escape byte
    // comes out as four visible characters.
    EXPECT_EQ(lines[4], "    2027-01-01 00:00:00.000 [error] \\x1b[31mno");
    fs::remove_all(dir);
}

}  // namespace
