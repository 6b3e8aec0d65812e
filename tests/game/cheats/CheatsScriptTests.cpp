// The cheats as a tester uses them: the real executable, headless, driven by `cheat` lines,
// checked through the save it leaves and the lobby it shows.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/storage/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class CheatsScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("spotdiff-cheats-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays `script` from the lobby; the exit code.
    int Play(const std::string& script) {
        const fs::path path = dir / "script.txt";
        std::ofstream(path) << script;
        const std::string command =
            "'" + std::string(SPOTDIFF_EXECUTABLE) + "' --headless --scene Lobby --seed 7 " +
            "--fixed-dt 0.02 --window 540x960 --data-dir '" + (dir / "data").string() +
            "' --script '" + path.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Shot(const char* name) const { return (dir / name).string(); }

    // The medal's middle, where the lobby writes the level number, as raw pixels.
    static std::string MedalPixels(const std::string& path) {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> shot(IMG_Load(path.c_str()),
                                                                  SDL_FreeSurface);
        if (!shot) return "cannot read " + path;
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
            SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        std::string pixels;
        for (int y = 370; y < 460; ++y) {
            const auto* row = static_cast<const char*>(rgba->pixels) + y * rgba->pitch;
            pixels.append(row + 200 * 4, 140 * 4);
        }
        return pixels;
    }

    fs::path dir;
};

TEST_F(CheatsScriptTest, EachCommandChangesTheSaveAndTheLobbyShowsIt) {
    const std::string script =
        "wait 3\n"
        "screenshot " +
        Shot("first.png") +
        "\n"
        "cheat \"Add Hint\" 10\n"
        "cheat \"Add Hint\" -4\n"
        "cheat \"Full Live\"\n"
        "cheat \"Set Level\" 12\n"
        "wait 3\n"
        "screenshot " +
        Shot("level13.png") +
        "\n"
        "cheat \"Set Level\" 0\n"
        "wait 3\n"
        "screenshot " +
        Shot("level1.png") +
        "\n"
        "cheat \"Pick Window\" Scroll\n"
        "wait 3\n"
        "screenshot " +
        Shot("map.png") + "\n";
    ASSERT_EQ(Play(script), 0) << std::ifstream(dir / "out.txt").rdbuf();

    Engine::SqliteKeyValueStore save(dir / "data");
    EXPECT_EQ(save.GetInt("Hints", -1), 3 + 10 - 4);  // a first start has 3
    EXPECT_EQ(save.GetInt("Health", -1), 10);         // five more than full, in the lobby
    EXPECT_EQ(save.GetInt("Level", -1), 0);
    EXPECT_EQ(save.GetInt("Lobby", -1), 1);

    // "Set Level" 0 shows level 1 again after the reload, as the first start did; 12 shows 13.
    const std::string first = MedalPixels(Shot("first.png"));
    ASSERT_EQ(first.size(), 90u * 140u * 4u) << first;
    EXPECT_EQ(MedalPixels(Shot("level1.png")), first);
    EXPECT_NE(MedalPixels(Shot("level13.png")), first);
    EXPECT_NE(MedalPixels(Shot("map.png")), first);  // the map lobby after "Pick Window"
}

}  // namespace
