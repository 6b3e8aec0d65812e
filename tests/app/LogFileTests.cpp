/*
 * Writes far more log lines than the limits allow and checks on disk which files remain and how
 * large they are.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

TEST(LogFileTest, TheFileRotatesAndOnlyAFewOldFilesAreKept) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("spotdiff-log-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // About 4096 bytes a file and 2 old files beside the current one, so three files at most.
    Engine::Log::Init(dir, false, Engine::Log::FileLimits{4096, 2});
    const std::string line(100, 'x');
    for (int i = 0; i < 400; ++i) Engine::Log::Error("line {} {}", i, line);  // about 50 KB
    Engine::Log::Error("the last line");

    EXPECT_TRUE(fs::exists(dir / "log.txt"));
    EXPECT_TRUE(fs::exists(dir / "log.1.txt"));
    EXPECT_TRUE(fs::exists(dir / "log.2.txt"));
    EXPECT_FALSE(fs::exists(dir / "log.3.txt"));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // The 200 bytes leave room for one line that carries a file past its limit.
        EXPECT_LE(entry.file_size(), 4096u + 200u) << entry.path();
        total += entry.file_size();
    }
    EXPECT_LE(total, 3u * (4096u + 200u));
    Engine::Log::Init(dir / "elsewhere", false);  // let go of the files before removing them
    fs::remove_all(dir);
}

}  // namespace
