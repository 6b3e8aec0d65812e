#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/ScrollView.h"
#include "game/LobbyLayout.h"
#include "game/ui/ScrollLevelButton.h"
#include "game/ui/windows/ScrollWindow.h"
#include "tests/game/lobby/LobbyTestSupport.h"

using GameScripts::UI::LobbyWindow;
using GameScripts::UI::Windows::ScrollWindow;
using namespace GameScripts::Testing;
using State = GameScripts::Levels::Level::LevelState;

namespace {

ScrollWindow& MapOf(const LobbyWindow& lobby) {
    return *lobby.GetNode().Find("content/safeArea/Scroll")->GetComponent<ScrollWindow>();
}

TEST(MapScroll, SlotsWrapEveryTwentyFiveLevels) {
    const std::pair<int, int> cases[] = {{1, 0}, {7, 6}, {25, 24}, {26, 0}, {51, 0}, {57, 6}};
    for (auto [levelNumber, slot] : cases) EXPECT_EQ(ScrollWindow::SlotOf(levelNumber), slot);
}

TEST(MapScroll, TheTargetBringsTheSlotAQuarterViewAboveTheBottom) {
    // Content 8000 high, view 1920: a slot at the centre of the map scrolls to just past half.
    const float a = 8000, v = 1920;
    const float b = a * 0.5f + (0 - v * 0.25f);
    EXPECT_FLOAT_EQ(ScrollWindow::ScrollTarget(a, v, 0), (b + v * (b / a)) / a);
    EXPECT_NEAR(ScrollWindow::ScrollTarget(a, v, 0), 0.5456f, 1e-4f);
    // Higher slots scroll further up, lower ones less.
    EXPECT_GT(ScrollWindow::ScrollTarget(a, v, 1000), ScrollWindow::ScrollTarget(a, v, 0));
    EXPECT_LT(ScrollWindow::ScrollTarget(a, v, -1000), ScrollWindow::ScrollTarget(a, v, 0));
}

TEST(MapLobby, LevelSevenMarksSlotSixShowsTheSlotsBeforeAndScrollsToItInHalfASecond) {
    LobbyWorld world(GameScripts::LobbyLayout::Map);
    world.world.store.SetInt("Level", 6);
    LobbyWindow& lobby = world.OpenLobby();
    ScrollWindow& map = MapOf(lobby);
    const auto& levels = map.GetParts().levels;
    ASSERT_EQ(levels.size(), 25u);
    EXPECT_EQ(lobby.GetParts().levelNum, nullptr);  // the marker shows the level here

    // The marker stands on slot 6; slots 0 to 5 show as played, slot 6 as current.
    const auto marker = map.GetParts().button->Position();
    const auto slot = levels[6]->Position();
    EXPECT_FLOAT_EQ(marker.x, slot.x);
    EXPECT_FLOAT_EQ(marker.y, slot.y);
    for (int i = 0; i < 25; ++i) {
        Engine::UI::Node& node = levels[i]->GetNode();
        EXPECT_EQ(node.ActiveSelf(), i <= 6) << i;
        if (i < 6) {
            EXPECT_TRUE(node.Child(0).ActiveSelf()) << i;
        }
    }
    EXPECT_FALSE(levels[6]->GetNode().Child(0).ActiveSelf());

    // The scroll runs half a second towards the slot's target and stops there.
    Engine::UI::ScrollView& scroll = *map.GetParts().scroll;
    const float target = std::clamp(
        ScrollWindow::ScrollTarget(map.GetParts().content->Size().y, scroll.Transform().Size().y,
                                   levels[6]->LocalPosition().y),
        0.0f, 1.0f);
    world.Seconds(0.25);
    EXPECT_TRUE(map.ScrollTween().IsActive());
    world.Seconds(0.3);
    EXPECT_FALSE(map.ScrollTween().IsActive());
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), target, 1e-3f);
    // Slot 6 is in view.
    const auto view = scroll.Transform().WorldRect();
    const float slotY = levels[6]->Position().y;
    EXPECT_GT(slotY, view.y);
    EXPECT_LT(slotY, view.y + view.height);
    EXPECT_TRUE(world.restarts.empty());
}

