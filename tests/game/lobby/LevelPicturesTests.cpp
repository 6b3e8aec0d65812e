#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/windows/GameWindow.h"
#include "tests/game/lobby/LobbyTestSupport.h"

using GameScripts::UI::LobbyWindow;
using GameScripts::UI::Windows::GameWindow;
using namespace GameScripts::Testing;
using State = GameScripts::Levels::Level::LevelState;

namespace {

// The network as the game sees it in a page: a file that came once is there at once; any
// other is answered when the test says, here or not.
struct ScriptedNetwork {
    std::vector<std::pair<std::filesystem::path, std::function<void(bool)>>> waiting;
    std::set<std::filesystem::path> arrived;
    std::vector<std::string> asked;

    void Fetch(const std::filesystem::path& path, std::function<void(bool)> done) {
        asked.push_back(path.filename().string());
        if (arrived.contains(path)) {
            done(true);
            return;
        }
        waiting.emplace_back(path, std::move(done));
    }
    // Answers every file asked for so far.
    void AnswerAll(bool here) {
        auto answers = std::move(waiting);
        waiting.clear();
        for (auto& [path, done] : answers) {
            if (here) arrived.insert(path);
            done(here);
        }
    }
};

struct PicturesWorld : LobbyWorld {
    PicturesWorld() {
        world.services.fetchFile = [this](const std::filesystem::path& path,
                                          std::function<void(bool)> done) {
            network.Fetch(path, std::move(done));
        };
        world.store.SetInt("Current_Level", 4);
    }
    LobbyWindow& PressPlay() {
        LobbyWindow& lobby = OpenLobby();
        Tap(*lobby.GetNode().Find("content/safeArea/playGameButton"));
        return lobby;
    }
    int Lives() { return Game().LiveController().Lives(); }

    ScriptedNetwork network;
};

std::vector<std::string> FilesOf(GameScripts::Game& game, int levelIndex) {
    std::vector<std::string> names;
    for (const auto& picture : game.PicturesOfLevel(levelIndex)) {
        names.push_back(picture->Path().filename().string());
    }
    return names;
}

TEST(LevelPictures, TheLobbyFetchesTheLevelPlayStartsAndTheNextOne) {
    PicturesWorld world;
    world.OpenLobby();
    std::vector<std::string> expected = FilesOf(world.Game(), 4);
    for (const std::string& name : FilesOf(world.Game(), 5)) expected.push_back(name);
    EXPECT_EQ(world.network.asked, expected);
}

TEST(LevelPictures, ALevelStartsOnlyOnceItsPicturesAreThere) {
    PicturesWorld world;
    world.OpenLobby();
    world.network.AnswerAll(true);  // prefetched while the lobby showed
    world.network.asked.clear();
    world.Tap(
        *world.OpenWindowOf<LobbyWindow>()->GetNode().Find("content/safeArea/playGameButton"));
    // Fetched ahead: the level starts in the same tap.
    ASSERT_NE(world.game->Level(), nullptr);
    EXPECT_EQ(world.game->Level()->State(), State::Started);

    // Not fetched ahead: the screen opens and the level waits, its clock standing, until they
    // come.
    PicturesWorld slow;
    slow.PressPlay();
    ASSERT_NE(slow.game->Level(), nullptr);
    EXPECT_EQ(slow.game->Level()->State(), State::None);
    const float timer = slow.game->Level()->Timer();
    slow.Seconds(5);
    EXPECT_EQ(slow.game->Level()->Timer(), timer);
    slow.network.AnswerAll(true);
    EXPECT_EQ(slow.game->Level()->State(), State::Started);
    auto* screen = slow.OpenWindowOf<GameWindow>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->PicturesMissingShown());
}

TEST(LevelPictures, ALevelWhosePicturesCannotBeFetchedSaysSoAndLeavingCostsNoLife) {
    // Out by the screen's own button, by its back button, by the back key; and a long wait
    // first, which would have run a started level's clock out.
    const std::vector<std::function<void(PicturesWorld&, GameWindow&)>> ways = {
        [](PicturesWorld& w, GameWindow& screen) {
            w.Tap(screen.GetParts().picturesMissingBack->GetNode());
        },
        [](PicturesWorld& w, GameWindow& screen) {
            w.Tap(screen.GetParts().backButton->GetNode());
        },
        [](PicturesWorld& w, GameWindow&) { EXPECT_TRUE(w.windows->HandleBackKey()); },
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE("way out " + std::to_string(way));
        PicturesWorld world;
        const int lives = world.Lives();
        world.PressPlay();
        world.network.AnswerAll(false);  // offline, never fetched before

        auto* screen = world.OpenWindowOf<GameWindow>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->PicturesMissingShown());
        EXPECT_EQ(world.game->Level()->State(), State::None);
        world.Seconds(300);
        EXPECT_EQ(world.game->Level()->State(), State::None);

        ways[way](world, *screen);
        world.Frames(2);
        EXPECT_EQ(world.gameScreens.lobbies, 1);
        EXPECT_EQ(world.Lives(), lives);
        EXPECT_EQ(world.world.store.GetInt("Health"), lives);
        EXPECT_EQ(world.OpenWindowOf<GameWindow>(), nullptr);
    }
}

TEST(LevelPictures, AFailedFetchIsTriedAgainWhenTheLevelIsPlayedNext) {
    PicturesWorld world;
    world.PressPlay();
    world.network.AnswerAll(false);
    world.network.asked.clear();
    // The network is back: the same level is asked for again and starts.
    world.game->CreateNewLevel();
    world.game->StartLevel();
    EXPECT_EQ(world.network.asked, FilesOf(*world.game, 4));
    world.network.AnswerAll(true);
    EXPECT_EQ(world.game->Level()->State(), State::Started);
}

}  // namespace
