// The whole executable, from process start to its first drawn frames, headless with the
// software renderer, measured as whole-process wall time:
//
// - start to the first splash frame: start, one frame (the splash drawn and written as a
//   screenshot), quit. With the shipped catalogue and with one ten times its size (the same
//   pictures under ten times as many level ids).
// - start to the first lobby frame: start, until the first frame of the lobby, quit. The
//   config store's 2-second load delay is taken out of the measure by half-second frames of
//   game time (--fixed-dt 0.5): it passes in four frames instead of 120.
//
// Usage: game_lobby_startup_bench [REPETITIONS] (default 9).
//
// Goal: the tenfold catalogue costs at most 1.2 times the shipped one, for both.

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

constexpr int Tenfold = 10;

// A folder of the built assets, hard-linked file by file (the game refuses symbolic links that
// lead out of its assets folder), except a level list ten times as long whose extra ids ("7x3")
// are links to the same pictures. It sits next to the built assets, on the same file system.
struct Catalogues {
    fs::path root;
    fs::path shipped = SPOTDIFF_ASSETS_DIR;
    fs::path tenfold;
    std::string failure;

    Catalogues() {
        root = shipped.parent_path() / ("bench-startup-" + std::to_string(getpid()));
        tenfold = root / "assets";
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(shipped, tenfold, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        fs::remove(tenfold / "LevelsConfig.json");
        std::ifstream in(shipped / "LevelsConfig.json");
        std::stringstream text;
        text << in.rdbuf();
        const std::string list = text.str();
        // Each level is one line: {"id": "N", "frames": [...]}
        std::string body = list.substr(list.find('[') + 1, list.rfind(']') - list.find('[') - 1);
        std::string out = "[";
        for (int copy = 0; copy < Tenfold; ++copy) {
            std::istringstream lines(body);
            std::string line;
            while (std::getline(lines, line)) {
                const std::size_t idAt = line.find("\"id\": \"");
                if (idAt == std::string::npos) continue;
                const std::size_t start = idAt + 7;
                const std::size_t end = line.find('"', start);
                const std::string id = line.substr(start, end - start);
                std::string entry = line;
                while (!entry.empty() && (entry.back() == ',' || entry.back() == ' ')) entry.pop_back();
                if (copy > 0) {
                    const std::string copyId = id + "x" + std::to_string(copy);
                    entry.replace(start, end - start, copyId);
                    for (const char* side : {"_top.png", "_bottom.png"}) {
                        std::error_code ignored;
                        fs::create_hard_link(shipped / "Images" / (id + side),
                                             tenfold / "Images" / (copyId + side), ignored);
                    }
                }
                out += (out.size() > 1 ? ",\n" : "\n") + entry;
            }
        }
        out += "\n]\n";
        std::ofstream(tenfold / "LevelsConfig.json") << out;
    }
    ~Catalogues() { fs::remove_all(root); }
};

Catalogues* catalogues = nullptr;  // made and removed by main

Catalogues& TheCatalogues() { return *catalogues; }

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
                                (run / "script.txt").string() + "' > /dev/null 2>&1";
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
    };
    // The lobby: five half-second frames; the store loads after the fourth, the lobby draws.
    const Case cases[] = {{"start to the first splash frame", "0.0166", ""},
                          {"start to the first lobby frame", "0.5", "frames 5\n"}};
    bool allMet = true;
    for (const Case& k : cases) {
        std::vector<double> shipped, tenfold;
        TimedRun(c.shipped, k.fixedDt, k.script);  // warm the file cache
        for (int i = 0; i < repetitions; ++i) {
            const double a = TimedRun(c.shipped, k.fixedDt, k.script);
            const double b = TimedRun(c.tenfold, k.fixedDt, k.script);
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "a run failed (%s)\n", k.name);
                return 1;
            }
            shipped.push_back(a);
            tenfold.push_back(b);
        }
        const double ratio = Median(tenfold) / Median(shipped);
        const bool met = ratio <= 1.2;
        allMet = allMet && met;
        std::printf("%s, whole process, %d runs each:\n", k.name, repetitions);
        std::printf("  shipped catalogue (60 levels):  median %7.1f ms [%.1f, %.1f]\n",
                    Median(shipped), *std::min_element(shipped.begin(), shipped.end()),
                    *std::max_element(shipped.begin(), shipped.end()));
        std::printf("  tenfold catalogue (600 levels): median %7.1f ms [%.1f, %.1f]\n",
                    Median(tenfold), *std::min_element(tenfold.begin(), tenfold.end()),
                    *std::max_element(tenfold.begin(), tenfold.end()));
        std::printf("  tenfold / shipped: %.2fx (goal <= 1.2x: %s)\n", ratio,
                    met ? "met" : "MISSED");
    }
    return allMet ? 0 : 1;
}
