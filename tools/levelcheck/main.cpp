// levelcheck: reads a level list and its pictures and reports every fault, level by level, with
// each level's measured difficulty. Exits with 0 only when the pack is clean.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <set>

#include "tools/levelcheck/ContactSheet.h"
#include "tools/levelcheck/Fingerprint.h"
#include "tools/levelcheck/PackCheck.h"
#include "tools/levelcheck/Plot.h"

// The review and its faults go to stdout first, then the optional files are written, then the
// closing line. The exit code is 0 with no faults, 1 with faults and 2 when an optional output
// fails. A 2 returns at once, so the outputs after it and the closing line are skipped, but the
// faults have been printed by then.
int main(int argc, char** argv) {
    using namespace Tools::Levelcheck;

    CLI::App app{"Checks a level pack: the level list, its pictures and their differences."};
    std::string listPath;
    std::string imagesDir;
    std::string sheetPath;
    std::string plotPath;
    std::string cropsDir;
    std::size_t similar = 10;
    std::string fingerprintsPath;
    app.add_option("list", listPath, "the level list JSON (e.g. assets/LevelsConfig.json)")
        ->required();
    app.add_option(
        "--images", imagesDir,
        "folder of <id>_top.png and <id>_bottom.png (default: Images/ next to the list)");
    app.add_option("--sheet", sheetPath, "also write a contact sheet PNG of the whole pack");
    app.add_option("--plot", plotPath,
                   "also write the difficulty curve as a PNG, with the contact sheet beside it");
    app.add_option(
        "--crops", cropsDir,
        "also write each level's differences, top and bottom side by side, into this folder");
    app.add_option("--similar", similar,
                   "print this many of the most alike pairs of levels (0: none)");
    app.add_option("--fingerprints", fingerprintsPath,
                   "also write each level's fingerprint (id, picture hashes, frames) to this file");
    // CLI11_PARSE returns from main itself on a bad command line or on --help, with CLI11's own
    // exit code, so nothing below sees half-read options.
    CLI11_PARSE(app, argc, argv);

    // The default depends on the list's path, so it can be worked out only after parsing:
    // assets/LevelsConfig.json gives assets/Images, and a bare file name has an empty parent path
    // and gives Images in the working directory.
    if (imagesDir.empty()) {
        imagesDir = (std::filesystem::path(listPath).parent_path() / "Images").string();
    }

    PackReport report = ReviewPack(listPath, imagesDir);
    const std::vector<Fault>& faults = report.faults;
    for (const LevelScore& score : report.scores) {
        std::printf("level %-6s difficulty %5.1f   solid cores / glance:", score.level.c_str(),
                    score.difficulty);
        // A core of 120 with a glance of 35.6 prints as "   120/36  ", so the columns line up from
        // level to level.
        for (const auto& d : score.differences) std::printf(" %6d/%-4.0f", d.core, d.glance);
        std::printf("\n");
    }
    // The two vectors are filled in step, so one index means the same level in both when
    // ClosestPairs reads them.
    if (similar > 0) {
        std::vector<std::string> ids;
        std::vector<Tools::Levelcheck::Thumbnail> thumbnails;
        for (const LevelScore& score : report.scores) {
            ids.push_back(score.level);
            thumbnails.push_back(score.thumbnail);
        }
        std::printf("most alike levels (mean CIEDE2000 of their thumbnails, lower is closer):\n");
        for (const SimilarPair& pair : ClosestPairs(ids, thumbnails, similar)) {
            std::printf("  levels %-4s and %-4s %3d apart   %5.1f\n", pair.first.c_str(),
                        pair.second.c_str(), pair.apart, pair.unlikeness);
        }
    }
    // A level with three faults is entered once. The sheet and the plot take this set, so the loop
    // has to run before them.
    std::set<std::string> faulty;
    for (const Fault& f : faults) {
        if (f.level.empty()) {
            std::printf("%s: %s\n", ToString(f.kind), f.message.c_str());
        } else {
            std::printf("level %s: %s: %s\n", f.level.c_str(), ToString(f.kind), f.message.c_str());
        }
        faulty.insert(f.level);
    }

    // The result may hold no levels. The sheet, the plot and the crops each test it first, while
    // the fingerprints are made from the list's path and do not need it.
    auto levels = ReadLevelList(listPath);
    if (!sheetPath.empty() && levels) {
        auto written = WriteContactSheet(*levels, imagesDir, faulty, sheetPath);
        if (!written) {
            std::fprintf(stderr, "%s\n", written.ErrorMessage().c_str());
            return 2;
        }
        std::printf("contact sheet written to %s\n", sheetPath.c_str());
    }
    if (!plotPath.empty() && levels) {
        auto written = WriteDifficultyPlot(report.scores, *levels, imagesDir, faulty, plotPath);
        if (!written) {
            std::fprintf(stderr, "%s\n", written.ErrorMessage().c_str());
            return 2;
        }
        std::printf("difficulty plot written to %s\n", plotPath.c_str());
    }
    if (!fingerprintsPath.empty()) {
        auto lines = PackFingerprints(listPath, imagesDir);
        if (!lines) {
            std::fprintf(stderr, "%s\n", lines.ErrorMessage().c_str());
            return 2;
        }
        std::FILE* file = std::fopen(fingerprintsPath.c_str(), "w");
        // The result of fclose counts too, because buffered text may reach the disk only on
        // closing and a full disk can show up as late as that.
        if (!file || std::fputs(lines->c_str(), file) < 0 || std::fclose(file) != 0) {
            std::fprintf(stderr, "%s: cannot write\n", fingerprintsPath.c_str());
            return 2;
        }
        std::printf("fingerprints written to %s\n", fingerprintsPath.c_str());
    }
    if (!cropsDir.empty() && levels) {
        auto written = WriteDifferenceCrops(*levels, imagesDir, cropsDir);
        if (!written) {
            std::fprintf(stderr, "%s\n", written.ErrorMessage().c_str());
            return 2;
        }
        std::printf("crops of %d levels written to %s\n", *written, cropsDir.c_str());
    }

    if (faults.empty()) {
        // Both branches of the conditional turn into size_t, so %zu fits the 0u as well.
        std::printf("%zu levels, no faults\n", levels ? levels->size() : 0u);
        return 0;
    }
    std::printf("%zu fault(s) in %zu level(s)\n", faults.size(), faulty.size());
    return 1;
}
