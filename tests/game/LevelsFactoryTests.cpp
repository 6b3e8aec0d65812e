#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/factories/LevelsFactory.h"
#include "tests/game/GameTestSupport.h"

using GameScripts::Configs::Configurations;
using GameScripts::Factories::LevelsFactory;
using namespace GameScripts::Testing;

namespace {

class LevelsFactoryTest : public ::testing::Test {
protected:
    // The order matters: both files exist before Init, and two seconds of frames pass before
    // Configurations reads the result. The factory is built last because it is given a reference
    // to the configurations.
    void Load(const std::string& config, const std::string& list) {
        world.assets.Write("RemoteConfig.json", config);
        world.assets.Write("LevelsConfig.json", list);
        remoteConfig.Init();
        world.frames.driver.AdvanceSeconds(2.0);
        configurations = std::make_unique<Configurations>(remoteConfig, world.resources);
        factory = std::make_unique<LevelsFactory>(*configurations, world.services);
    }

    GameWorld world;
    Core::SDK::RemoteConfig remoteConfig{world.resources};
    // Declared before the factory so that it is destroyed after it, as the factory was built from
    // a reference to this object.
    std::unique_ptr<Configurations> configurations;
    std::unique_ptr<LevelsFactory> factory;
};

TEST_F(LevelsFactoryTest, IndicesPastTheEndWrapButTheNumberKeepsGrowing) {
    WritePlayableLevels(world.assets, 30);
    Load(StandardConfig, LevelList(30));
    const struct {
        int index;
        const char* id;
        int number;
    } cases[] = {{0, "1", 1},
                 {29, "30", 30},
                 {30, "1", 31},
                 {75, "16", 76},
                 {-1, "30", 0},
                 // A damaged save's largest index: its number stays there instead of overflowing.
                 {std::numeric_limits<int>::max(), "8", std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        auto level = factory->Create(c.index);
        EXPECT_EQ(level->LevelId(), c.id) << c.index;
        EXPECT_EQ(level->LevelNumber(), c.number) << c.index;
        EXPECT_FLOAT_EQ(level->Timer(), 90.0f);
        EXPECT_EQ(level->Frames().size(), 5u);
    }
}

TEST_F(LevelsFactoryTest, EachLevelGetsItsOwnPicturePairWithSizesFromTheHeaders) {
    world.assets.Write("Images/1_top.png", PngHeader(1928, 1066));
    world.assets.Write("Images/1_bottom.png", PngHeader(1928, 1067));
    world.assets.Write("Images/2_top.png", PngHeader(100, 50));
    world.assets.Write("Images/2_bottom.png", PngHeader(100, 51));
    Load(StandardConfig, LevelList(2));

    auto first = factory->Create(0);
    ASSERT_TRUE(first->TopImage() && first->BottomImage());
    EXPECT_EQ(first->TopImage()->Height(), 1066);
    EXPECT_EQ(first->BottomImage()->Height(), 1067);
    EXPECT_EQ(factory->Create(30)->TopImage(), first->TopImage()) << "pictures are shared";

    auto second = factory->Create(1);
    EXPECT_EQ(second->TopImage()->Width(), 100);
    EXPECT_EQ(second->BottomImage()->Height(), 51);
}

// A board without both its pictures cannot be won, and its clock would still cost a life: such
// a level is skipped when it is made, like one whose frames miss its pictures, and a catalogue
// in which no level has its pictures leaves nothing to play.
TEST_F(LevelsFactoryTest, ALevelMissingAPictureIsSkippedAndNoPlayableLevelIsSaid) {
    world.assets.Write("Images/1_top.png", PngHeader(100, 100));
    world.assets.Write("Images/1_bottom.png", PngHeader(100, 100));
    world.assets.Write("Images/2_top.png", PngHeader(100, 100));  // its bottom is missing
    world.assets.Write("Images/3_bottom.png", "not a picture");
    world.assets.Write("Images/3_top.png", PngHeader(100, 100));
    Engine::Log::Capture log;
    Load(StandardConfig, LevelList(3));
    EXPECT_TRUE(factory->AnyPlayable());
    for (int index : {0, 1, 2}) EXPECT_EQ(factory->Create(index)->LevelId(), "1") << index;
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "has no readable picture Images/2_bottom"));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "has no readable picture Images/3_bottom"));
}

TEST_F(LevelsFactoryTest, WithoutAnyLevelsPicturesNothingIsPlayable) {
    Load(StandardConfig, LevelList(3));
    EXPECT_FALSE(factory->AnyPlayable());
    EXPECT_THROW(factory->Create(0), std::logic_error);
}

