// The built executable, run as a player or a tester would: its exit codes, its first log line
// and log level, its pacing, and the order in which script lines take effect.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/AppOptions.h"

namespace App {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Remains -1 when the command did not exit normally, which matches none of the codes the tests
    // expect.
    int code = -1;
    std::string output;  // stdout and stderr together
};

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("spotdiff-exe-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs spotdiff with `arguments` (already quoted where needed); `environment` goes first,
    // e.g. "env -u DISPLAY".
    Outcome Run(const std::string& arguments, const std::string& environment = "") {
        const fs::path output = dir / "output.txt";
        const std::string command = environment + " '" + std::string(SPOTDIFF_EXECUTABLE) + "' " +
                                    arguments + " > '" + output.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.output = Text(output);
        return outcome;
    }
    std::string Script(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return "'" + path.string() + "'";
    }
    std::string DataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }
    std::string Log() const { return Text(dir / "data" / "log.txt"); }
    static std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(ExecutableTest, BadOptionsExitWithOneAndSayWhy) {
    struct Case {
        const char* arguments;
        const char* reason;
    };
    for (const Case& c :
         {Case{"--frobnicate", "frobnicate"}, Case{"--seed -3", "seed"},
          Case{"--seed 12abc", "seed"}, Case{"--window 10x10", "out of range"},
          Case{"--log-level loud", "log level"}, Case{"--preview-level 0", "preview-level"},
          Case{"--analytics-endpoint ftp://x", "analytics-endpoint"}}) {
        const Outcome outcome = Run(std::string(c.arguments) + " --headless " + DataDir());
        EXPECT_EQ(outcome.code, 1) << c.arguments << ": " << outcome.output;
        EXPECT_NE(outcome.output.find(c.reason), std::string::npos)
            << c.arguments << ": " << outcome.output;
    }
}

TEST_F(ExecutableTest, HelpAndVersionSucceed) {
    const Outcome version = Run("--version");
    EXPECT_EQ(version.code, 0) << version.output;
    EXPECT_NE(version.output.find(Version()), std::string::npos) << version.output;
    const Outcome help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--log-level"), std::string::npos) << help.output;
}

TEST_F(ExecutableTest, AnUnknownSceneIsRefusedBeforeLookingForADisplay) {
    // Without a display SDL would fail first (exit 2); the scene name is checked before.
    const Outcome outcome =
        Run("--scene nope " + DataDir(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(outcome.code, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("there is no scene 'nope'"), std::string::npos) << outcome.output;
}

TEST_F(ExecutableTest, TheLogStartsWithVersionSeedAndOptionsAndLeavesOutDebugLines) {
    const std::string script = Script("s.txt", "frames 2\n");
    const std::string arguments =
        "--headless --fixed-dt 0.02 --seed 5 --preview-level 1 --script " + script + " " +
        DataDir();
    ASSERT_EQ(Run(arguments).code, 0);
    const std::string log = Log();
    const std::string first = log.substr(0, log.find('\n'));
    EXPECT_NE(first.find("spotdiff " + std::string(Version()) + " starting; seed 5; options: "),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("--preview-level 1"), std::string::npos) << first;
#ifdef NDEBUG
    EXPECT_EQ(log.find("[debug]"), std::string::npos) << log;
#endif
    fs::remove_all(dir / "data");
    ASSERT_EQ(Run(arguments + " --log-level debug").code, 0);
    EXPECT_NE(Log().find("[debug]"), std::string::npos);
    fs::remove_all(dir / "data");
    ASSERT_EQ(Run(arguments + " --log-level warning").code, 0);
    EXPECT_EQ(Log().find("[info]"), std::string::npos) << Log();
}

// Frames run by a headless run, from its last log line.
int FramesRun(const std::string& log) {
    std::smatch match;
    static const std::regex quit("Quit after ([0-9]+) frames");
    return std::regex_search(log, match, quit) ? std::stoi(match[1]) : -1;
}

TEST_F(ExecutableTest, AHeadlessRunOnTheRealClockIsPacedAtSixtyFrames) {
    // Half a second of game time on the real clock: about 30 frames; unpaced it would be
    // thousands. Neither bound depends on how busy the machine is, so the test cannot flake:
    // a frame advances game time by at most 0.1 s (a stall is clamped), so the wait takes at
    // least 5 frames however slow they are; the pacer holds every frame to at least 1/60 s, so
    // it takes at most 31 (45 leaves room for the frames around the wait). The pacing itself
    // is tested on an injected clock in FramePacerTests.
    const std::string script = Script("s.txt", "wait 0.5\n");
    ASSERT_EQ(Run("--headless --scene empty --script " + script + " " + DataDir()).code, 0);
    const int frames = FramesRun(Log());
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 45);
    // --fixed-dt asks for the fastest run: 30 frames of game time, no waiting in between.
    fs::remove_all(dir / "data");
    ASSERT_EQ(
        Run("--headless --fixed-dt 0.0166 --scene empty --script " + script + " " + DataDir()).code,
        0);
    EXPECT_EQ(FramesRun(Log()), 31);
}

TEST_F(ExecutableTest, AScreenshotShowsTheLinesBeforeItAndNoneAfter) {
    // The same start twice: once stopping at the screenshot, once pressing H (a hint) right
    // after it. Both first screenshots must be the same picture; the hint shows in the second.
    const std::string run = "--headless --fixed-dt 0.0166 --seed 3 --preview-level 1 " + DataDir();
    const fs::path plain = dir / "plain.png", before = dir / "before.png",
                   after = dir / "after.png";
    ASSERT_EQ(
        Run(run + " --script " + Script("a.txt", "wait 2.5\nscreenshot " + plain.string() + "\n"))
            .code,
        0);
    fs::remove_all(dir / "data");
    ASSERT_EQ(Run(run + " --script " +
                  Script("b.txt", "wait 2.5\nscreenshot " + before.string() +
                                      "\nkey H\nscreenshot " + after.string() + "\n"))
                  .code,
              0);
    const std::string a = Text(plain), b = Text(before), c = Text(after);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(c.empty());
    EXPECT_TRUE(a == b) << "the key after the screenshot already shows in it";
    EXPECT_FALSE(b == c) << "the hint does not show after the key";
}

TEST_F(ExecutableTest, ABadCheatLineIsRefusedBeforeTheWindowOpens) {
    const Outcome outcome = Run("--headless " + DataDir() + " --script " +
                                Script("s.txt", "frames 1\ncheat \"Add Hint\" many\n"));
    EXPECT_EQ(outcome.code, 1) << outcome.output;
    EXPECT_NE(
        outcome.output.find("s.txt: line 2: \"Add Hint\": count must be an int, got \"many\""),
        std::string::npos)
        << outcome.output;
    EXPECT_FALSE(fs::exists(dir / "data" / "save.db"));  // nothing started
}

TEST_F(ExecutableTest, ACheatTheSceneDoesNotOfferFailsTheRunNamingItsLine) {
    // The level preview registers no cheats.
    const Outcome outcome =
        Run("--headless --fixed-dt 0.02 --preview-level 1 " + DataDir() + " --script " +
            Script("s.txt", "frames 2\ncheat \"Full Live\"\nframes 2\n"));
    EXPECT_EQ(outcome.code, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("s.txt: line 2: unknown console command \"Full Live\""),
              std::string::npos)
        << outcome.output;
}

TEST_F(ExecutableTest, FrameStatsWriteARowPerFrameAndASummary) {
    const fs::path csv = dir / "stats" / "frames.csv";
    const Outcome outcome =
        Run("--headless --fixed-dt 0.02 --preview-level 1 " + DataDir() + " --frame-stats '" +
            csv.string() + "' --script " + Script("s.txt", "frames 9\n"));
    ASSERT_EQ(outcome.code, 0) << outcome.output;
    std::istringstream rows(Text(csv));
    std::string line;
    std::getline(rows, line);
    EXPECT_EQ(line,
              "frame,total_ms,busy_ms,input_ms,update_ms,layout_ms,render_ms,capture_ms,present_ms,"
              "wait_ms");
    int count = 0;
    while (std::getline(rows, line)) {
        EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d+(,-?\d+\.\d{3}){9})"))) << line;
        ++count;
    }
    EXPECT_EQ(count, 9);
    EXPECT_NE(outcome.output.find("Busy frame times over 9 frames: p50 "), std::string::npos)
        << outcome.output;
    EXPECT_NE(Log().find("Busy frame times over 9 frames"), std::string::npos);
}

