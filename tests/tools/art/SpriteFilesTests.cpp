// The sprites in the build's assets/UI and their list, as the screens load them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Checks the sprite list in the build's assets and the PNG files behind it. Each test parses the
// list anew with LoadList and stops unless it is an object. One test checks the shape of the
// entries, one decodes both densities of each sprite with DecodePng and compares their sizes with
// the listed ones, and one holds the names and tint flags against a fixed table.
const std::string kAssets = SPOTDIFF_ASSETS_DIR;

nlohmann::json LoadList() {
    std::ifstream in(kAssets + "/UI/sprites.json");
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

struct PngSize {
    // Stays false with a 0 by 0 size when decoding fails, so callers test it before trusting the
    // dimensions.
    bool ok = false;
    int width = 0;
    int height = 0;
};

PngSize DecodePng(const std::string& path) {
    // Cairo returns an error surface rather than null on failure, so the status query and the
    // destroy call are valid on both paths.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    PngSize size;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        size = {true, cairo_image_surface_get_width(surface),
                cairo_image_surface_get_height(surface)};
    }
    cairo_surface_destroy(surface);
    return size;
}

TEST(SpriteFiles, ListIsWellFormed) {
    const nlohmann::json list = LoadList();
    ASSERT_TRUE(list.is_object()) << "UI/sprites.json is missing or does not parse";
    // Array comparison includes order, so [2, 1] fails too.
    EXPECT_EQ(list["densities"], nlohmann::json::array({1, 2}));
    ASSERT_TRUE(list["sprites"].is_array());
    for (const auto& sprite : list["sprites"]) {
        ASSERT_TRUE(sprite["name"].is_string());
        SCOPED_TRACE(sprite["name"].get<std::string>());
        // Whole numbers only: 24 passes, 24.0 does not.
        EXPECT_TRUE(sprite["width"].is_number_integer());
        EXPECT_TRUE(sprite["height"].is_number_integer());
        EXPECT_TRUE(sprite["tinted"].is_boolean());
        EXPECT_TRUE(sprite["padding"].is_number_integer());
        const auto& border = sprite["border"];
        for (const char* edge : {"left", "top", "right", "bottom"}) {
            ASSERT_TRUE(border[edge].is_number_integer()) << edge;
            EXPECT_GE(border[edge].get<int>(), 0) << edge;
        }
        // Opposite borders may meet but not overlap: with a width of 24, borders of 12 and 12 pass
        // while 12 and 13 fail.
        EXPECT_LE(border["left"].get<int>() + border["right"].get<int>(),
                  sprite["width"].get<int>());
        EXPECT_LE(border["top"].get<int>() + border["bottom"].get<int>(),
                  sprite["height"].get<int>());
    }
}

TEST(SpriteFiles, EverySpriteDecodesAtBothDensitiesWithDoubleSizeAt2x) {
    const nlohmann::json list = LoadList();
    ASSERT_TRUE(list.is_object());
    for (const auto& sprite : list["sprites"]) {
        const std::string name = sprite["name"];
        SCOPED_TRACE(name);
        // Resource names carry no extension, whereas the files do: "heart_full" is listed as
        // "UI/heart_full" and decoded from "UI/heart_full.png".
        EXPECT_EQ(sprite["resources"]["1x"], "UI/" + name);
        EXPECT_EQ(sprite["resources"]["2x"], "UI/" + name + "@2x");
        const PngSize one = DecodePng(kAssets + "/UI/" + name + ".png");
        const PngSize two = DecodePng(kAssets + "/UI/" + name + "@2x.png");
        // Without these stops, two failed decodes would still satisfy the doubling checks, since 2
        // * 0 equals 0.
        ASSERT_TRUE(one.ok);
        ASSERT_TRUE(two.ok);
        EXPECT_EQ(one.width, sprite["width"].get<int>());
        EXPECT_EQ(one.height, sprite["height"].get<int>());
        // The 2x file must be exactly double, so a sprite 24 wide needs a 48 wide picture.
        EXPECT_EQ(two.width, 2 * one.width);
        EXPECT_EQ(two.height, 2 * one.height);
    }
}

// The names the screens and the board ask for; renaming one breaks a screen.
TEST(SpriteFiles, ListsEverySpriteTheScreensUse) {
    const nlohmann::json list = LoadList();
    ASSERT_TRUE(list.is_object());
    std::map<std::string, bool> tinted;
    // Should a name occur twice in the list, the later entry's flag wins.
    for (const auto& sprite : list["sprites"]) tinted[sprite["name"]] = sprite["tinted"];
    const std::map<std::string, bool> expected = {
        {"button", true},
        {"button_round", true},
        {"panel", true},
        {"panel_shadow", false},
        {"pill", true},
        {"white", true},
        {"badge", true},
        {"progress_track", true},
        {"progress_fill", true},
        {"toggle_track", true},
        {"toggle_knob", true},
        {"heart_full", true},
        {"heart_empty", true},
        {"gear", true},
        {"back", true},
        {"skip", true},
        {"hint", true},
        {"play", true},
        {"lock", true},
        {"star", true},
        {"close", true},
        {"diff_frame_playing", false},
        {"diff_frame_won", false},
        {"diff_frame_glow", false},
        {"diff_frame_shine", false},
        {"wave_back", false},
        {"wave_front", false},
        {"wrong_frame", false},
        {"hint_highlight", false},
        {"map_slot", false},
        {"map_marker", false},
        {"map_path_dot", false},
        {"path_placeholder", false},
        {"path_current", false},
        {"path_completed", false},
    };
    // The check runs one way: a listed sprite that the table lacks passes, so a new sprite needs a
    // row here to be covered.
    for (const auto& [name, isTinted] : expected) {
        // Has to come before the lookup below, because operator[] on the map inserts false for an
        // absent name, and a missing untinted sprite such as "map_slot" would then pass.
        ASSERT_TRUE(tinted.count(name)) << "missing sprite " << name;
        EXPECT_EQ(tinted[name], isTinted) << name;
    }
}

}  // namespace