// A level whose frames do not lie inside its pictures is found out when it is first made: the
// next level is played instead, with one line naming it and the frame, and the pictures asked
// for ahead are the ones of the level played.
TEST_F(LevelsFactoryTest, ALevelWhoseFramesMissItsPicturesIsSkippedWhenMade) {
    for (const char* id : {"1", "2", "3"}) {
        world.assets.Write(std::string("Images/") + id + "_top.png", PngHeader(200, 100));
        world.assets.Write(std::string("Images/") + id + "_bottom.png", PngHeader(200, 100));
    }
    const std::string four = "[0,0,10,10],[10,10,10,10],[20,20,10,10],[30,30,10,10]";
    const auto level = [&four](const char* id, const char* last) {
        return std::string(R"({"id": ")") + id + R"(", "frames": [)" + four + "," + last + "]}";
    };
    Engine::Log::Capture log;
    Load(StandardConfig, "[" + level("1", "[0,0,10,10]") + "," + level("2", "[190,90,11,10]") +
                             "," + level("3", "[0,0,10,10]") + "]");
    EXPECT_EQ(log.Count("\"2\""), 0u) << "nothing is read of a level before it is made";
    const struct {
        int index;
        const char* id;
    } cases[] = {{0, "1"}, {1, "3"}, {2, "3"}, {4, "3"}, {5, "3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(factory->Create(c.index)->LevelId(), c.id) << c.index;
        EXPECT_EQ(factory->PicturesAt(c.index), factory->PicturesOf(c.id)) << c.index;
    }
    EXPECT_EQ(log.Count("\"2\""), 1u);
    EXPECT_TRUE(
        log.Contains(Engine::Log::Level::Error,
                     "frame 4 [190, 90, 11, 10] does not lie inside its 200 x 100 picture"));
}

TEST_F(LevelsFactoryTest, AMissingTimerFallsBackToTheShippedCountdownWithOneError) {
    WritePlayableLevels(world.assets, 1);
    Load(R"({"local_levels_config": "LevelsConfig"})", LevelList(1));
    Engine::Log::Capture log;
    auto level = factory->Create(0);
    EXPECT_EQ(level->TimerParameters(), LevelsFactory::FallbackTimerParameters);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "timer_parameters"));
    // Every later level falls back too, without saying it again.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(factory->Create(i)->TimerParameters(), LevelsFactory::FallbackTimerParameters);
    }
    EXPECT_EQ(log.Count("timer_parameters"), 1u);
}

TEST_F(LevelsFactoryTest, ManySkippedLevelsNameTheFirstFewAndSumUpTheRestInOneLine) {
    // Levels 1 to 10 have no pictures; 11 and 12 do.
    for (const char* name : {"11_top", "11_bottom", "12_top", "12_bottom"}) {
        world.assets.Write("Images/" + std::string(name) + ".png", PngHeader(100, 100));
    }
    Load(StandardConfig, LevelList(12));
    Engine::Log::Capture log;
    EXPECT_EQ(factory->Create(0)->LevelId(), "11");
    EXPECT_EQ(log.Count("it is skipped"), static_cast<std::size_t>(LevelsFactory::SkipsNamed));
    EXPECT_TRUE(log.Contains("level \"1\" has no readable picture Images/1_top"));
    EXPECT_FALSE(log.Contains("level \"4\""));
    EXPECT_EQ(log.Count("more levels are skipped"), 1u);
    EXPECT_TRUE(log.Contains("7 more levels are skipped"));
    EXPECT_TRUE(log.Contains("(10 skipped so far)"));
    // What was found once is not said again.
    log.Clear();
    EXPECT_EQ(factory->Create(3)->LevelId(), "11");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelsFactoryTest, ALevelWhosePictureCannotBeDecodedIsLeftOutFromThenOnWithOneLine) {
    // Level 2's header reads, so the catalogue offers it until its picture fails to decode.
    WritePlayableLevels(world.assets, 4);
    Load(StandardConfig, LevelList(4));
    const auto pictures = factory->PicturesAt(1);
    ASSERT_NE(pictures[1], nullptr);
    EXPECT_EQ(factory->Create(1)->LevelId(), "2");

    Engine::Log::Capture log;
    EXPECT_EQ(factory->LeaveOut(*pictures[1], "has a picture that cannot be decoded"),
              (std::vector<std::string>{"2"}));
    EXPECT_EQ(log.Count("level \"2\" has a picture that cannot be decoded; it is skipped"), 1u);
    // The same place in the catalogue now holds the next level, its pictures too.
    EXPECT_EQ(factory->Create(1)->LevelId(), "3");
    EXPECT_EQ(factory->PicturesAt(1), factory->PicturesOf("3"));
    EXPECT_EQ(factory->Create(5)->LevelId(), "3");  // and again when the catalogue repeats
    EXPECT_EQ(factory->Create(0)->LevelId(), "1");
    // Said once: a second report, or a picture no level shows, changes nothing.
    log.Clear();
    EXPECT_TRUE(factory->LeaveOut(*pictures[1], "again").empty());
    const Engine::Picture stranger("Images/x", world.assets.Path() / "x.png", 10, 10);
    EXPECT_TRUE(factory->LeaveOut(stranger, "unknown").empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelsFactoryTest, AnEmptyCatalogueRefusesToCreateInsteadOfDividingByZero) {
    // Loading an empty list must succeed, as the exception is expected from Create alone.
    Load(StandardConfig, "[]");
    EXPECT_THROW(factory->Create(0), std::logic_error);
}

}  // namespace
