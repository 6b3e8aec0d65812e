/*
 * Types cheat lines into a console registry and checks what they change in the store, the lives
 * and the scene. The component under test sits on a node and reaches the game only through hooks:
 * a store, a reload callback and a function that yields the lobby's lives or null. The fixture
 * counts reloads instead of performing them and builds the lives on first request. A separate test
 * destroys the node to show that the commands go with it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/ConsoleRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Node.h"
#include "game/Cheats.h"
#include "game/LiveController.h"
#include "tests/game/GameTestSupport.h"

using GameScripts::Cheats;
using GameScripts::LiveController;
using namespace GameScripts::Testing;

namespace {

class CheatsTest : public ::testing::Test {
protected:
    CheatsTest() {
        world.frames.clock.SetUtcNow(GameWorld::Noon());
        Cheats::Hooks hooks;
        hooks.store = &world.store;
        hooks.reloadActiveScene = [this] { ++reloads; };
        // Null stands for a closed lobby. Lives are built only when asked for, so a test can also
        // prove that nobody asked.
        hooks.lobbyLives = [this] { return lobbyOpen ? OpenLives() : nullptr; };
        node.AddComponent<Cheats>(console, std::move(hooks));
    }

    // The order matters: the config files must exist before Init, and the two seconds give loading
    // time to finish before the configurations read it. Later calls return the same controller, so
    // a test and the command see the same lives.
    LiveController* OpenLives() {
        if (!lives) {
            world.assets.Write("RemoteConfig.json", StandardConfig);
            WritePlayableLevels(world.assets, 1);
            remoteConfig.Init();
            world.frames.driver.AdvanceSeconds(2.0);
            configurations = std::make_unique<GameScripts::Configs::Configurations>(
                remoteConfig, world.resources);
            preferences = std::make_unique<GameScripts::PlayerPreferences>(
                world.store, world.frames.clock, *configurations);
            lives = std::make_unique<LiveController>(*preferences, *configurations, relay,
                                                     world.services);
        }
        return lives.get();
    }

    Engine::Result<std::string> Run(const std::string& line) { return console.RunLine(line); }

    GameWorld world;
    Engine::ConsoleRegistry console;
    // Declared after the console, so it is destroyed first and its component can still withdraw
    // its commands. The members below likewise follow what they are built from, with the lives
    // after the preferences and configurations.
    Engine::UI::Node node{"Cheats"};
    int reloads = 0;
    bool lobbyOpen = true;
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    Core::SDK::RemoteConfig remoteConfig{world.resources};
    std::unique_ptr<GameScripts::Configs::Configurations> configurations;
    std::unique_ptr<GameScripts::PlayerPreferences> preferences;
    std::unique_ptr<LiveController> lives;
    Engine::Log::Capture log;
};

TEST_F(CheatsTest, RegistersTheFourCommandsInTheirGroups) {
    const auto groups = console.Groups();
    // Asserted, not expected, because the indexing below needs both groups to be there.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Cheat");
    ASSERT_EQ(groups[0].commands.size(), 3u);
    EXPECT_EQ(groups[0].commands[0]->Usage(), "\"Add Hint\" count: int");
    EXPECT_EQ(groups[0].commands[1]->Usage(), "\"Set Level\" level: int");
    EXPECT_EQ(groups[0].commands[2]->name, "Full Live");
    EXPECT_EQ(groups[0].commands[2]->description, "Work only in Lobby!!!");
    EXPECT_EQ(groups[1].name, "Config");
    EXPECT_EQ(groups[1].commands[0]->Usage(), "\"Pick Window\" window: Standard|Scroll");
}

TEST_F(CheatsTest, AddHintAddsToTheStoredHints) {
    // Adding a negative count may take the total below zero: 2 - 5 is stored as -3.
    struct Case {
        bool stored;
        int hints;
        const char* line;
        int expected;
    } const cases[] = {
        {true, 2, "\"Add Hint\" 10", 12},
        {true, 2, "\"Add Hint\" -5", -3},
        {false, 0, "\"Add Hint\" 4", 4},              // no hints stored yet counts as 0
        {true, INT_MAX, "\"Add Hint\" 10", INT_MAX},  // a damaged save does not overflow
    };
    for (const Case& c : cases) {
        // Without this, the case with nothing stored would find the total left by the case before.
        world.store.DeleteAll();
        if (c.stored) world.store.SetInt("Hints", c.hints);
        ASSERT_TRUE(Run(c.line)) << c.line;
        // No case expects -99, so a missing key cannot pass for a result.
        EXPECT_EQ(world.store.GetInt("Hints", -99), c.expected) << c.line;
    }
    EXPECT_EQ(reloads, 0);
}

TEST_F(CheatsTest, SetLevelStoresTheLevelAsGivenAndReloads) {
    world.store.SetInt("Level", 12);
    world.store.SetInt("Current_Level", 9);
    ASSERT_TRUE(Run("\"Set Level\" 0"));
    EXPECT_EQ(world.store.GetInt("Level", -1), 0);  // lower than before: the cheat may go back
    // Only the one key is written; the neighbouring level key keeps its 9.
    EXPECT_EQ(world.store.GetInt("Current_Level", -1), 9);
    EXPECT_EQ(reloads, 1);
}

TEST_F(CheatsTest, FullLiveAddsFiveEvenWhenFull) {
    LiveController* controller = OpenLives();
    // Starts from a full count, so the 10 below can only come from going past it. Above five the
    // controller still answers that it is full.
    ASSERT_EQ(controller->Lives(), 5);
    Engine::Result<std::string> outcome = Run("\"Full Live\"");
    ASSERT_TRUE(outcome) << outcome.ErrorMessage();
    EXPECT_EQ(controller->Lives(), 10);
    EXPECT_TRUE(controller->IsFull());
    EXPECT_EQ(*outcome, "Lives: 10");
}

TEST_F(CheatsTest, FullLiveOutsideTheLobbyOnlyWarns) {
    lobbyOpen = false;
    Engine::Result<std::string> outcome = Run("\"Full Live\"");
    ASSERT_FALSE(outcome);
    EXPECT_NE(outcome.ErrorMessage().find("works only in the lobby"), std::string::npos);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Warning, "\"Full Live\" works only in the lobby"));
    // The command gave up before any lives were built, and so nothing was saved either.
    EXPECT_EQ(lives, nullptr);
    EXPECT_FALSE(world.store.HasKey("Health"));
}

TEST_F(CheatsTest, PickWindowStoresTheLayoutAndReloads) {
    ASSERT_TRUE(Run("\"Pick Window\" Scroll"));
    EXPECT_EQ(world.store.GetInt("Lobby", -1), 1);
    ASSERT_TRUE(Run("\"Pick Window\" Standard"));
    EXPECT_EQ(world.store.GetInt("Lobby", -1), 0);
    EXPECT_EQ(reloads, 2);
    // Not one of the two listed values, so the line is refused and neither stores a layout nor
    // reloads.
    EXPECT_FALSE(Run("\"Pick Window\" Map"));
    EXPECT_EQ(reloads, 2);
}

TEST(CheatsLifetime, TheCommandsLeaveTheConsoleWithTheirScene) {
    Engine::ConsoleRegistry console;
    Engine::MemoryKeyValueStore store;
    // A node of its own, so the test can destroy it while the console lives on.
    auto scene = std::make_unique<Engine::UI::Node>("Scene");
    Cheats::Hooks hooks;
    hooks.store = &store;
    scene->AddComponent<Cheats>(console, std::move(hooks));
    EXPECT_EQ(console.Count(), 4u);
    scene.reset();  // a reload tears the scene down; the next one registers its own
    EXPECT_EQ(console.Count(), 0u);
    // The line fails as an unknown command and the store stays untouched.
    EXPECT_FALSE(console.RunLine("\"Add Hint\" 1"));
    EXPECT_FALSE(store.HasKey("Hints"));
}

}  // namespace
