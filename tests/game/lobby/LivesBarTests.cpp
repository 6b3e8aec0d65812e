#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LivesBar.h"
#include "tests/game/lobby/LobbyTestSupport.h"

using GameScripts::UI::LivesBar;
using namespace GameScripts::Testing;

namespace {

TEST(LivesBarText, MinutesAndSecondsAreTruncatedWithTheRightPrefix) {
    struct Case {
        float seconds;
        bool hasLife;
        const char* text;
    };
    const Case cases[] = {
        {299.7f, true, "new live in 04:59"},   {299.7f, false, "new life in 04:59"},
        {5.0f, true, "new live in 00:05"},     {59.99f, true, "new live in 00:59"},
        {60.0f, false, "new life in 01:00"},   {1800.0f, true, "new live in 30:00"},
        {6000.5f, true, "new live in 100:00"}, {0.4f, true, "new live in 00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LivesBar::TimerText(c.seconds, c.hasLife), c.text) << c.seconds;
    }
}

TEST(LivesBar, TheCountdownAndTheFullStateFollowTheLives) {
    LobbyWorld world;
    // Distinct pictures, so the icons can be told apart.
    world.art.heartFull = std::make_shared<Engine::Picture>("full", "full.png", 1, 1);
    world.art.heartEmpty = std::make_shared<Engine::Picture>("empty", "empty.png", 1, 1);
    GameScripts::UI::LobbyWindow& lobby = world.OpenLobby();
    LivesBar& bar = *lobby.GetParts().livesBar;
    auto fullIcons = [&] {
        int full = 0;
        for (int i = 1; i <= 5; ++i) {
            auto* icon = bar.GetNode().Find("Live" + std::to_string(i));
            full += icon->GetComponent<Engine::UI::Image>()->GetPicture() == world.art.heartFull;
        }
        return full;
    };
    auto& lives = world.Game().LiveController();

    EXPECT_EQ(bar.TimerLabel().GetText(), "Full lives");
    EXPECT_EQ(fullIcons(), 5);
    EXPECT_TRUE(bar.Pulsing());

    // A loss from full: the countdown replaces "Full lives" at once and the pulse stops.
    lives.HitHealth();
    EXPECT_EQ(fullIcons(), 4);
    EXPECT_EQ(bar.TimerLabel().GetText(), "new live in 30:00");
    EXPECT_FALSE(bar.Pulsing());
    EXPECT_FLOAT_EQ(bar.TimerLabel().GetColor().a, 1);
    world.Seconds(10.5);
    EXPECT_EQ(bar.TimerLabel().GetText(), "new live in 29:49");
    // The label changes with the whole seconds only, however often the controller reports.
    world.Seconds(0.4);
    EXPECT_EQ(bar.TimerLabel().GetText(), "new live in 29:49");
    world.Seconds(0.2);
    EXPECT_EQ(bar.TimerLabel().GetText(), "new live in 29:48");

    // The last life gone: the prefix says so.
    for (int i = 0; i < 4; ++i) lives.HitHealth();
    EXPECT_EQ(fullIcons(), 0);
    EXPECT_EQ(bar.TimerLabel().GetText().rfind("new life in ", 0), 0u);

    // Every life back while the lobby shows: icons full, "Full lives" and its pulse.
    lives.AddHealth(4);
    EXPECT_EQ(fullIcons(), 4);
    EXPECT_EQ(bar.TimerLabel().GetText().rfind("new live in ", 0), 0u);
    world.Seconds(1800);
    EXPECT_EQ(fullIcons(), 5);
    EXPECT_EQ(bar.TimerLabel().GetText(), "Full lives");
    EXPECT_TRUE(bar.Pulsing());
    world.Seconds(bar.Duration() / 2);
    const float alpha = bar.TimerLabel().GetColor().a;
    EXPECT_LT(alpha, 1.0f);
    EXPECT_GE(alpha, LivesBar::PulseAlpha);

    // A loss from full again shows the same countdown as the first one did.
    lives.HitHealth();
    EXPECT_EQ(bar.TimerLabel().GetText(), "new live in 30:00");
    EXPECT_FALSE(bar.Pulsing());
}

TEST(LivesBar, AKeptLobbyReopenedFollowsTheLivesAndAGoneBarIsNotCalled) {
    LobbyWorld world;
    GameScripts::UI::LobbyWindow& lobby = world.OpenLobby();
    LivesBar& bar = *lobby.GetParts().livesBar;
    auto& lives = world.Game().LiveController();
    for (int i = 0; i < 2; ++i) {
        lobby.Close();
        // The same window object comes back, so the bar reference taken above stays valid across
        // both rounds.
        EXPECT_EQ(&world.OpenLobby(), &lobby);
    }
    lives.HitHealth();
    EXPECT_EQ(bar.TimerLabel().GetText(), "new live in 30:00");

    // The lobby and its bar go (a scene reload); the lives run on without calling them.
    world.canvas.Clear();
    lives.HitHealth();
    world.Seconds(2);
    // Five lives less two hits; two seconds are far too short to win one back.
    EXPECT_EQ(lives.Lives(), 3);
}

}  // namespace
