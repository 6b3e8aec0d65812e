/*
 * Runs the level generator as a separate program and judges it by what it leaves on disk: the
 * pictures, the level list and its log. Run starts it with a command line and keeps its output in
 * log.txt, and the tests then read the files back through Bytes or hand the pack to the checker's
 * own library. They cover repeatable drawing, the order and variety of a generated pack, levels
 * made from a supplied picture and the refusal of an unusable id.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>

#include "tools/common/Canvas.h"
#include "tools/levelcheck/LevelList.h"
#include "tools/levelcheck/PackCheck.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a comparison of two missing files would
// succeed; callers that compare must rule out empty first.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LevelgenTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(::testing::TempDir()) /
               ("levelgen-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Goes through the shell, which sends both output streams to log.txt. Each run overwrites the
    // log, so it describes the latest run only. The result is the raw value of std::system, of
    // which the tests use just zero or not zero.
    int Run(const std::string& arguments) {
        std::string command = std::string(LEVELGEN_EXE) + " " + arguments + " > " +
                              (_dir / "log.txt").string() + " 2>&1";
        return std::system(command.c_str());
    }

    std::vector<Tools::Levelcheck::Fault> Check(const fs::path& pack) {
        return Tools::Levelcheck::CheckPack((pack / "LevelsConfig.json").string(),
                                            (pack / "Images").string());
    }

    fs::path _dir;
};

// The two runs differ in the number of jobs as well as in the folder, so the output must not
// depend on how the work is split. The third run changes the seed alone.
TEST_F(LevelgenTest, SameSeedDrawsTheSameBytes) {
    ASSERT_EQ(Run("--out " + (_dir / "a").string() + " --only 7 --seed 99 --jobs 1"), 0);
    ASSERT_EQ(Run("--out " + (_dir / "b").string() + " --only 7 --seed 99 --jobs 2"), 0);
    for (const char* file : {"Images/7_top.png", "Images/7_bottom.png", "LevelsConfig.json"}) {
        std::string a = Bytes(_dir / "a" / file);
        ASSERT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == Bytes(_dir / "b" / file)) << file << " differs between two runs";
    }
    // And the seed is not ignored.
    ASSERT_EQ(Run("--out " + (_dir / "c").string() + " --only 7 --seed 100"), 0);
    EXPECT_FALSE(Bytes(_dir / "a/Images/7_top.png") == Bytes(_dir / "c/Images/7_top.png"));
}

TEST_F(LevelgenTest, SceneLevelsOfEveryThemePassTheCheckInOrderOfDifficulty) {
    // Two rounds through the themes, the second at sunset where there is a sky.
    ASSERT_EQ(Run("--out " + _dir.string() + " --count 20 --seed 5"), 0) << Bytes(_dir / "log.txt");
    auto report = Tools::Levelcheck::ReviewPack((_dir / "LevelsConfig.json").string(),
                                                (_dir / "Images").string());
    for (const auto& f : report.faults) ADD_FAILURE() << "level " << f.level << ": " << f.message;
    ASSERT_EQ(report.scores.size(), 20u);
    // Measured by the checker, the pack starts with its easiest level and ends harder.
    EXPECT_EQ(report.scores[0].level, "1");
    // Compares places 1 to 5 with places 16 to 20 as sums, so a single easier level late in the
    // pack does not fail the test.
    double first = report.scores[0].difficulty, lastFive = 0, firstFive = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        firstFive += report.scores[i].difficulty;
        lastFive += report.scores[15 + i].difficulty;
    }
    for (const auto& s : report.scores) EXPECT_GE(s.difficulty, first) << "level " << s.level;
    EXPECT_GT(lastFive, firstFive);
    EXPECT_FALSE(fs::exists(_dir / "Images" / ".drafts"));

    // Each drawn level, as the log describes it ("drew 7  outer space: ufo added, star resized,
    // ..."), changes at most one thing in the sky and at most two things of one kind.
    std::istringstream log(Bytes(_dir / "log.txt"));
    const std::set<std::string> sky{"cloud", "bird", "sun", "star", "planet", "wall clock"};
    int levels = 0;
    for (std::string line; std::getline(log, line);) {
        auto drew = line.find("drew ");
        auto colon = line.find(": ", drew);
        if (drew == std::string::npos || colon == std::string::npos) continue;
        ++levels;
        // Cuts out the text between the colon and the difficulty: "drew 7  outer space: ufo added,
        // star resized  difficulty" gives "ufo added, star resized". If no difficulty follows, the
        // length becomes huge and substr stops at the end of the line.
        std::string changes = line.substr(colon + 2, line.find("  difficulty") - colon - 2);
        std::map<std::string, int> kinds;
        int inSky = 0;
        std::istringstream items(changes);
        for (std::string item; std::getline(items, item, ',');) {
            item.erase(0, item.find_first_not_of(' '));
            // The object is the words before the change ("beach ball removed", "jar detail
            // changed").
            static const char* const kChanges[] = {" removed", " added", " recoloured",
                                                   " mirrored", " moved", " resized",
                                                   " detail changed"};
            // An item with none of the known endings keeps its whole text as its kind, so it still
            // counts towards the five.
            std::string kind = item;
            for (const char* c : kChanges) {
                if (auto at = item.rfind(c); at != std::string::npos) kind = item.substr(0, at);
            }
            ++kinds[kind];
            inSky += sky.count(kind) ? 1 : 0;
        }
        for (const auto& [kind, n] : kinds) EXPECT_LE(n, 2) << kind << " in: " << line;
        EXPECT_LE(inSky, 1) << line;
        // Five is the number of differences in a level, so this also shows that the list was split
        // correctly.
        EXPECT_EQ(std::accumulate(kinds.begin(), kinds.end(), 0,
                                  [](int sum, const auto& k) { return sum + k.second; }),
                  5)
            << line;
    }
    // Without this count, a change in the log's wording could make the loop skip its lines and the
    // checks above pass on nothing.
    EXPECT_EQ(levels, 20);
}

// A picture a content maker brings: not of the level shape, with some shapes to edit.
void WritePhoto(const fs::path& path, bool plain) {
    // A ratio of 1.5, while the level pictures expected below are 1928 by 1066, about 1.81.
    Tools::Canvas photo(1200, 800);
    cairo_t* cr = photo.Cr();
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.62);
    cairo_paint(cr);
    if (!plain) {
        // Fixed multipliers scatter the discs the same way on each run. Disc 1 has the colour
        // 0.37, 0.61, 0.17, its centre at (271, 197) and a radius of 20 + 1 * 12 = 32.
        for (int i = 0; i < 40; ++i) {
            cairo_set_source_rgb(cr, (i * 37 % 100) / 100.0, (i * 61 % 100) / 100.0,
                                 (i * 17 % 100) / 100.0);
            // 6.3 is slightly more than a full turn, so the circle closes.
            cairo_arc(cr, 60 + (i * 211) % 1080, 60 + (i * 137) % 680, 20 + i % 5 * 12, 0, 6.3);
            cairo_fill(cr);
        }
    }
    ASSERT_TRUE(photo.SavePng(path.string()));
}

// The plain picture is a single colour with no shapes in it, and a level made from it must pass
// the check as well.
TEST_F(LevelgenTest, PictureLevelJoinsThePackAndPassesTheCheck) {
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain picture" : "busy picture");
        fs::path pack = _dir / (plain ? "plain" : "busy");
        // Draws a level first, so the picture has an existing pack to join and the list must end
        // up with both ids in order.
        ASSERT_EQ(Run("--out " + pack.string() + " --only 1 --seed 3"), 0);
        WritePhoto(_dir / "photo.png", plain);
        ASSERT_EQ(Run("--out " + pack.string() + " --from-picture " +
                      (_dir / "photo.png").string() + " --id my_photo"),
                  0)
            << Bytes(_dir / "log.txt");

        auto list = Tools::Levelcheck::ReadLevelList((pack / "LevelsConfig.json").string());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[0].id, "1");
        EXPECT_EQ((*list)[1].id, "my_photo");
        auto top = Tools::Canvas::LoadPng((pack / "Images/my_photo_top.png").string());
        ASSERT_TRUE(top);
        EXPECT_EQ(top->Width(), 1928);
        EXPECT_EQ(top->Height(), 1066);
        auto faults = Check(pack);
        for (const auto& f : faults) ADD_FAILURE() << "level " << f.level << ": " << f.message;
    }
}

// The escaped quotes keep the two words together as one argument. A refusal must also come before
// anything is added to the pack, hence the check for the list file.
TEST_F(LevelgenTest, RefusesAnIdThePackCannotUse) {
    WritePhoto(_dir / "photo.png", false);
    EXPECT_NE(Run("--out " + _dir.string() + " --from-picture " + (_dir / "photo.png").string() +
                  " --id \"two words\""),
              0);
    EXPECT_FALSE(fs::exists(_dir / "LevelsConfig.json"));
}

}  // namespace
