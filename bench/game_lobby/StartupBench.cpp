// The whole executable, from process start to its first drawn frames, headless with the
// software renderer, measured as whole-process wall time, with a catalogue of 30 levels and
// one of 3000 (the shipped pictures under a hundred times as many level ids):
//
// - start to the first splash frame: start, one frame (the splash drawn and written as a
//   screenshot), quit.
// - start to the first lobby frame: start, until the first frame of the lobby, quit. The
//   config store's 2-second load delay is taken out of the measure by half-second frames of
//   game time (--fixed-dt 0.5): it passes in four frames instead of 120.
// - the lobby's frame: the busiest frame of that run (the one that builds the lobby), from
//   the executable's own frame timer.
//
// Usage: game_lobby_startup_bench [REPETITIONS] (default 9).
//
// Goal: 3000 levels cost at most 1.1 times what 30 do, for each.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int FewLevels = 30;
constexpr int ManyLevels = 3000;

// A folder of the built assets, hard-linked file by file (the game refuses symbolic links that
// lead out of its assets folder), with a level list of `count` levels: the shipped ones in
// turn, the repeats under ids of their own ("7x3") whose pictures are links to the same files.
fs::path MakeCatalogue(const fs::path& shipped, const fs::path& folder, int count) {
    fs::copy(shipped, folder, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    fs::remove(folder / "LevelsConfig.json");
    std::ifstream in(shipped / "LevelsConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string list = text.str();
    // Each level is one line: {"id": "N", "frames": [...]}
    std::vector<std::string> lines;
    {
        std::istringstream all(
            list.substr(list.find('[') + 1, list.rfind(']') - list.find('[') - 1));
        std::string line;
        while (std::getline(all, line)) {
            if (line.find("\"id\": \"") != std::string::npos) lines.push_back(line);
        }
    }
    std::string out = "[";
    for (int i = 0; i < count && !lines.empty(); ++i) {
        const int copy = i / static_cast<int>(lines.size());
        std::string entry = lines[static_cast<std::size_t>(i) % lines.size()];
        const std::size_t start = entry.find("\"id\": \"") + 7;
        const std::size_t end = entry.find('"', start);
        const std::string id = entry.substr(start, end - start);
        while (!entry.empty() && (entry.back() == ',' || entry.back() == ' ')) entry.pop_back();
        if (copy > 0) {
            const std::string copyId = id + "x" + std::to_string(copy);
            entry.replace(start, end - start, copyId);
            for (const char* side : {"_top.png", "_bottom.png"}) {
                std::error_code ignored;
                fs::create_hard_link(shipped / "Images" / (id + side),
                                     folder / "Images" / (copyId + side), ignored);
            }
        }
        out += (out.size() > 1 ? ",\n" : "\n") + entry;
    }
    out += "\n]\n";
    std::ofstream(folder / "LevelsConfig.json") << out;
    return folder;
}

struct Catalogues {
    fs::path root;
    fs::path shipped = SPOTDIFF_ASSETS_DIR;
    fs::path few, many;

    Catalogues() {
        root = shipped.parent_path() / ("bench-startup-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        few = MakeCatalogue(shipped, root / "few", FewLevels);
        many = MakeCatalogue(shipped, root / "many", ManyLevels);
    }
    ~Catalogues() { fs::remove_all(root); }
};

Catalogues* catalogues = nullptr;  // made and removed by main

Catalogues& TheCatalogues() {
    return *catalogues;
}

// One headless run of the game with `script`; false when it did not end well.
bool Run(const fs::path& assets, const std::string& fixedDt, const std::string& script) {
    const fs::path run = TheCatalogues().root / "run";
    fs::remove_all(run);
    fs::create_directories(run);
    std::ofstream(run / "script.txt") << script;
    const std::string command = "'" + std::string(SPOTDIFF_EXECUTABLE) +
                                "' --headless --seed 1 --window 1080x1920 --fixed-dt " + fixedDt +
                                " --assets '" + assets.string() + "' --data-dir '" +
                                (run / "data").string() + "' --script '" +
                                (run / "script.txt").string() + "' --frame-stats '" +
                                (run / "frames.csv").string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whole-process wall time of one run, in milliseconds; negative when the run failed.
double TimedRun(const fs::path& assets, const std::string& fixedDt, const std::string& script) {
    const std::string shot = (TheCatalogues().root / "shot.png").string();
    const auto start = std::chrono::steady_clock::now();
    if (!Run(assets, fixedDt, script + "screenshot " + shot + "\nquit\n")) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The busiest frame's time (total_ms, the second column) of the last run after its first (the
// splash's, which opens the fonts); negative without one.
double BusiestFrame() {
    std::ifstream in(TheCatalogues().root / "run" / "frames.csv");
    std::string line;
    std::getline(in, line);  // the header
    std::getline(in, line);  // the first frame
    double busiest = -1;
    while (std::getline(in, line)) {
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos)
            busiest = std::max(busiest, std::atof(line.c_str() + comma + 1));
    }
    return busiest;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// The runs alternate between the two catalogues, so that the machine's drift from other work
// falls on both alike. Prints the medians with their ranges and the ratios; exits 1 when a
// goal was missed or a run failed.
int main(int argc, char** argv) {
    int repetitions = 9;
    if (argc > 1) repetitions = std::max(1, std::atoi(argv[1]));
    Catalogues made;
    catalogues = &made;
    Catalogues& c = made;
    struct Case {
        const char* name;
        std::string fixedDt;
        std::string script;
        bool frame;  // the busiest frame rather than the whole process
    };
    // The lobby: five half-second frames; the store loads after the fourth, the lobby draws.
    const Case cases[] = {{"start to the first splash frame", "0.0166", "", false},
                          {"start to the first lobby frame", "0.5", "frames 5\n", false},
                          {"the lobby's frame (the busiest)", "0.5", "frames 5\n", true}};
    bool allMet = true;
    for (const Case& k : cases) {
        std::vector<double> few, many;
        TimedRun(c.few, k.fixedDt, k.script);  // warm the file cache
        for (int i = 0; i < repetitions; ++i) {
            double a = TimedRun(c.few, k.fixedDt, k.script);
            if (k.frame && a >= 0) a = BusiestFrame();
            double b = TimedRun(c.many, k.fixedDt, k.script);
            if (k.frame && b >= 0) b = BusiestFrame();
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "a run failed (%s)\n", k.name);
                return 1;
            }
            few.push_back(a);
            many.push_back(b);
        }
        const double ratio = Median(many) / Median(few);
        const bool met = ratio <= 1.1;
        allMet = allMet && met;
        std::printf("%s, %d runs each:\n", k.name, repetitions);
        std::printf("  %4d levels: median %7.1f ms [%.1f, %.1f]\n", FewLevels, Median(few),
                    *std::min_element(few.begin(), few.end()),
                    *std::max_element(few.begin(), few.end()));
        std::printf("  %4d levels: median %7.1f ms [%.1f, %.1f]\n", ManyLevels, Median(many),
                    *std::min_element(many.begin(), many.end()),
                    *std::max_element(many.begin(), many.end()));
        std::printf("  %d / %d levels: %.2fx (goal <= 1.1x: %s)\n", ManyLevels, FewLevels, ratio,
                    met ? "met" : "MISSED");
    }
    return allMet ? 0 : 1;
}