TEST(MapLobby, LevelTwentySixHandsOverToTheStandardLobbyButMarksSlotZeroFirst) {
    LobbyWorld world(GameScripts::LobbyLayout::Map);
    world.world.store.SetInt("Level", 25);
    world.world.store.SetInt("Lobby", GameScripts::LobbyLayout::Map);
    LobbyWindow& lobby = world.OpenLobby();
    ScrollWindow& map = MapOf(lobby);
    EXPECT_EQ(world.world.store.GetInt("Lobby", -1), GameScripts::LobbyLayout::Standard);
    EXPECT_EQ(world.restarts, (std::vector<std::string>{"Lobby"}));
    const auto marker = map.GetParts().button->Position();
    EXPECT_FLOAT_EQ(marker.y, map.GetParts().levels[0]->Position().y);
    EXPECT_TRUE(map.GetParts().levels[0]->GetNode().ActiveSelf());
    EXPECT_FALSE(map.GetParts().levels[1]->GetNode().ActiveSelf());
}

TEST(MapLobby, ASlotReplaysItsLevelWithoutLoweringTheProgress) {
    LobbyWorld world(GameScripts::LobbyLayout::Map);
    world.world.store.SetInt("Level", 6);
    world.world.store.SetInt("Current_Level", 6);
    LobbyWindow& lobby = world.OpenLobby();
    // The player scrolls back down to level 3 and taps it.
    MapOf(lobby).MoveToLevelButton(2);
    world.Seconds(0.6);
    world.Tap(MapOf(lobby).GetParts().levels[2]->GetNode());
    ASSERT_NE(world.game->Level(), nullptr);
    EXPECT_EQ(world.game->Level()->LevelNumber(), 3);
    EXPECT_EQ(world.game->Level()->State(), State::Started);
    EXPECT_EQ(world.game->LevelNumber(), 7);
    EXPECT_NE(world.OpenWindowOf<GameScripts::UI::Windows::GameWindow>(), nullptr);
}

TEST(MapLobby, ATapOnALockedStoneAnswersAndStartsNothing) {
    LobbyWorld world(GameScripts::LobbyLayout::Map);
    world.world.store.SetInt("Level", 2);
    world.world.store.SetInt("Current_Level", 2);
    LobbyWindow& lobby = world.OpenLobby();
    world.Seconds(0.6);
    // Level 3 is the one to play: the stone of level 4 is locked, and in view.
    std::function<Engine::UI::Node*(Engine::UI::Node&)> find = [&](Engine::UI::Node& n) {
        if (n.Name() == "Locked4") return &n;
        for (std::size_t i = 0; i < n.ChildCount(); ++i) {
            if (Engine::UI::Node* found = find(n.Child(i))) return found;
        }
        return static_cast<Engine::UI::Node*>(nullptr);
    };
    Engine::UI::Node* stone = find(lobby.GetNode());
    ASSERT_NE(stone, nullptr);
    Engine::UI::Node& lock = *stone->Find("Lock");
    world.Tap(*stone);
    world.Frames(3);
    EXPECT_GT(lock.Transform().LocalScale().x, 1.05f) << "the lock jumps";
    world.Seconds(0.5);
    EXPECT_FLOAT_EQ(lock.Transform().LocalScale().x, 1.0f) << "and settles";
    EXPECT_EQ(world.game->Level(), nullptr) << "no level starts";
}

TEST(MapLobby, AKeptMapShowsTheLastCurrentSlotAsPlayedAtTheNextOpening) {
    LobbyWorld world(GameScripts::LobbyLayout::Map);
    world.world.store.SetInt("Level", 2);
    LobbyWindow& lobby = world.OpenLobby();
    ScrollWindow& map = MapOf(lobby);
    EXPECT_FALSE(map.GetParts().levels[2]->GetNode().Child(0).ActiveSelf());
    lobby.Close();
    world.Game().PlayerPreferences().SetLevel(3);
    world.OpenLobby();
    EXPECT_TRUE(map.GetParts().levels[2]->GetNode().Child(0).ActiveSelf());
    EXPECT_FALSE(map.GetParts().levels[3]->GetNode().Child(0).ActiveSelf());
}

}  // namespace
