// The built executable from a first start to the lobby and back: the save's first-run keys,
// the one-time main screen event, the screens in the order they opened, the settings over the
// lobby, and the dark look in the screenshot.

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The analytics facade's own lines of `event` (each module logs the event again after it),
// with `parameter` when given, in the order they were written.
std::vector<std::size_t> EventLines(const std::string& log, const std::string& event,
                                    const std::string& parameter = "") {
    std::vector<std::size_t> found;
    const std::string head = "[Foundation.Analytics] sending event '" + event + "'";
    for (std::size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        // The entry runs on over its indented continuation lines.
        std::size_t end = log.find('\n', at);
        while (end != std::string::npos && log.compare(end + 1, 4, "    ") == 0) {
            end = log.find('\n', end + 1);
        }
        if (parameter.empty() || log.substr(at, end - at).find(parameter) != std::string::npos) {
            found.push_back(at);
        }
    }
    return found;
}

// The mean brightness (0 to 255) of a screenshot, and how many of its pixels differ from
// another's by more than a few levels.
struct Picture {
    cairo_surface_t* surface = nullptr;
    explicit Picture(const fs::path& path)
        : surface(cairo_image_surface_create_from_png(path.string().c_str())) {}
    ~Picture() { cairo_surface_destroy(surface); }
    bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
    std::uint32_t At(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    double MeanBrightness() const {
        double sum = 0;
        for (int y = 0; y < Height(); y += 4) {
            for (int x = 0; x < Width(); x += 4) {
                const std::uint32_t p = At(x, y);
                sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
            }
        }
        return sum / ((Height() / 4) * (Width() / 4));
    }
    double ShareDifferentFrom(const Picture& other) const {
        int different = 0, all = 0;
        for (int y = 0; y < Height(); y += 2) {
            for (int x = 0; x < Width(); x += 2) {
                const std::uint32_t a = At(x, y), b = other.At(x, y);
                for (int shift : {0, 8, 16}) {
                    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 6) {
                        ++different;
                        break;
                    }
                }
                ++all;
            }
        }
        return static_cast<double>(different) / all;
    }
};

class LobbyRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("spotdiff-lobby-run-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A headless plain start of the game with `script`; the exit code.
    int Run(const std::string& name, const std::string& script,
            const std::string& scene = "--scene Lobby") {
        const fs::path path = dir / (name + ".txt");
        std::ofstream(path) << script;
        const std::string command = "'" + std::string(SPOTDIFF_EXECUTABLE) + "' --headless " +
                                    scene +
                                    " --fixed-dt 0.0166 --seed 7 "
                                    "--log-modules 0x4 --window 1080x1920 --data-dir '" +
                                    (dir / "data").string() + "' --script '" + path.string() +
                                    "' > '" + (dir / (name + ".out")).string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The log of the latest run only (the file keeps earlier runs above it).
    std::string LatestLog() const {
        const std::string log = Text(dir / "data" / "log.txt");
        const std::size_t start = log.rfind(" starting; seed");
        return start == std::string::npos ? log : log.substr(start);
    }
    std::string Shot(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(LobbyRunTest, AFirstStartReachesTheLobbyAndALaterOneSendsNoChoice) {
    const std::string first =
        "wait 2.6\n"
        "screenshot " +
        Shot("light.png") +
        "\n"
        "tap-node LobbyWindow/settingsButton\n"
        "wait 0.8\n"
        "screenshot " +
        Shot("settings.png") +
        "\n"
        "tap-node SettingsWindow/closeButton\n"
        "wait 1.2\n"
        "screenshot " +
        Shot("closed.png") +
        "\n"
        "tap-node LobbyWindow/settingsButton\n"
        "wait 0.8\n"
        "tap-node SettingsWindow/darkModeToggle\n"
        "wait 0.5\n"
        "tap-node SettingsWindow/closeButton\n"
        "wait 1.2\n"
        "screenshot " +
        Shot("dark.png") + "\n";
    ASSERT_EQ(Run("first", first), 0) << Text(dir / "first.out");

    // The first-run keys, and the choice of the main screen.
    {
        Engine::SqliteKeyValueStore save(dir / "data");
        for (const char* key : {"Health", "Hints", "SoundsEnableed", "MusicEnableed",
                                "VibroEnableed", "DarkModeEnableed", "Lobby"}) {
            EXPECT_TRUE(save.HasKey(key)) << key;
        }
        EXPECT_EQ(save.GetInt("Health", -1), 5);
        EXPECT_EQ(save.GetInt("DarkModeEnableed", -1), 1);  // switched on in the settings
    }
    const std::string log = LatestLog();
    EXPECT_EQ(EventLines(log, "main_screen").size(), 1u) << log;
    const auto splash = EventLines(log, "open_screen", "screen_id - Splash");
    const auto lobby = EventLines(log, "open_screen", "screen_id - Lobby");
    ASSERT_EQ(splash.size(), 1u) << log;
    ASSERT_EQ(lobby.size(), 1u) << log;
    EXPECT_LT(splash[0], lobby[0]);
    EXPECT_EQ(EventLines(log, "open_screen", "screen_id - Settings").size(), 2u);

    // The settings stood over the lobby and went; dark mode recoloured the lobby.
    const Picture light(Shot("light.png")), settings(Shot("settings.png")),
        closed(Shot("closed.png")), dark(Shot("dark.png"));
    ASSERT_TRUE(light.Ok() && settings.Ok() && closed.Ok() && dark.Ok());
    EXPECT_GT(settings.ShareDifferentFrom(light), 0.2);
    EXPECT_LT(closed.ShareDifferentFrom(light), 0.02);
    EXPECT_GT(light.MeanBrightness(), 170);
    EXPECT_LT(dark.MeanBrightness(), 90);
    EXPECT_GT(dark.ShareDifferentFrom(light), 0.6);

    // A second start: the layout is known, nothing is chosen or sent again.
    ASSERT_EQ(Run("second", "wait 2.6\nscreenshot " + Shot("again.png") + "\n"), 0)
        << Text(dir / "second.out");
    const std::string again = LatestLog();
    EXPECT_TRUE(EventLines(again, "main_screen").empty()) << again;
    EXPECT_EQ(EventLines(again, "open_screen", "screen_id - Lobby").size(), 1u) << again;
    const Picture darkAgain(Shot("again.png"));
    EXPECT_LT(darkAgain.MeanBrightness(), 90);  // the dark look was kept
}

TEST_F(LobbyRunTest, AScriptAimingAtANodeThatIsNotThereFailsNamingTheLine) {
    EXPECT_EQ(Run("missing", "wait 2.6\n# the lobby is open\ntap-node LobbyWindow/noSuchButton\n"),
              1);
    const std::string output = Text(dir / "missing.out");
    EXPECT_NE(output.find("line 3: window 'LobbyWindow' has no active node 'noSuchButton'"),
              std::string::npos)
        << output;
}

TEST_F(LobbyRunTest, TapDifferenceFindsEachDifferenceOfTheLevelOnEitherPicture) {
    // Two of the taps come while a pinch has zoomed the board in about its centre; one that
    // the zoom has pushed out of view says so.
    const std::string zoomIn =
        "down 1 440 560\ndown 2 640 560\nframes 1\nmove 1 240 560\nmove 2 840 560\nframes 1\n"
        "up 1 240 560\nup 2 840 560\nframes 2\n";
    const std::string zoomOut =
        "down 1 240 560\ndown 2 840 560\nframes 1\nmove 1 520 560\nmove 2 560 560\nframes 1\n"
        "up 1 520 560\nup 2 560 560\nframes 30\n";
    const std::string script =
        "wait 2.6\n"
        "tap-difference 1\nframes 2\n"
        "tap-difference 2 bottom\nframes 2\n" +
        zoomIn +
        "tap-difference 3\nframes 2\n"
        "tap-difference 5 bottom\nframes 2\n" +
        zoomOut +
        "tap-difference 4 bottom\nframes 2\n"
        "tap-difference 6\n";
    EXPECT_EQ(Run("differences", script, "--preview-level 2"), 1);
    const std::string log = LatestLog();
    EXPECT_EQ(EventLines(log, "finish_level", "result - Won").size(), 1u) << log;
    EXPECT_TRUE(EventLines(log, "wrong_action").empty()) << log;
    EXPECT_NE(
        Text(dir / "differences.out").find("line 30: the level shown has 5 differences, not 6"),
        std::string::npos)
        << Text(dir / "differences.out");
}

}  // namespace
