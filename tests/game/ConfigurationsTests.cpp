/*
 * Checks how Configurations reads the game's settings and its level list, and what it makes of
 * values that are absent, of the wrong type or out of range. A test writes JSON into the temporary
 * assets folder, starts a RemoteConfig store, steps frames until it is ready and only then builds
 * Configurations on it. A bad level is dropped with a logged error and the others stay, while a
 * list that yields no level at all is reported through CatalogueError. Faults that need a
 * picture's size come from PicturesFault, asked for one level at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "game/configs/Configurations.h"
#include "tests/game/GameTestSupport.h"

using GameScripts::Configs::Configurations;
using GameScripts::Configs::TimerParameters;
using namespace GameScripts::Testing;

namespace {

class ConfigurationsTest : public ::testing::Test {
protected:
    // Loads `config` as the RemoteConfig resource and waits until the store is ready.
    Core::SDK::RemoteConfig& LoadConfig(const std::string& config) {
        // The file must exist before Init, and the frames must run before the store is handed to
        // Configurations. The caller gets a reference to the fixture's own store, which outlives
        // the objects a test builds on it.
        world.assets.Write("RemoteConfig.json", config);
        remoteConfig.Init();
        world.frames.driver.AdvanceSeconds(2.0);
        return remoteConfig;
    }

    GameWorld world;
    Core::SDK::RemoteConfig remoteConfig{world.resources};
};

TEST_F(ConfigurationsTest, ReadsTheShippedKindsOfValue) {
    WritePlayableLevels(world.assets, 3);
    Configurations configurations{LoadConfig(StandardConfig), world.resources};
    EXPECT_EQ(configurations.MaxHealth(), 5);
    EXPECT_FLOAT_EQ(configurations.RecoveryTime(), 1800.0f);
    EXPECT_EQ(configurations.DefaultHints(), 3);
    EXPECT_FLOAT_EQ(configurations.BounceHintTime(), 10.0f);
    // The dark colour is #1E2235, so blue is its last pair: 0x35 is 53, and 53 / 255 is about
    // 0.208.
    EXPECT_FLOAT_EQ(configurations.DarkModeColor().b, 0x35 / 255.0f);
    EXPECT_EQ(configurations.TimerParameters(), (TimerParameters{90.0f, 5.0f}));
    ASSERT_EQ(configurations.LevelConfigs().size(), 3u);
    EXPECT_EQ(configurations.LevelConfigs()[2].Id, "3");
    // Indexes start at 0 while the ids written by LevelList start at "1", so entry 0 is level "1"
    // and its frame 1 is the second rectangle.
    EXPECT_EQ(configurations.LevelConfigs()[0].Frames[1], (std::array<int, 4>{5, 6, 7, 8}));
    EXPECT_FALSE(configurations.CatalogueError().has_value());
}

TEST_F(ConfigurationsTest, MissingKeysGiveZeroAndTransparentBlack) {
    WritePlayableLevels(world.assets, 1, "Levels");
    // The list is stored under another name here, which shows that the name comes from
    // local_levels_config. The recovery time 1799.5 lies halfway between 1799 and 1800, and the
    // even one of the two is 1800.
    Configurations configurations{
        LoadConfig(R"({"local_levels_config": "Levels", "health_restore_time": 1799.5,
                       "timer_parameters": {"level_time_length": 60}})"),
        world.resources};
    EXPECT_EQ(configurations.MaxHealth(), 0);
    EXPECT_EQ(configurations.DefaultHints(), 0);
    EXPECT_FLOAT_EQ(configurations.RecoveryTime(), 1800.0f) << "a whole number, halves to even";
    EXPECT_EQ(configurations.LightModeColor(), (Engine::UI::Color{0, 0, 0, 0}));
    // A length without a penalty is enough: the penalty becomes 0. The reverse, a penalty without
    // a length, gives no parameters at all, as the next test shows.
    EXPECT_EQ(configurations.TimerParameters(), (TimerParameters{60.0f, 0.0f}));
}

TEST_F(ConfigurationsTest, TimerParametersAreMissingUnlessANestedObject) {
    // The first value is a string that merely contains JSON text, so it does not count as an
    // object. 1e300 is a valid JSON number and fits a double, but it is far beyond the largest
    // float, about 3.4e38.
    for (const char* value :
         {R"("{\"level_time_length\": 60}")", "60", "null", R"({"level_time_length": "sixty"})",
          R"({"level_time_length": 60, "time_penalty": 1e300})",
          // No time on the clock loses every level on its first frame.
          R"({"level_time_length": 0, "time_penalty": 5})", R"({"level_time_length": -30})",
          R"({"time_penalty": 5})"}) {
        // Each value gets its own store, started after the file has been overwritten, so nothing
        // read for the previous value carries over.
        Core::SDK::RemoteConfig store{world.resources};
        world.assets.Write("RemoteConfig.json",
                           std::string(R"({"timer_parameters": )") + value + "}");
        store.Init();
        world.frames.driver.AdvanceSeconds(2.0);
        Configurations configurations{store, world.resources};
        EXPECT_FALSE(configurations.TimerParameters().has_value()) << value;
    }
}

TEST_F(ConfigurationsTest, MalformedLevelsAreLeftOutByName) {
    // Only the first and last entries are complete, with five frames of four whole numbers. The
    // last one also shows that letters, digits, '-' and '_' may appear in an id and that an
    // unknown key such as "extra" is ignored. An id becomes part of a picture's path, as in
    // Images/nopics_top, so one with '/' or a blank is refused.
    world.assets.Write("LevelsConfig.json", R"([
        {"id": "1", "frames": [[1,2,3,4],[1,2,3,4],[1,2,3,4],[1,2,3,4],[1,2,3,4]]},
        {"id": "../secret", "frames": [[1,2,3,4]]},
        {"id": "a b", "frames": [[1,2,3,4]]},
        {"frames": [[1,2,3,4]]},
        {"id": "no_frames"},
        {"id": "short", "frames": [[1,2,3]]},
        {"id": "fraction", "frames": [[1,2,3,4.5]]},
        {"id": "text", "frames": [["1",2,3,4]]},
        {"id": "not_a_list", "frames": "[[1,2,3,4]]"},
        42,
        {"id": "ok-2_B", "frames": [[1,2,3,4],[5,6,7,8],[0,0,1,1],[9,9,9,9],[1,1,1,1]],
         "extra": true}
    ])");
    Engine::Log::Capture log;
    Configurations configurations{LoadConfig(StandardConfig), world.resources};
    ASSERT_EQ(configurations.LevelConfigs().size(), 2u);
    EXPECT_EQ(configurations.LevelConfigs()[0].Id, "1");
    EXPECT_EQ(configurations.LevelConfigs()[1].Id, "ok-2_B");
    EXPECT_FALSE(configurations.CatalogueError().has_value());
    // An entry without an id is named by its position counted from 0: the object with frames alone
    // is entry 3 and the bare 42 is entry 9.
    for (const char* named : {"../secret", "a b", "no_frames", "short", "fraction", "text",
                              "not_a_list", "entry 3", "entry 9"}) {
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, named)) << named;
    }
}

// A level must be winnable on the board (one frame per marker pair) and its frames must have a
// shape: otherwise it is left out with one line naming the level and the frame. Whether they lie
// inside its pictures is not read here (no picture is touched: thousands of levels cost what
// thirty do) but when the level is made (see LevelsFactoryTests).
TEST_F(ConfigurationsTest, LevelsThatCannotBePlayedAreLeftOutByLevelAndFrame) {
    for (const char* id : {"fits", "wide", "low", "min", "negative", "empty", "nopics"}) {
        if (std::string(id) == "nopics") continue;
        world.assets.Write(std::string("Images/") + id + "_top.png", PngHeader(200, 100));
        world.assets.Write(std::string("Images/") + id + "_bottom.png", PngHeader(200, 100));
    }
    world.assets.Write("Images/small_top.png", PngHeader(200, 100));
    // The bottom picture is narrower than the top one. The last frame of "small" ends at 140 + 20
    // = 160, which fits in 200 but not in 150, so a level's frames have to fit both pictures.
    world.assets.Write("Images/small_bottom.png", PngHeader(150, 100));
    // These four frames fit in every picture written here. The frame under test is appended as the
    // fifth, which is why the messages below call it frame 4.
    const std::string four = "[0,0,10,10],[10,10,10,10],[20,20,10,10],[30,30,10,10]";
    const auto level = [&four](const char* id, const char* last) {
        return std::string(R"({"id": ")") + id + R"(", "frames": [)" + four + "," + last + "]}";
    };
    // "fits" touches the far corner exactly, with 190 + 10 = 200 and 90 + 10 = 100, and is
    // accepted. "wide" ends at 201 and "low" at 101, one past the edge, yet both stay in the list
    // because that takes a picture's size to find out.
    world.assets.Write(
        "LevelsConfig.json",
        "[" + level("fits", "[190,90,10,10]") + "," + level("wide", "[190,90,11,10]") + "," +
            level("low", "[0,95,10,6]") + "," + level("min", "[0,-2147483648,10,10]") + "," +
            level("negative", "[-1,0,10,10]") + "," + level("empty", "[5,5,0,10]") + "," +
            level("small", "[140,0,20,20]") + "," + level("nopics", "[5000,5000,10,10]") + "," +
            R"({"id": "six", "frames": [)" + four + R"(,[1,1,1,1],[2,2,2,2]]},)" +
            R"({"id": "four", "frames": [)" + four + R"(]},)" + R"({"id": "none", "frames": []}])");
    Engine::Log::Capture log;
    Configurations configurations{LoadConfig(StandardConfig), world.resources};
    std::vector<std::string> kept;
    for (const auto& config : configurations.LevelConfigs()) kept.push_back(config.Id);
    EXPECT_EQ(kept, (std::vector<std::string>{"fits", "wide", "low", "small", "nopics"}));
    EXPECT_TRUE(world.resources.LoadedPictures().empty()) << "reading the list opened a picture";
    // Nothing is logged about these levels while the list is read; their faults come out only when
    // PicturesFault is asked.
    for (const char* id : {"wide", "low", "small"}) EXPECT_EQ(log.Count(id), 0u) << id;
    for (const auto& [id, fault] :
         {std::pair{"wide", "frame 4 [190, 90, 11, 10] does not lie inside its 200 x 100 picture"},
          std::pair{"small",
                    "frame 4 [140, 0, 20, 20] does not lie inside its 150 x 100 picture"}}) {
        // The ids in kept were copied in list order, so a position found there is also the index
        // of the level's configuration.
        const auto it = std::find(kept.begin(), kept.end(), std::string(id));
        ASSERT_NE(it, kept.end());
        const auto& config =
            configurations.LevelConfigs()[static_cast<std::size_t>(it - kept.begin())];
        EXPECT_EQ(configurations.PicturesFault(config).value_or(""), fault) << id;
    }
    EXPECT_EQ(configurations.PicturesFault(configurations.LevelConfigs().front()), std::nullopt);
    EXPECT_EQ(configurations.PicturesFault(configurations.LevelConfigs().back()).value_or(""),
              "has no readable picture Images/nopics_top")
        << "a board without its pictures cannot be won";
    // These faults show without a picture: a negative corner, an empty width or a number of frames
    // other than five. The messages give no picture size and print the frame without blanks,
    // unlike those of PicturesFault.
    const struct {
        const char* id;
        const char* fault;
    } refused[] = {
        {"min", "frame 4 [0,-2147483648,10,10] does not lie inside the picture"},
        {"negative", "frame 4 [-1,0,10,10] does not lie inside the picture"},
        {"empty", "frame 4 [5,5,0,10] does not lie inside the picture"},
        {"six", "has 6 frames, but the board has 5 pairs"},
        {"four", "has 4 frames, but the board has 5 pairs"},
        {"none", "has 0 frames, but the board has 5 pairs"},
    };
    for (const auto& r : refused) {
        // The quotes are part of the search, so that a short id such as "min" is not found inside
        // another word. A count of 1 means that a level is reported once, however many faults it
        // has.
        EXPECT_EQ(log.Count(std::string("\"") + r.id + "\""), 1u) << r.id;
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, std::string("level \"") + r.id + "\""))
            << r.id;
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, r.fault)) << r.fault;
    }
}

TEST_F(ConfigurationsTest, AnUnusableCatalogueIsAnErrorThatNamesTheResource) {
    // In the overflow case the second line starts with a blank, so 1e400 fills columns 14 to 18
    // and the reported column 18 is its last digit. A name that leads out of the assets folder is
    // answered like one that does not exist.
    const struct {
        const char* config;
        const char* list;  // written as "Levels.json" when not null
        const char* expected;
    } cases[] = {
        {R"({})", nullptr, "local_levels_config"},
        {R"({"local_levels_config": "Levels"})", nullptr, "\"Levels\" was not found"},
        {R"({"local_levels_config": "Levels"})", "[{\"id\": ", "Levels: line 1"},
        {R"({"local_levels_config": "Levels"})", "[{\"id\": \"1\",\n \"frames\": [[1e400]]}]",
         "Levels: line 2, column 18: number overflow"},
        {R"({"local_levels_config": "Levels"})", R"({"id": "1"})", "not a JSON array"},
        {R"({"local_levels_config": "Levels"})", "[]", "no playable level"},
        {R"({"local_levels_config": "Levels"})", R"([{"id": "../x", "frames": []}])",
         "no playable level"},
        {R"({"local_levels_config": "../../etc/passwd"})", nullptr, "was not found"},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps a Levels.json written for an earlier one from being
        // found by a case that needs it absent.
        GameWorld fresh;
        if (c.list) fresh.assets.Write("Levels.json", c.list);
        fresh.assets.Write("RemoteConfig.json", c.config);
        Core::SDK::RemoteConfig store{fresh.resources};
        store.Init();
        fresh.frames.driver.AdvanceSeconds(2.0);
        Configurations configurations{store, fresh.resources};
        EXPECT_TRUE(configurations.LevelConfigs().empty()) << c.config;
        // This one is an ASSERT because the next check dereferences the optional, which must not
        // be done when it is empty.
        ASSERT_TRUE(configurations.CatalogueError().has_value()) << c.config;
        EXPECT_NE(configurations.CatalogueError()->find(c.expected), std::string::npos)
            << *configurations.CatalogueError();
    }
}

}  // namespace
