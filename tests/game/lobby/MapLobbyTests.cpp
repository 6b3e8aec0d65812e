#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollView.h"
#include "game/LobbyLayout.h"
#include "game/ui/MapEdgeFade.h"
#include "game/ui/ScrollLevelButton.h"
#include "game/ui/windows/ScrollWindow.h"
#include "tests/game/lobby/LobbyTestSupport.h"

using GameScripts::UI::LobbyWindow;
using GameScripts::UI::MapEdgeFade;
using GameScripts::UI::Windows::ScrollWindow;
using namespace GameScripts::Testing;
using State = GameScripts::Levels::Level::LevelState;

namespace {

// Meant for a lobby opened with the map layout, which is the one that has this scroll node.
ScrollWindow& MapOf(const LobbyWindow& lobby) {
    return *lobby.GetNode().Find("content/safeArea/Scroll")->GetComponent<ScrollWindow>();
}

TEST(MapScroll, SlotsWrapEveryTwentyFiveLevels) {
    // The slot is (level - 1) modulo 25: level 26 starts again at 0, and level 57 gives 56 modulo
    // 25, which is 6.
    const std::pair<int, int> cases[] = {{1, 0}, {7, 6}, {25, 24}, {26, 0}, {51, 0}, {57, 6}};
    for (auto [levelNumber, slot] : cases) EXPECT_EQ(ScrollWindow::SlotOf(levelNumber), slot);
}

TEST(MapScroll, TheTargetBringsTheSlotAQuarterViewAboveTheBottom) {
    // Content 8000 high, view 1920: a slot at the centre of the map scrolls to just past half.
    const float a = 8000, v = 1920;
    // b is 4000 - 480 = 3520, or 0.44 of the content. Adding the same share of the view, 844.8,
    // and dividing by 8000 gives 0.5456.
    const float b = a * 0.5f + (0 - v * 0.25f);
    EXPECT_FLOAT_EQ(ScrollWindow::ScrollTarget(a, v, 0), (b + v * (b / a)) / a);
    EXPECT_NEAR(ScrollWindow::ScrollTarget(a, v, 0), 0.5456f, 1e-4f);
    // Higher slots scroll further up, lower ones less.
    EXPECT_GT(ScrollWindow::ScrollTarget(a, v, 1000), ScrollWindow::ScrollTarget(a, v, 0));
    EXPECT_LT(ScrollWindow::ScrollTarget(a, v, -1000), ScrollWindow::ScrollTarget(a, v, 0));
}

TEST(MapScroll, KeepingTheSlotClearMovesTheTargetAsLittleAsItTakes) {
    // Content 8000 high, view 1000: the slot at local height 0 is 4000 above the map's bottom;
    // at t it stands 4000 - 7000 t above the view's bottom edge.
    const float a = 8000, v = 1000;
    const struct {
        float target, below, above;
        float standsAt;  // the slot's height above the view's bottom edge afterwards
    } cases[] = {
        {4000.0f / 7000 - 500.0f / 7000, 300, 300, 500},  // in the clear band: kept
        {4000.0f / 7000 - 100.0f / 7000, 300, 300, 300},  // too low: raised to the band
        {4000.0f / 7000 - 900.0f / 7000, 300, 300, 700},  // too high: lowered to it
        {4000.0f / 7000 - 100.0f / 7000, 450, 200, 450},  // the two edges ask for different room
        {4000.0f / 7000, 600, 600, 500},                  // a view too short: halfway
    };
    for (const auto& c : cases) {
        const float t = ScrollWindow::KeepClear(c.target, a, v, 0, c.below, c.above);
        EXPECT_NEAR(4000 - t * 7000, c.standsAt, 0.05f) << c.target << " " << c.below;
    }
    // At the ends of the map the scroll stops, however the slot stands.
    EXPECT_FLOAT_EQ(ScrollWindow::KeepClear(0.0f, a, v, -3900, 300, 300), 0.0f);
    EXPECT_FLOAT_EQ(ScrollWindow::KeepClear(1.0f, a, v, 3900, 300, 300), 1.0f);
    // A map no taller than its view does not scroll.
    EXPECT_FLOAT_EQ(ScrollWindow::KeepClear(0.7f, 900, 1000, 0, 300, 300), 0.0f);
}

TEST(MapEdgeFadeAlpha, FullInsideTheBandGoneAtTheEdgeInSteps) {
    const std::pair<float, float> cases[] = {{-50, 0}, {0, 0}, {160, 1}, {400, 1}, {80, 0.5f}};
    for (auto [inside, alpha] : cases) {
        EXPECT_FLOAT_EQ(MapEdgeFade::AlphaAt(inside, 160), alpha) << inside;
    }
    // Eased: slow off the edge, and every value one of the steps.
    EXPECT_LT(MapEdgeFade::AlphaAt(20, 160), 20.0f / 160);
    for (float inside = 0; inside <= 160; inside += 7) {
        const float steps = MapEdgeFade::AlphaAt(inside, 160) * MapEdgeFade::Steps;
        EXPECT_FLOAT_EQ(steps, std::round(steps)) << inside;
        EXPECT_LE(MapEdgeFade::AlphaAt(inside, 160), MapEdgeFade::AlphaAt(inside + 7, 160));
    }
}

// At every level of the map, once the scroll has settled: nothing the map draws is cut by the
// view's edge (whatever reaches the edge has faded out), the view stays clear of the lives
// plate and of Play, the current stone and its pin are fully drawn, and the stone before it
// still shows.
TEST(MapLobby, TheMapFadesIntoTheBarsAndKeepsTheCurrentStoneWhole) {
    for (int level : {0, 6, 12, 19, 24}) {
        LobbyWorld world(GameScripts::LobbyLayout::Map);
        world.world.store.SetInt("Level", level);
        LobbyWindow& lobby = world.OpenLobby();
        world.Seconds(0.6);
        ScrollWindow& map = MapOf(lobby);
        const auto& fade =
            *lobby.GetNode().Find("content/safeArea/Scroll")->GetComponent<MapEdgeFade>();
        const Engine::UI::Rect view = map.GetParts().scroll->Transform().WorldRect();
        auto inView = [&view](const Engine::UI::Rect& r) {
            return r.y >= view.y - 0.5f && r.y + r.height <= view.y + view.height + 0.5f;
        };
        int drawn = 0;
        for (const Engine::UI::CanvasGroup* group : fade.Groups()) {
            if (!group->GetNode().ActiveInHierarchy() || group->Alpha() <= 0) continue;
            ++drawn;
            EXPECT_TRUE(inView(group->Transform().WorldRect()))
                << "level " << level << ": " << group->GetNode().Name() << " is cut";
            EXPECT_EQ(group->BlocksRaycasts(), group->Alpha() >= MapEdgeFade::TappableAlpha);
        }
        EXPECT_GT(drawn, 5) << level;
        for (const char* bar :
             {"content/safeArea/TopBar/livesBar", "content/safeArea/playGameButton"}) {
            const Engine::UI::Rect r = lobby.GetNode().Find(bar)->Transform().WorldRect();
            EXPECT_TRUE(r.y >= view.y + view.height || r.y + r.height <= view.y)
                << "level " << level << ": the map's view overlaps " << bar;
        }
        const auto alphaOf = [](const Engine::UI::Node& node) {
            return node.GetComponent<Engine::UI::CanvasGroup>()->Alpha();
        };
        const auto& levels = map.GetParts().levels;
        EXPECT_FLOAT_EQ(alphaOf(levels[level]->GetNode()), 1.0f) << level;
        EXPECT_FLOAT_EQ(alphaOf(map.GetParts().button->GetNode()), 1.0f) << level;
        if (level > 0) {
            EXPECT_GE(alphaOf(levels[level - 1]->GetNode()), 0.5f) << level;
        }
        // A reached slot hides the locked stone under it, which would show through it faded.
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(map.GetParts().locked[i]->GetNode().ActiveSelf(), i > level) << i;
        }
    }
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
    const float a = map.GetParts().content->Size().y;
    const float v = scroll.Transform().Size().y;
    const float y = levels[6]->LocalPosition().y;
    const float target =
        ScrollWindow::KeepClear(ScrollWindow::ScrollTarget(a, v, y), a, v, y,
                                map.GetParts().clearanceBelow, map.GetParts().clearanceAbove);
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