// The shipped content with level 1's top picture replaced by one whose header reads and
// whose data does not decode, and only levels 1 to 3 of the catalogue's pictures (the rest
// are skipped as missing, which the run must not flood the log with).
TEST_F(ExecutableTest, ALevelWhosePictureCannotBeDecodedIsLeftOutAndTheNextOneIsPlayed) {
    const fs::path shipped = SPOTDIFF_ASSETS_DIR;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "Images");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        if (entry.path().filename() == "Images") continue;
        fs::copy(entry.path(), assets / entry.path().filename(), fs::copy_options::recursive);
    }
    for (const char* name : {"1_bottom", "2_top", "2_bottom", "3_top", "3_bottom"}) {
        fs::copy_file(shipped / "Images" / (std::string(name) + ".png"),
                      assets / "Images" / (std::string(name) + ".png"));
    }
    fs::copy_file(fs::path(SPOTDIFF_FIXTURES_DIR) / "damaged_data.png",
                  assets / "Images" / "1_top.png");
    const std::string script = Script("play.txt",
                                      "wait 5\n"
                                      "tap-node LobbyWindow/playGameButton\n"
                                      "wait 3\n"
                                      "quit\n");
    const Outcome run = Run("--headless --fixed-dt 0.016 --assets '" + assets.string() + "' " +
                            DataDir() + " --script " + script);
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string log = Log();
    // Said once, with the decoder's reason, and no life taken: Play opened level 2 at once.
    auto count = [&log](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("1_top.png' could not be decoded: "), 1u) << log;
    EXPECT_EQ(count("level \"1\" has a picture that cannot be decoded, Images/1_top ("), 1u) << log;
    EXPECT_EQ(count("it is skipped"), 1u) << log;
    // What the analytics services were told: level 2 started, level 1 never did, nothing
    // finished (a loss would have).
    std::string events;
    for (const char* service : {"amplitude", "appsflyer", "facebook"}) {
        events += Text(dir / "data" / "analytics" / (std::string(service) + ".jsonl"));
    }
    EXPECT_NE(events.find(R"(level_id":"2")"), std::string::npos) << events.substr(0, 2000);
    EXPECT_EQ(events.find(R"(level_id":"1")"), std::string::npos);
    EXPECT_EQ(events.find("finish_level"), std::string::npos);
}

}  // namespace
}  // namespace App
