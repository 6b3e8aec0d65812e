// The whole executable, from process start to its first drawn frames, headless with the
// software renderer, measured as whole-process wall time:
//
// - BM_StartToSplash/shipped and /tenfold: start, one frame (the splash drawn and written as a
//   screenshot), quit. With the shipped catalogue and with one ten times its size (the same
//   pictures under ten times as many level ids).
// - BM_StartToLobby/shipped and /tenfold: start, until the first frame of the lobby, quit. The
//   config store's 2-second load delay is taken out of the measure by half-second frames of
//   game time (--fixed-dt 0.5): it passes in four frames instead of 120.
//
// Goal: the tenfold catalogue costs at most 1.2 times the shipped one, for both.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/RatioReporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int Tenfold = 10;

// A folder of the built assets with every entry linked, except a level list ten times as long
// whose extra ids ("7x3") point at the same pictures.
struct Catalogues {
    fs::path root;
    fs::path shipped = SPOTDIFF_ASSETS_DIR;
    fs::path tenfold;
    std::string failure;

    Catalogues() {
        root = fs::temp_directory_path() / ("spotdiff-startup-bench-" + std::to_string(getpid()));
        tenfold = root / "assets";
        fs::remove_all(root);
        fs::create_directories(tenfold / "Images");
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string name = entry.path().filename().string();
            if (name == "LevelsConfig.json" || name == "Images") continue;
            fs::create_directory_symlink(entry.path(), tenfold / name);
        }
        for (const auto& entry : fs::directory_iterator(shipped / "Images")) {
            fs::create_symlink(entry.path(), tenfold / "Images" / entry.path().filename());
        }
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
                        fs::create_symlink(shipped / "Images" / (id + side),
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

Catalogues& TheCatalogues() {
    static Catalogues* catalogues = new Catalogues;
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
                                (run / "script.txt").string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Measure(benchmark::State& state, bool tenfold, const std::string& fixedDt,
             const std::string& script) {
    Catalogues& c = TheCatalogues();
    const fs::path assets = tenfold ? c.tenfold : c.shipped;
    const std::string shot = (c.root / "shot.png").string();
    for (auto _ : state) {
        if (!Run(assets, fixedDt, script + "screenshot " + shot + "\nquit\n")) {
            state.SkipWithError("the run failed");
            return;
        }
    }
    state.counters["levels"] = tenfold ? 60.0 * Tenfold : 60.0;
}

void BM_StartToSplash(benchmark::State& state) {
    Measure(state, state.range(0) == 1, "0.0166", "");
}

void BM_StartToLobby(benchmark::State& state) {
    // Five half-second frames: the store loads after the fourth, the lobby opens and draws.
    Measure(state, state.range(0) == 1, "0.5", "frames 5\n");
}

BENCHMARK(BM_StartToSplash)->Arg(0)->Arg(1)->ArgName("tenfold")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_StartToLobby)->Arg(0)->Arg(1)->ArgName("tenfold")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    return Engine::Bench::RunWithRatios(
               argc, argv, 5,
               {{"BM_StartToSplash/tenfold:1/min_time:1.000/real_time", "BM_StartToSplash/tenfold:0/min_time:1.000/real_time", 1.2},
                {"BM_StartToLobby/tenfold:1/min_time:1.000/real_time", "BM_StartToLobby/tenfold:0/min_time:1.000/real_time", 1.2}})
               ? 0
               : 1;
}
