/*
 * Follows the lobby from its opening to the points where the player leaves it, and checks what it
 * shows meanwhile. Each test builds its own LobbyWorld, writes any saved values first, then opens
 * the lobby and acts on it through taps, the back key or button events. Results are read from the
 * world's log, from the opened windows and from the parts of the lobby itself. The like button is
 * covered as well, both inside a lobby and built on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LikeButton.h"
#include "game/ui/WindowKit.h"
#include "tests/game/lobby/LobbyTestSupport.h"

using GameScripts::UI::LobbyWindow;
using namespace GameScripts::Testing;
using State = GameScripts::Levels::Level::LevelState;

namespace {

// The path runs down from the lobby's own node, with names joined by slashes. It is printed when
// the lookup fails, as the tests call this with many different paths.
Engine::UI::Node& Named(const LobbyWindow& lobby, const char* path) {
    Engine::UI::Node* node = lobby.GetNode().Find(path);
    EXPECT_NE(node, nullptr) << path;
    return *node;
}

std::vector<std::string> ScreenIds(const LobbyWorld& world) {
    std::vector<std::string> ids;
    for (const SentEvent& e : world.world.analytics.events) {
        // Other analytics events are skipped and the sending order is kept, so the result reads as
        // the list of screens the player passed through.
        if (e.key == "open_screen") ids.push_back(e["screen_id"].Text());
    }
    return ids;
}

TEST(LobbyWindow, ShowsTheLevelNumberAsPlainDigits) {
    // A fresh world for each value, because the session is created once and the saved level has to
    // be there before that. The saved number counts from zero: 1233 must show as 1234, without a
    // thousands separator.
    for (int saved : {0, 6, 1233}) {
        LobbyWorld world;
        world.world.store.SetInt("Level", saved);
        LobbyWindow& lobby = world.OpenLobby();
        EXPECT_EQ(lobby.GetParts().levelNum->GetText(), std::to_string(saved + 1));
    }
}

TEST(LobbyWindow, PlayWithALifeClosesTheLobbyCreatesTheLevelOpensTheGameAndStartsIt) {
    LobbyWorld world;
    // Must come before OpenLobby, which creates the session. The saved index 4 is level number 5
    // below.
    world.world.store.SetInt("Current_Level", 4);
    LobbyWindow& lobby = world.OpenLobby();
    world.Tap(Named(lobby, "content/safeArea/playGameButton"));

    // At the moment the game screen opened the lobby was closed and the level made, unstarted.
    EXPECT_EQ(world.log, (std::vector<std::string>{"game screen", "lobby closed, level None"}));
    ASSERT_NE(world.game->Level(), nullptr);
    EXPECT_EQ(world.game->Level()->State(), State::Started);
    EXPECT_EQ(world.game->Level()->LevelNumber(), 5);
    EXPECT_NE(world.OpenWindowOf<GameScripts::UI::Windows::GameWindow>(), nullptr);
    EXPECT_EQ(world.OpenWindowOf<LobbyWindow>(), nullptr);
    // The lobby is reported once and then the game, so closing the lobby sends no screen event of
    // its own.
    EXPECT_EQ(ScreenIds(world), (std::vector<std::string>{"Lobby", "Game"}));
}

TEST(LobbyWindow, WithoutLivesPlayAsksFirstAndOnlyARewardStartsTheGame) {
    for (bool reward : {false, true}) {
        LobbyWorld world;
        LobbyWindow& lobby = world.OpenLobby();
        // Spends the whole stock of lives; the assertion after it makes sure the tap really meets
        // the empty case.
        for (int i = 0; i < 5; ++i) world.Game().LiveController().HitHealth();
        ASSERT_TRUE(world.Game().LiveController().IsEmpty());
        world.Tap(Named(lobby, "content/safeArea/playGameButton"));
        auto* prompt = world.OpenWindowOf<NoLiveWindowStandIn>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(world.log, (std::vector<std::string>{"no lives"}));
        EXPECT_TRUE(lobby.IsOpened());  // the prompt stands over the lobby

        if (reward) {
            // Set before Close(), because the waiting call reads the outcome as soon as the window
            // has closed.
            prompt->Intent()->reward = true;
            world.Game().LiveController().AddHealth(1);  // what the reward grants
        }
        // No frame is advanced between this and the checks, so the lobby has to carry on inside
        // the Close() call: with a reward, the level is already created, shown and started when it
        // returns.
        prompt->Close();
        if (reward) {
            EXPECT_EQ(world.log, (std::vector<std::string>{"no lives", "game screen",
                                                           "lobby closed, level None"}));
            EXPECT_EQ(world.game->Level()->State(), State::Started);
        } else {
            EXPECT_EQ(world.log, (std::vector<std::string>{"no lives"}));
            EXPECT_TRUE(lobby.IsOpened());
            // The refusal happens before a level is made, so the session still has none.
            EXPECT_EQ(world.game->Level(), nullptr);
        }
    }
}

TEST(LobbyWindow, SettingsOpenOverTheLobbyAndTheBackKeyGoesToTheTopmostWindow) {
    LobbyWorld world;
    LobbyWindow& lobby = world.OpenLobby();
    world.Tap(Named(lobby, "content/safeArea/TopBar/settingsButton"));
    auto* settings = world.OpenWindowOf<SettingsWindowStandIn>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(lobby.IsOpened());
    EXPECT_EQ(world.log, (std::vector<std::string>{"settings"}));

    // The stand-in settings take no back key; once they are gone the lobby takes it and quits.
    settings->Close();
    // True means that a window took the key. The log then shows that it was the lobby, as its
    // answer is to quit.
    EXPECT_TRUE(world.windows->HandleBackKey());
    EXPECT_EQ(world.log, (std::vector<std::string>{"settings", "quit"}));
}

TEST(LobbyWindow, AClosedLobbyIgnoresItsButtons) {
    LobbyWorld world;
    LobbyWindow& lobby = world.OpenLobby();
    Engine::UI::Button& play = *lobby.GetParts().playGameButton;
    lobby.Close();
    // Raised directly, since a tap could not reach a closed window. This shows that the lobby
    // itself no longer listens, not just that its buttons are out of reach.
    play.Clicked.Raise();
    lobby.GetParts().settingsButton->Clicked.Raise();
    EXPECT_TRUE(world.log.empty());
}

TEST(LobbyWindow, DarkModeRecoloursTheLobbyAtOnceWithTheConfiguredColours) {
    LobbyWorld world;
    LobbyWindow& lobby = world.OpenLobby();
    const auto& parts = lobby.GetParts();
    const auto light = world.Game().Configurations().LightModeColor();
    const auto dark = world.Game().Configurations().DarkModeColor();
    ASSERT_GT(light.a, 0);
    // Sets the alpha to 1 before comparing, so that translucent graphics can be matched by hue
    // alone. The configured colours are compared as they are and so have to be opaque.
    auto rgb = [](Engine::UI::Color c) { return c.WithAlpha(1); };
    EXPECT_EQ(rgb(parts.background->GetColor()), light);
    // Texts take the colour opposite to the background, so the two swap when the mode changes.
    for (auto* text : parts.texts) EXPECT_EQ(rgb(text->GetColor()), dark);

    world.Game().Settings().SetDarkModeEnabled(true);
    EXPECT_EQ(rgb(parts.background->GetColor()), dark);
    for (auto* graphic : parts.imagesInvert) EXPECT_EQ(rgb(graphic->GetColor()), light);
    for (auto* text : parts.texts) EXPECT_EQ(rgb(text->GetColor()), light);
    // The translucent lives plate stays translucent.
    const auto* plate = lobby.GetNode()
                            .Find("content/safeArea/TopBar/livesBar/Plate")
                            ->GetComponent<Engine::UI::Image>();
    EXPECT_EQ(rgb(plate->GetColor()), light);
    EXPECT_LT(plate->GetColor().a, 0.5f);

    // A closed lobby no longer follows the setting; the next opening catches up.
    lobby.Close();
    world.Game().Settings().SetDarkModeEnabled(false);
    // The setting is light again, yet the closed lobby keeps the dark colour it last had;
    // reopening it is what applies the new one.
    EXPECT_EQ(rgb(parts.background->GetColor()), dark);
    world.OpenLobby();
    EXPECT_EQ(rgb(parts.background->GetColor()), light);
}

TEST(LobbyWindow, TheStockColoursStandInWhenTheConfigGaveNone) {
    LobbyWorld world;
    // Replaces the file with a config that has no colours. The world's own SDK has already loaded
    // the earlier one, so a second SDK is needed to read this.
    world.world.assets.Write("RemoteConfig.json",
                             R"({"local_levels_config": "LevelsConfig", "max_health": 5})");
    Core::SDK::SDK fresh(world.world.resources);
    fresh.Initialize();
    world.Seconds(2.1);
    auto made = GameScripts::Game::Create(fresh, world.relay, world.world.services);
    ASSERT_TRUE(made.Ok());
    // Opened by hand, because OpenLobby would create a session from the world's SDK and its
    // coloured config.
    LobbyWindow& lobby =
        world.windows->Open<LobbyWindow>(std::make_shared<GameScripts::UI::LobbyIntent>(**made));
    // The shipped light colour, #FFF4E0.
    const Engine::UI::Color shown = lobby.GetParts().background->GetColor();
    // One step of an 8-bit channel is about 0.0039, so a tolerance of 0.003 still tells
    // neighbouring values apart.
    EXPECT_NEAR(shown.r, 1.0f, 0.003f);
    EXPECT_NEAR(shown.g, 0xF4 / 255.0f, 0.003f);
    EXPECT_NEAR(shown.b, 0xE0 / 255.0f, 0.003f);
    EXPECT_EQ(shown.a, 1.0f);
    // `made` is a local and is destroyed before `world`. The lobby that uses it has to go first,
    // while the session is still there.
    world.canvas.Clear();
}

TEST(LikeButton, DrawsACountInItsRangeAndTakesOneLike) {
    LobbyWorld world;
    LobbyWindow& lobby = world.OpenLobby();
    Engine::UI::Node& like = Named(lobby, "content/likeButton");
    auto& counter = *like.GetComponent<GameScripts::UI::LikeButton>();
    // The number is random, so the test keeps what was drawn and checks later texts against it.
    // The upper bound of the range is exclusive.
    const int drawn = counter.LikesCount();
    EXPECT_GE(drawn, 70000);
    EXPECT_LT(drawn, 80000);
    Engine::UI::Text& label =
        *Named(lobby, "content/likeButton/likes").GetComponent<Engine::UI::Text>();
    EXPECT_EQ(label.GetText(), std::to_string(drawn));

    world.Tap(like);
    EXPECT_EQ(label.GetText(), std::to_string(drawn + 1));
    EXPECT_FALSE(like.GetComponent<Engine::UI::Button>()->Interactable());
    EXPECT_EQ(Named(lobby, "content/likeButton/heartImage")
                  .GetComponent<Engine::UI::Image>()
                  ->GetPicture(),
              world.art.likeHeartLiked);
    // The first like switched the button off, so this tap must leave the number at one above the
    // draw.
    world.Tap(like);
    EXPECT_EQ(label.GetText(), std::to_string(drawn + 1));
}

TEST(LikeButton, EveryNewButtonDrawsAfreshOverTheWholeRange) {
    // One generator serves all the buttons, so each new button continues the sequence and does not
    // repeat the first draw.
    Engine::Random random(5);
    // Both start beyond the opposite end of the range, so the first count replaces them.
    int low = 80000, high = 0;
    for (int i = 0; i < 400; ++i) {
        Engine::UI::Node node;
        node.AddComponent<Engine::UI::Button>();
        Engine::UI::Image& heart = node.AddComponent<Engine::UI::Image>();
        Engine::UI::Node& labelNode = node.AddChild("likes");
        Engine::UI::Text& label = labelNode.AddComponent<Engine::UI::Text>();
        const int count =
            node.AddComponent<GameScripts::UI::LikeButton>(heart, nullptr, label, random)
                .LikesCount();
        low = std::min(low, count);
        high = std::max(high, count);
    }
    EXPECT_GE(low, 70000);
    // With 400 draws spread evenly over 10000 values, about forty fall into each band of a
    // thousand, so the lowest and highest bands should both be hit. A draw confined to part of the
    // range would fail here or at the upper check.
    EXPECT_LT(low, 71000);
    EXPECT_LT(high, 80000);
    EXPECT_GT(high, 79000);
}

}  // namespace
