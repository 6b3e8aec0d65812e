// The level list, through the catalogue, the factory and the level: any bytes as the list.
// Either the catalogue is a named error and empty, or every level in it has a valid id and
// one frame per marker pair of a valid shape; any index, also a damaged save's INT_MIN or
// INT_MAX, makes a level whose frames lie inside its pictures (the catalogue does not read
// them; the factory skips a level whose frames miss them) and whose number does not overflow,
// or, when no level fits its pictures, a named refusal.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include "fuzz/FuzzSupport.h"
#include "game/configs/Configurations.h"
#include "game/factories/LevelsFactory.h"
#include "game/levels/BoardGeometry.h"
#include "tests/game/GameTestSupport.h"

namespace {

using GameScripts::Configs::Configurations;
using GameScripts::Configs::LevelConfig;

// Levels "1" to "3" have 200 x 100 pictures; the others have none.
constexpr int PictureWidth = 200;
constexpr int PictureHeight = 100;

// The surroundings that stay the same for every input, built once per process. `game` is declared
// before `remoteConfig`, which is constructed from its resources.
struct World {
    GameScripts::Testing::GameWorld game;
    Core::SDK::RemoteConfig remoteConfig{game.resources};

    World() {
        // The assets are written before Init so that the load finds them. The 90 here is the timer
        // every created level is checked for at the end.
        Fuzz::WriteFile(game.assets.Path() / "RemoteConfig.json",
                        R"({"timer_parameters": {"level_time_length": 90, "time_penalty": 5},
                            "local_levels_config": "LevelsConfig"})");
        for (const char* id : {"1", "2", "3"}) {
            for (const char* side : {"_top", "_bottom"}) {
                // These files hold a header and no pixel data; the header carries the size that
                // frames are checked against.
                Fuzz::WriteFile(game.assets.Path() / "Images" / (std::string(id) + side + ".png"),
                                Fuzz::PngHeader(PictureWidth, PictureHeight));
            }
        }
        remoteConfig.Init();
        // Gives the load two seconds of driven time before any input uses the config.
        game.frames.driver.AdvanceSeconds(2.0);
    }
};

// Must name the same ids as the pictures written by World, or the bounds check below would skip a
// level or test one without a picture.
bool HasPictures(const std::string& id) {
    return id == "1" || id == "2" || id == "3";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    Fuzz::WriteFile(world.game.assets.Path() / "LevelsConfig.json", Fuzz::AsText(data, size));

    Fuzz::EscapedLogCheck log;
    Configurations configurations(world.remoteConfig, world.game.resources);
    const auto& levels = configurations.LevelConfigs();
    if (configurations.CatalogueError()) {
        FUZZ_CHECK(levels.empty(), "a catalogue with an error kept {} levels", levels.size());
        FUZZ_CHECK(configurations.CatalogueError()->find("LevelsConfig") != std::string::npos,
                   "the catalogue error does not name the list: {}",
                   *configurations.CatalogueError());
        return 0;
    }
    FUZZ_CHECK(!levels.empty(), "an empty catalogue without an error");
    for (const LevelConfig& level : levels) {
        FUZZ_CHECK(LevelConfig::IsValidId(level.Id), "kept the id \"{}\"",
                   Engine::Log::Escape(level.Id));
        FUZZ_CHECK(level.Frames.size() == LevelConfig::FrameCount, "level \"{}\" has {} frames",
                   level.Id, level.Frames.size());
        for (const LevelConfig::Frame& f : level.Frames) {
            FUZZ_CHECK(f[0] >= 0 && f[1] >= 0 && f[2] > 0 && f[3] > 0,
                       "level \"{}\" kept the frame [{}, {}, {}, {}]", level.Id, f[0], f[1], f[2],
                       f[3]);
            const auto marker = GameScripts::Levels::PlaceMarker(f, 0.5f);
            FUZZ_CHECK(marker && marker->position.y <= 0.0f && std::isfinite(marker->width),
                       "marker of level \"{}\"", level.Id);
        }
    }

    const auto fits = [](const LevelConfig& level) {
        for (const LevelConfig::Frame& f : level.Frames) {
            if (HasPictures(level.Id) && (std::int64_t{f[0]} + f[2] > PictureWidth ||
                                          std::int64_t{f[1]} + f[3] > PictureHeight)) {
                return false;
            }
        }
        return true;
    };
    const bool anyFits = std::any_of(levels.begin(), levels.end(), fits);
    GameScripts::Factories::LevelsFactory factory(configurations, world.game.services);
    const int count = static_cast<int>(levels.size());
    constexpr int max = std::numeric_limits<int>::max();
    for (int index : {0, count - 1, count, -1, max, std::numeric_limits<int>::min()}) {
        std::shared_ptr<GameScripts::Levels::Level> level;
        try {
            level = factory.Create(index);
        } catch (const std::logic_error& e) {
            FUZZ_CHECK(!anyFits, "index {} refused with a level that fits: {}", index, e.what());
            continue;
        }
        FUZZ_CHECK(level != nullptr, "no level for index {}", index);
        for (const LevelConfig::Frame& f : level->Frames()) {
            if (!HasPictures(level->LevelId())) break;
            FUZZ_CHECK(std::int64_t{f[0]} + f[2] <= PictureWidth &&
                           std::int64_t{f[1]} + f[3] <= PictureHeight,
                       "level \"{}\" was made with a frame outside its picture", level->LevelId());
        }
        FUZZ_CHECK(level->LevelNumber() == (index < max ? index + 1 : max),
                   "index {} became level number {}", index, level->LevelNumber());
        FUZZ_CHECK(level->Frames().size() == LevelConfig::FrameCount, "a level of {} frames",
                   level->Frames().size());
        FUZZ_CHECK(level->Timer() == 90.0f, "the level's timer is {}", level->Timer());
    }
    return 0;
}
