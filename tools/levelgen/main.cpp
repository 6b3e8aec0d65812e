// levelgen: draws the game's levels. By default it makes the shipped pack (levels "1" to
// "120", each an illustrated scene with five differences) into an assets folder; with
// --from-picture it makes one level from a picture a content maker brings and adds it to the
// pack's level list.
//
// A level is drawn from its number and the seed alone (LevelPlan.h says what each number is to
// be), so a larger --count appends levels and leaves every earlier one byte for byte as it was.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "tools/common/ProgressLine.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/PackWriter.h"
#include "tools/levelgen/PhotoLevel.h"
#include "tools/levelgen/SceneLevel.h"

namespace fs = std::filesystem;
using namespace Tools::Levelgen;

namespace {

constexpr const char* kListName = "LevelsConfig.json";

// Gives back the first error's text, or nothing when both files are written. The bottom picture is
// tried only after the top one is saved, so a failure there leaves the top file on disk.
std::optional<std::string> SaveLevel(const std::string& imagesDir, const std::string& id,
                                     const LevelPictures& level) {
    if (auto r = level.top.SavePng((fs::path(imagesDir) / (id + "_top.png")).string()); !r) {
        return r.ErrorMessage();
    }
    if (auto r = level.bottom.SavePng((fs::path(imagesDir) / (id + "_bottom.png")).string()); !r) {
        return r.ErrorMessage();
    }
    return std::nullopt;
}

std::string Describe(const LevelPictures& level) {
    std::string text = level.title + ":";
    for (const Difference& d : level.differences) {
        text += std::string(" ") + d.what + " " + ChangeName(d.change) + ",";
    }
    // Each difference ends in a comma, so this drops the last one; with no differences it drops
    // the colon after the title instead.
    text.pop_back();
    return text;
}

std::vector<Tools::Rect> FramesOf(const LevelPictures& level) {
    std::vector<Tools::Rect> frames;
    for (const Difference& d : level.differences) frames.push_back(d.frame);
    return frames;
}

// Draws the levels of the given numbers, each under its own number, and writes their list.
int MakePack(const std::string& outDir, std::uint64_t seed, const std::vector<int>& numbers,
             unsigned jobs) {
    const std::string imagesDir = (fs::path(outDir) / "Images").string();
    fs::create_directories(imagesDir);

    Tools::ProgressLine progress(static_cast<int>(numbers.size()));
    // The workers share what follows: `next` hands out indexes without a lock, while the map and
    // the error list are touched only under the mutex until the pool is joined.
    std::map<int, std::vector<Tools::Rect>> frames;
    std::vector<std::string> errors;
    std::mutex mutex;
    std::atomic<std::size_t> next{0};

    // One level per worker at a time; each level's pictures depend only on its number and the
    // seed, so the pack is the same whatever the number of workers.
    auto worker = [&] {
        // The atomic next++ gives each index to one worker alone, so no entry is drawn twice. A
        // worker stops at its first index past the end: with 3 numbers and 2 workers, indexes 0 to
        // 2 are drawn, and 3 and 4 end the two loops.
        for (std::size_t i = next++; i < numbers.size(); i = next++) {
            const int number = numbers[i];
            const std::string id = std::to_string(number);
            auto started = std::chrono::steady_clock::now();
            Engine::Result<LevelPictures> level = MakeSceneLevel(number, seed);
            // Saving needs no lock, as each level writes files named after its own id. A failed
            // level doesn't stop the others; its message is kept and reported at the end.
            std::optional<std::string> error =
                level ? SaveLevel(imagesDir, id, *level) : level.ErrorMessage();
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            {
                // Levels finish in no fixed order, so frames are filed by number and put back in
                // the order of `numbers` when the list is built.
                std::lock_guard lock(mutex);
                if (error)
                    errors.push_back(*error);
                else
                    frames[number] = FramesOf(*level);
            }
            char timing[96];
            std::snprintf(timing, sizeof timing, "difficulty %.1f (aim %.1f)  %.2f s",
                          level ? level->difficulty : 0.0, PlanOfLevel(number).target, seconds);
            progress.Finished("drew " + id + "  " +
                              (error ? "FAILED: " + *error : Describe(*level)) + "  " + timing);
        }
    };
    std::vector<std::jthread> pool;
    for (unsigned j = 0; j < std::max(1u, jobs); ++j) pool.emplace_back(worker);
    // Destroying a jthread joins it, so this waits for the workers. The code below reads `errors`
    // and `frames` without the mutex, which would be a data race if the pool were still running.
    pool.clear();

    for (const std::string& e : errors) std::fprintf(stderr, "levelgen: %s\n", e.c_str());
    // One failed level is enough to leave the list unwritten, so a list already in the folder
    // stays as it was; the pictures that were saved remain on disk.
    if (!errors.empty()) return 1;

    std::vector<LevelEntry> list;
    for (int number : numbers) list.push_back({std::to_string(number), frames[number]});
    if (auto r = WriteLevelList((fs::path(outDir) / kListName).string(), list); !r) {
        std::fprintf(stderr, "levelgen: %s\n", r.ErrorMessage().c_str());
        return 1;
    }
    return 0;
}

// Each failing step prints its message and returns 1. The list is written last, so a failure
// before that leaves it untouched.
int MakeFromPicture(const std::string& picturePath, const std::string& id,
                    const std::string& outDir, std::uint64_t seed) {
    Engine::Result<Tools::Canvas> picture = Tools::Canvas::LoadPng(picturePath);
    if (!picture) {
        std::fprintf(stderr, "levelgen: %s\n", picture.ErrorMessage().c_str());
        return 1;
    }
    Engine::Result<LevelPictures> level = MakePhotoLevel(*picture, seed);
    if (!level) {
        std::fprintf(stderr, "levelgen: %s: %s\n", picturePath.c_str(),
                     level.ErrorMessage().c_str());
        return 1;
    }
    const std::string imagesDir = (fs::path(outDir) / "Images").string();
    fs::create_directories(imagesDir);
    if (auto error = SaveLevel(imagesDir, id, *level)) {
        std::fprintf(stderr, "levelgen: %s\n", error->c_str());
        return 1;
    }

    // Add the level to the pack's list, or replace the level of the same id.
    const std::string listPath = (fs::path(outDir) / kListName).string();
    Engine::Result<std::vector<LevelEntry>> list = ReadLevelList(listPath);
    if (!list) {
        std::fprintf(stderr, "levelgen: %s\n", list.ErrorMessage().c_str());
        return 1;
    }
    auto same =
        std::find_if(list->begin(), list->end(), [&](const LevelEntry& e) { return e.id == id; });
    // A replaced level keeps its place in the list and only its frames change; its pictures were
    // already overwritten above, as their names come from the id.
    if (same != list->end())
        same->frames = FramesOf(*level);
    else
        list->push_back({id, FramesOf(*level)});
    if (auto r = WriteLevelList(listPath, *list); !r) {
        std::fprintf(stderr, "levelgen: %s\n", r.ErrorMessage().c_str());
        return 1;
    }
    Tools::ProgressLine(1).Finished("level " + id + "  " + Describe(*level));
    return 0;
}

// The id becomes part of the picture file names, so path separators, dots and spaces are refused,
// which keeps the files inside Images. Empty needs its own test, since all_of is true for an empty
// range.
bool IsValidId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws the levels of the game: pictures and the level list."};
    std::string outDir;
    std::uint64_t seed = 20240611;
    int count = 120;
    int only = 0;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1 and
    // holds larger machines to 4 unless --jobs asks for more.
    unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::string picture;
    std::string id;
    app.add_option("--out", outDir, "assets folder: gets Images/ and LevelsConfig.json")
        ->required();
    app.add_option("--seed", seed, "seed of the pack; the same seed gives the same pictures");
    app.add_option("--count", count,
                   "number of levels of the pack; more levels append to the same earlier ones")
        ->check(CLI::Range(1, 999));
    app.add_option("--only", only, "draw only the level of this number")->check(CLI::Range(1, 999));
    app.add_option("--jobs", jobs, "levels drawn at the same time")->check(CLI::Range(1, 64));
    app.add_option("--from-picture", picture, "make one level from this PNG instead");
    app.add_option("--id", id, "id of the level made from a picture (letters, digits, _ and -)");
    // The macro returns from main itself on a parse error or --help, so the code below runs only
    // with options that passed their checks.
    CLI11_PARSE(app, argc, argv);

    if (!picture.empty()) {
        // The file name without its last extension replaces a missing id: beach.png gives beach,
        // while beach.v2.png gives beach.v2, which the check below refuses for its dot.
        if (id.empty()) id = fs::path(picture).stem().string();
        if (!IsValidId(id)) {
            std::fprintf(stderr,
                         "levelgen: level id \"%s\" may hold only letters, digits, _ and -; "
                         "pass --id\n",
                         id.c_str());
            return 2;
        }
        return MakeFromPicture(picture, id, outDir, seed);
    }

    std::vector<int> numbers;
    if (only > 0)
        numbers.push_back(only);
    else
        for (int n = 1; n <= count; ++n) numbers.push_back(n);
    auto started = std::chrono::steady_clock::now();
    int status = MakePack(outDir, seed, numbers, jobs);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (status == 0) {
        std::printf("%zu levels in %.1f s on %u workers\n", numbers.size(), seconds, jobs);
    }
    return status;
}
