// The shipped tuning and the font copied into the build's assets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace {

using nlohmann::json;

// Checks the shipped tuning JSON in the source tree, then checks the build's assets directory
// against that tree. Both config tests parse the file afresh through Load, which yields a
// discarded value instead of throwing when the file is absent or malformed, so each asserts an
// object before looking anything up. The colour test matches its strings against a pattern before
// Luminance slices them. The last test reads no JSON and compares files by presence and size, not
// by content.
json Load(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// Relative luminance of an "#RRGGBB" colour, as contrast ratios are defined on it.
double Luminance(const std::string& hex) {
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        // Skips the '#' and takes two digits a channel: for i = 1 the pair starts at index 3.
        // std::stoi throws on a non-hex pair, so callers match the format first.
        const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        // Undoes the sRGB gamma, because the weights below apply to linear light.
        channels[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2];
}

TEST(RemoteConfig, HasEveryKeyWithItsJsonType) {
    const json config = Load(SPOTDIFF_SOURCE_ASSETS_DIR "/RemoteConfig.json");
    ASSERT_TRUE(config.is_object()) << "assets/RemoteConfig.json is missing or does not parse";
    struct Key {
        const char* name;
        json::value_t type;
    };
    const Key keys[] = {
        {"timer_parameters", json::value_t::object},
        {"max_health", json::value_t::number_unsigned},
        {"health_restore_time", json::value_t::number_unsigned},
        {"default_hints", json::value_t::number_unsigned},
        {"light_mode_color", json::value_t::string},
        {"dark_mode_color", json::value_t::string},
        {"bounce_hint", json::value_t::number_unsigned},
        {"local_levels_config", json::value_t::string},
    };
    for (const Key& key : keys) {
        // Must stay fatal: config is const, so operator[] cannot add a missing key and needs it
        // present.
        ASSERT_TRUE(config.contains(key.name)) << key.name;
        // The match is exact: 5 parses as number_unsigned, while -5 and 5.0 do not.
        EXPECT_EQ(config[key.name].type(), key.type) << key.name;
    }
    EXPECT_EQ(config.size(), std::size(keys)) << "a key the game does not read";

    const json& timer = config["timer_parameters"];
    for (const char* member : {"level_time_length", "time_penalty"}) {
        ASSERT_TRUE(timer.contains(member)) << member;
        EXPECT_TRUE(timer[member].is_number()) << member;
    }
    EXPECT_GT(timer["level_time_length"].get<double>(), timer["time_penalty"].get<double>());
    EXPECT_GT(timer["time_penalty"].get<double>(), 0.0);
    EXPECT_GT(config["max_health"].get<int>(), 0);
    EXPECT_GT(config["health_restore_time"].get<int>(), 0);
    EXPECT_FALSE(config["local_levels_config"].get<std::string>().empty());
}

TEST(RemoteConfig, ModeColoursAreHtmlColoursWithStrongContrast) {
    const json config = Load(SPOTDIFF_SOURCE_ASSETS_DIR "/RemoteConfig.json");
    ASSERT_TRUE(config.is_object());
    const std::regex html("#[0-9A-Fa-f]{6}");
    const std::string light = config.value("light_mode_color", "");
    const std::string dark = config.value("dark_mode_color", "");
    ASSERT_TRUE(std::regex_match(light, html)) << light;
    ASSERT_TRUE(std::regex_match(dark, html)) << dark;
    // Text of one mode's colour on the other's must read easily: well past 7:1.
    const double ratio = (Luminance(light) + 0.05) / (Luminance(dark) + 0.05);
    // Black and white would give 1.05 / 0.05 = 21, the highest possible. Swapping the two colours
    // gives a ratio below 1 and fails.
    EXPECT_GT(ratio, 10.0);
    // These bounds don't replace the ratio: luminances of 0.75 and 0.05 give only 0.80 / 0.10 = 8.
    EXPECT_GT(Luminance(light), 0.75);
    EXPECT_LT(Luminance(dark), 0.05);
}

TEST(BuildAssets, ShippedFilesAndFontsAreCopiedIntoTheBuild) {
    namespace fs = std::filesystem;
    const fs::path source = SPOTDIFF_SOURCE_ASSETS_DIR;
    const fs::path build = SPOTDIFF_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file() || entry.path().filename() == "CMakeLists.txt") continue;
        const fs::path copy = build / fs::relative(entry.path(), source);
        SCOPED_TRACE(copy.string());
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(fs::file_size(copy), fs::file_size(entry.path()));
    }
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const fs::path copy = build / "Fonts" / font;
        ASSERT_TRUE(fs::exists(copy)) << copy;
        // The size floor catches an empty or badly truncated font.
        EXPECT_GT(fs::file_size(copy), 100000u) << copy;
    }
}

}  // namespace
