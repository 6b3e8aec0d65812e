/*
 * Checks the two halves of shifting the game's clock: the command-line option that reads the shift
 * in whole seconds, and the clock that adds it to the wall time. Each half is tested alone; no
 * parsed value is passed to a clock here.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/OffsetClock.h"
#include "engine/core/Clock.h"

namespace App {
namespace {

// Returns an empty string on success and the parser's message on failure. `offset` is written only
// on success.
std::string ParseOffset(const std::vector<std::string>& args, std::int64_t& offset) {
    AppOptions options;
    CLI::App cli;
    AddOptions(cli, options);
    // The first entry stands for the program name; the others borrow from `args`, which outlives
    // the parse.
    std::vector<const char*> argv{"spotdiff"};
    for (const auto& a : args) argv.push_back(a.c_str());
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        return e.what();
    }
    offset = options.launch.clockOffsetSeconds;
    return {};
}

TEST(ClockOffsetOption, ReachesTheLaunchOptionsAndRefusesNonsense) {
    // Starts at -1, so the 0 below must come from the option's default.
    std::int64_t offset = -1;
    EXPECT_EQ(ParseOffset({}, offset), "");
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(ParseOffset({"--clock-offset", "7200"}, offset), "");
    EXPECT_EQ(offset, 7200);
    // The leading minus must be read as part of the value, not as another option.
    EXPECT_EQ(ParseOffset({"--clock-offset", "-60"}, offset), "");
    EXPECT_EQ(offset, -60);
    EXPECT_NE(ParseOffset({"--clock-offset", "soon"}, offset), "");
    EXPECT_NE(ParseOffset({"--clock-offset", "1.5"}, offset), "");
    // About 317,000 years, which still fits 64 bits, so it is the range limit that refuses it and
    // not the number conversion.
    EXPECT_NE(ParseOffset({"--clock-offset", "9999999999999"}, offset).find("100 years"),
              std::string::npos);
}

TEST(OffsetClock, MovesOnlyTheWallClock) {
    auto owned = std::make_unique<Engine::ManualClock>();
    // Ownership moves into the OffsetClock, but the object stays where it is, so this reference
    // can still drive it.
    Engine::ManualClock& base = *owned;
    base.AdvanceSeconds(3);
    const OffsetClock clock(std::move(owned), std::chrono::seconds(5400));
    EXPECT_EQ(clock.UtcNow() - base.UtcNow(), std::chrono::seconds(5400));
    EXPECT_EQ(clock.MonotonicNow(), base.MonotonicNow());
    // Time that passes in the base reaches both readings, and the gap of 5400 s (an hour and a
    // half) neither grows nor shrinks.
    base.AdvanceSeconds(1.5);
    EXPECT_EQ(clock.UtcNow() - base.UtcNow(), std::chrono::seconds(5400));
    EXPECT_EQ(clock.MonotonicNow(), base.MonotonicNow());
}

}  // namespace
}  // namespace App
