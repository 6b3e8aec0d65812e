/*
 * Feeds command lines to the options that AddOptions binds to an AppOptions and compares the
 * resulting fields, or the refusal text, with what a user should get. Most tests go through Parse,
 * which turns a thrown parse error into a string, so accepted and refused input are checked the
 * same way. The mask and window size parsers are also called directly, and the help text is read
 * back line by line.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <sstream>

#include "app/AppOptions.h"
#include "app/SceneRegistry.h"

namespace App {
namespace {

struct Parsed {
    AppOptions options;
    std::string error;
};

// The options write straight into p.options, so p is declared before cli and outlives it. The argv
// entries point into args, which stays alive until the parse is over.
Parsed Parse(std::vector<std::string> args) {
    Parsed p;
    CLI::App cli;
    AddOptions(cli, p.options);
    // CLI11 takes the first entry as the program name, so the real arguments start at index 1.
    std::vector<const char*> argv{"spotdiff"};
    for (const auto& a : args) argv.push_back(a.c_str());
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        p.error = e.what();
    }
    return p;
}

TEST(AppOptionsTest, DefaultsAreAWindowedRunOfTheUsualScene) {
    const Parsed p = Parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.options.launch.headless);
    EXPECT_EQ(p.options.windowWidth, 540);
    EXPECT_EQ(p.options.windowHeight, 960);
    EXPECT_FALSE(p.options.fixedDt);
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.launch.logModules);
    EXPECT_TRUE(p.options.launch.dataDir.empty());
}

TEST(AppOptionsTest, EveryOptionReachesItsField) {
    const Parsed p = Parse({"--headless", "--data-dir", "/tmp/x", "--fixed-dt", "0.02", "--seed",
                            "42", "--window", "720x1280", "--fullscreen", "--log-modules", "0x1f",
                            "--scene", "empty", "--log-level", "warning", "--preview-level", "4"});
    // Must stop the test here: after a failed parse the optional values below could be unset, and
    // dereferencing them would be undefined.
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.launch.headless);
    EXPECT_EQ(p.options.launch.dataDir, "/tmp/x");
    EXPECT_DOUBLE_EQ(*p.options.fixedDt, 0.02);
    EXPECT_EQ(*p.options.seed, 42u);
    EXPECT_EQ(p.options.windowWidth, 720);
    EXPECT_EQ(p.options.windowHeight, 1280);
    EXPECT_TRUE(p.options.fullscreen);
    EXPECT_EQ(*p.options.launch.logModules, 0x1fu);
    EXPECT_EQ(p.options.scene, "empty");
    EXPECT_EQ(p.options.logLevel, Engine::Log::Level::Warning);
    EXPECT_EQ(p.options.launch.previewLevel, 4);
    EXPECT_EQ(*p.options.seed, 42u);
}

TEST(AppOptionsTest, BadValuesAreRefusedWithTheReason) {
    // Each reason is a fragment of the expected message. 1e-300 is above 0 yet under the minimum,
    // nan fails every ordered comparison, and 18446744073709551616 is 2^64, one more than 64
    // unsigned bits can hold.
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--window", "540"}, "WIDTHxHEIGHT"},
        {{"--window", "540x"}, "WIDTHxHEIGHT"},
        {{"--window", "10x20"}, "out of range"},
        {{"--fixed-dt", "0"}, "above 0"},
        {{"--fixed-dt", "-1"}, "above 0"},
        {{"--fixed-dt", "1e-300"}, "at least 0.0001"},
        {{"--fixed-dt", "nan"}, "above 0"},
        {{"--fixed-dt", "1.5"}, "at most 1 second"},
        {{"--log-modules", "lots"}, "not a number"},
        {{"--script", "/nonexistent/script.txt"}, "nonexistent"},
        {{"--frobnicate"}, "frobnicate"},
        {{"--seed", "-3"}, "not a whole number"},
        {{"--seed", "18446744073709551616"}, "not a whole number"},
        {{"--log-level", "verbose"}, "debug, info, warning, error"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_NE(p.error.find(c.reason), std::string::npos)
            << c.args[0] << " gave: '" << p.error << "'";
    }
}

TEST(AppOptionsTest, MasksAndSizesParse) {
    EXPECT_EQ(*ParseMask("255"), 255u);
    EXPECT_EQ(*ParseMask("0xff"), 255u);
    // Binary 101 is 4 + 1 = 5.
    EXPECT_EQ(*ParseMask("0b101"), 5u);
    // A prefix without digits is an error, not zero.
    EXPECT_FALSE(ParseMask("0x").Ok());
    EXPECT_FALSE(ParseMask("-1").Ok());
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(*ParseWindowSize("1080X1920"), (std::pair{1080, 1920}));
    EXPECT_FALSE(ParseWindowSize("x960").Ok());
    EXPECT_FALSE(ParseWindowSize("540x960x2").Ok());
}

TEST(AppOptionsTest, HelpListsEveryOptionOnOneLine) {
    CLI::App cli;
    AppOptions options;
    AddOptions(cli, options);
    SceneRegistry scenes;
    RegisterScenes(scenes);
    scenes.AddOptions(cli);
    // Names get a column 34 wide. An option found at position 2 needs a line longer than 42
    // characters, which reaches past that column into the description.
    cli.get_formatter()->column_width(34);
    std::istringstream help(cli.help());
    std::vector<std::string> lines;
    for (std::string line; std::getline(help, line);) lines.push_back(line);
    for (const char* option :
         {"--data-dir", "--assets", "--headless", "--script", "--fixed-dt", "--seed", "--window",
          "--fullscreen", "--log-modules", "--log-level", "--version", "--help"}) {
        int found = 0;
        for (const auto& line : lines) {
            const auto at = line.find(option);
            if (at == std::string::npos) continue;
            ++found;
            // The option and its description share the line.
            EXPECT_GT(line.size(), at + 40) << line;
        }
        // The search is by substring, so a description on another line that mentions one of these
        // options would raise its count to 2.
        EXPECT_EQ(found, 1) << option;
    }
}

}  // namespace
}  // namespace App
