/*
 * Creates levels from JSON files written into a temporary world and checks what the factory takes
 * from the catalogue, the config and the picture headers. Load must run before the factory is
 * used, because it builds the configurations first and then the factory that refers to them. The
 * tests cover indices outside the catalogue, pictures that are absent, a config without timer
 * values and an empty list.
 */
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
    Load(StandardConfig, LevelList(30));
    // The id comes from the index wrapped to 0..29 and the number from index + 1. For example 75
    // wraps to 15, which is id "16", with number 76. -1 wraps to 29, giving id "30" and number 0.
    // The largest int leaves 7 after division by 30, so id "8".
    const struct {
        int index;
        const char* id;
        int number;
    } cases[] = {{0, "1", 1},   {29, "30", 30}, {30, "1", 31}, {75, "16", 76}, {-1, "30", 0},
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
    Engine::Log::Capture log;
    Load(StandardConfig, LevelList(2));

    auto first = factory->Create(0);
    ASSERT_TRUE(first->TopImage() && first->BottomImage());
    EXPECT_EQ(first->TopImage()->Height(), 1066);
    EXPECT_EQ(first->BottomImage()->Height(), 1067);
    // With two levels index 30 wraps to 0, so this is the first level again. Comparing pointers
    // proves that the same picture object is handed out.
    EXPECT_EQ(factory->Create(30)->TopImage(), first->TopImage()) << "pictures are shared";

    auto second = factory->Create(1);
    EXPECT_EQ(second->TopImage()->Width(), 100);
    EXPECT_EQ(second->BottomImage(), nullptr) << "a missing picture leaves its slot empty";
    EXPECT_TRUE(log.Contains("Images/2_bottom"));
}

TEST_F(LevelsFactoryTest, AMissingTimerFallsBackToTheShippedCountdownWithOneError) {
    // This config has no timer_parameters, while the level list is still found, so creation
    // succeeds and only the timer falls back.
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

TEST_F(LevelsFactoryTest, AnEmptyCatalogueRefusesToCreateInsteadOfDividingByZero) {
    // Loading an empty list must succeed, as the exception is expected from Create alone.
    Load(StandardConfig, "[]");
    EXPECT_THROW(factory->Create(0), std::logic_error);
}

}  // namespace
