/*
 * Runs the levelgen program through the shell and examines what it leaves on disk: pictures, the
 * level list and its log. LevelgenTest gives each test an empty directory and runs the tool there
 * as needed. GrownPackTest instead draws a small and a grown pack once for the suite, and its
 * checks read them without changing them. Output is compared byte by byte, read back through the
 * level list, scored by the pack checker, or parsed from the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tools/levelgen/LevelPlan.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so nothing is translated. A file that cannot be opened gives an empty
// string, so callers comparing two files first assert that one is not empty; otherwise two absent
// files would count as equal.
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

    // Returns what std::system gives, where 0 means success. The arguments are pasted into a shell
    // command, so a value with a space needs its own quotes. Each run overwrites log.txt, which
    // therefore holds the latest run's output, errors included.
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

// The two runs differ in their number of jobs as well as in their directory, so the test also
// shows that the split of work does not reach the output.
TEST_F(LevelgenTest, SameSeedDrawsTheSameBytes) {
    ASSERT_EQ(Run("--out " + (_dir / "a").string() + " --only 7 --seed 99 --jobs 1"), 0);
    ASSERT_EQ(Run("--out " + (_dir / "b").string() + " --only 7 --seed 99 --jobs 2"), 0);
    for (const char* file : {"Images/7_top.png", "Images/7_bottom.png", "LevelsConfig.json"}) {
        std::string a = Bytes(_dir / "a" / file);
        ASSERT_FALSE(a.empty()) << file;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole PNG files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(a == Bytes(_dir / "b" / file)) << file << " differs between two runs";
    }
    // And the seed is not ignored.
    ASSERT_EQ(Run("--out " + (_dir / "c").string() + " --only 7 --seed 100"), 0);
    EXPECT_FALSE(Bytes(_dir / "a/Images/7_top.png") == Bytes(_dir / "c/Images/7_top.png"));
}

// A small pack and the same pack grown by twenty levels, drawn once for the tests below.
class GrownPackTest : public ::testing::Test {
protected:
    static constexpr int kSmall = 4;
    // Derived from kSmall, so the grown pack holds every level of the small one plus twenty: 24 in
    // all.
    static constexpr int kGrown = kSmall + 20;

    static void SetUpTestSuite() {
        _dir = fs::path(::testing::TempDir()) / "levelgen-grown";
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // Both runs use the same seed; the count is the one setting that may influence the
        // drawing, which is what makes the byte comparison meaningful.
        for (auto [name, count] : {std::pair{"small", kSmall}, std::pair{"grown", kGrown}}) {
            std::string command = std::string(LEVELGEN_EXE) + " --out " + (_dir / name).string() +
                                  " --seed 5 --jobs 4 --count " + std::to_string(count) + " > " +
                                  (_dir / (std::string(name) + ".log")).string() + " 2>&1";
            // Keeps the first failing status and skips the second run after it, so a later success
            // cannot hide the failure.
            _status = _status == 0 ? std::system(command.c_str()) : _status;
        }
    }
    static void TearDownTestSuite() { fs::remove_all(_dir); }

    // A failed ASSERT here makes gtest skip the test body, so the checks do not run on packs that
    // were not drawn.
    void SetUp() override { ASSERT_EQ(_status, 0) << Bytes(_dir / "grown.log"); }

    // The checks of the grown pack; one test runs them all, so the packs are drawn once.
    void EarlierLevelsStayByteIdentical();
    void LevelsPassTheCheckAndFollowTheirPlannedCurve();
    void EachLevelChangesFiveThingsOfVariedKinds();

    // Static because SetUpTestSuite runs before any fixture object exists, while gtest makes a new
    // object for each test.
    static inline fs::path _dir;
    static inline int _status = 0;
};

// Compares the first four levels of both packs, first as picture bytes and then as lines of the
// list.
void GrownPackTest::EarlierLevelsStayByteIdentical() {
    for (int n = 1; n <= kSmall; ++n) {
        for (const char* side : {"_top.png", "_bottom.png"}) {
            const std::string file = "Images/" + std::to_string(n) + side;
            std::string before = Bytes(_dir / "small" / file);
            ASSERT_FALSE(before.empty()) << file;
            EXPECT_TRUE(before == Bytes(_dir / "grown" / file)) << file << " was redrawn";
        }
    }
    // The list keeps the earlier levels' lines as they were and appends the new ones after.
    std::istringstream small(Bytes(_dir / "small/LevelsConfig.json"));
    std::istringstream grown(Bytes(_dir / "grown/LevelsConfig.json"));
    std::vector<std::string> a, b;
    for (std::string line; std::getline(small, line);) a.push_back(line);
    for (std::string line; std::getline(grown, line);) b.push_back(line);
    ASSERT_GE(a.size(), static_cast<std::size_t>(kSmall));
    for (int n = 1; n < kSmall; ++n) {
        // Every line but the small pack's last, which lost its closing bracket to a comma.
        EXPECT_EQ(a[static_cast<std::size_t>(n)], b[static_cast<std::size_t>(n)]) << "line " << n;
    }
    // Level 4 ends the small list and so has no comma after it; in the grown list level 5 follows,
    // and the same text gains one.
    EXPECT_EQ(a[kSmall] + ",", b[kSmall]);
    // Reads the list through the checker's own parser too, so the file has to be valid as well as
    // unchanged, with ids running from 1 to 24 in order.
    auto list = Tools::Levelcheck::ReadLevelList((_dir / "grown/LevelsConfig.json").string());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), static_cast<std::size_t>(kGrown));
    for (int n = 1; n <= kGrown; ++n)
        EXPECT_EQ((*list)[static_cast<std::size_t>(n - 1)].id, std::to_string(n));
}

// Reviews the pack from its finished pictures and holds the measured scores against PlanOfLevel,
// which needs nothing but the level number.
void GrownPackTest::LevelsPassTheCheckAndFollowTheirPlannedCurve() {
    auto report = Tools::Levelcheck::ReviewPack((_dir / "grown/LevelsConfig.json").string(),
                                                (_dir / "grown/Images").string());
    for (const auto& f : report.faults) ADD_FAILURE() << "level " << f.level << ": " << f.message;
    ASSERT_EQ(report.scores.size(), static_cast<std::size_t>(kGrown));
    for (int n = 1; n <= kGrown; ++n) {
        const double score = report.scores[static_cast<std::size_t>(n - 1)].difficulty;
        const Tools::Levelgen::LevelPlan plan = Tools::Levelgen::PlanOfLevel(n);
        // The tolerance is relative: a target of 40 would accept scores from 34 to 46.
        EXPECT_NEAR(score, plan.target, 0.15 * plan.target) << "level " << n;
        if (plan.rest) {
            // scores is indexed from zero, so n - 2 is the level before. This relies on level 1
            // not being a rest.
            EXPECT_LT(score, report.scores[static_cast<std::size_t>(n - 2)].difficulty)
                << "the rest at level " << n << " is easier than the level before it";
        }
        for (const auto& d : report.scores[static_cast<std::size_t>(n - 1)].differences) {
            // The shorter side must reach the minimum, so a long thin change does not pass by its
            // length.
            EXPECT_GE(std::min(d.bounds.w, d.bounds.h), plan.minExtent) << "level " << n;
            EXPECT_GE(d.glance, plan.minGlance) << "level " << n;
        }
    }
}

// Works from the log because the pictures do not say which object was changed or how. The wording
// of the log lines is thus part of what this check depends on.
void GrownPackTest::EachLevelChangesFiveThingsOfVariedKinds() {
    // Each drawn level, as the log describes it ("drew 7  outer space: ufo added, star resized,
    // ..."), changes at most one thing in the sky and at most two things of one kind.
    std::istringstream log(Bytes(_dir / "grown.log"));
    const std::set<std::string> sky{"cloud", "bird", "sun", "star", "planet", "wall clock"};
    int levels = 0;
    std::map<std::string, int> changes;
    for (std::string line; std::getline(log, line);) {
        auto drew = line.find("drew ");
        auto colon = line.find(": ", drew);
        // Skips log lines that do not describe a drawn level; the count of levels at the end
        // catches a change of format that would skip too many.
        if (drew == std::string::npos || colon == std::string::npos) continue;
        ++levels;
        // Keeps the text between the colon and the two spaces before "difficulty", such as "ufo
        // added, star resized".
        std::string described = line.substr(colon + 2, line.find("  difficulty") - colon - 2);
        std::map<std::string, int> kinds;
        int inSky = 0;
        std::istringstream items(described);
        for (std::string item; std::getline(items, item, ',');) {
            item.erase(0, item.find_first_not_of(' '));
            // The object is the words before the change ("beach ball removed", "jar detail
            // changed").
            static const char* const kChanges[] = {" removed",       " added", " recoloured",
                                                   " mirrored",      " moved", " resized",
                                                   " detail changed"};
            std::string kind = item;
            for (const char* c : kChanges) {
                // Splits "jar detail changed" into the kind "jar" and the change "detail changed";
                // c + 1 steps over the leading space of the suffix. An item that matches no suffix
                // keeps its whole text as its kind.
                if (auto at = item.rfind(c); at != std::string::npos) {
                    kind = item.substr(0, at);
                    ++changes[c + 1];
                }
            }
            ++kinds[kind];
            inSky += sky.count(kind) ? 1 : 0;
        }
        for (const auto& [kind, n] : kinds) EXPECT_LE(n, 2) << kind << " in: " << line;
        EXPECT_LE(inSky, 1) << line;
        // Adds up the counts per kind rather than the number of kinds, since two changes may share
        // a kind: counts of 2, 1, 1 and 1 are still five changes.
        EXPECT_EQ(std::accumulate(kinds.begin(), kinds.end(), 0,
                                  [](int sum, const auto& k) { return sum + k.second; }),
                  5)
            << line;
    }
    EXPECT_EQ(levels, kGrown);
    // No kind of change makes up more than a quarter of even a short pack.
    for (const auto& [change, n] : changes) EXPECT_LE(n, 5 * kGrown / 4) << change;
    // Seven changes are recognised above, so one at most may be absent from the pack.
    EXPECT_GE(changes.size(), 6u);
}

// A failed ASSERT in one helper returns from that helper alone, so the others still run. Each
// block ends its trace before the next begins.
TEST_F(GrownPackTest, GrowingThePackAppendsLevelsAndLeavesEveryEarlierOneByteIdentical) {
    {
        SCOPED_TRACE("earlier levels");
        EarlierLevelsStayByteIdentical();
    }
    {
        SCOPED_TRACE("the check and the curve");
        LevelsPassTheCheckAndFollowTheirPlannedCurve();
    }
    {
        SCOPED_TRACE("kinds of change");
        EachLevelChangesFiveThingsOfVariedKinds();
    }
}

// A picture a content maker brings: not of the level shape, with some shapes to edit.
void WritePhoto(const fs::path& path, bool plain) {
    // A ratio of 1.5 against the level's 1.81, so the tool has to fit the picture to the level
    // shape.
    Tools::Canvas photo(1200, 800);
    cairo_t* cr = photo.Cr();
    cairo_set_source_rgb(cr, 0.55, 0.6, 0.62);
    cairo_paint(cr);
    if (!plain) {
        // Plain arithmetic on i scatters the discs, so the photo is the same on each run. For i =
        // 1 the colour is (0.37, 0.61, 0.17), the centre (271, 197) and the radius 32. The angle
        // 6.3 goes just past a full turn and closes the circle.
        for (int i = 0; i < 40; ++i) {
            cairo_set_source_rgb(cr, (i * 37 % 100) / 100.0, (i * 61 % 100) / 100.0,
                                 (i * 17 % 100) / 100.0);
            cairo_arc(cr, 60 + (i * 211) % 1080, 60 + (i * 137) % 680, 20 + i % 5 * 12, 0, 6.3);
            cairo_fill(cr);
        }
    }
    ASSERT_TRUE(photo.SavePng(path.string()));
}

// Draws a one-level pack, then runs the tool again on the same directory, so the picture level
// must join the existing list instead of replacing it. The plain picture is the harder input, a
// single flat colour with no shapes to edit.
TEST_F(LevelgenTest, PictureLevelJoinsThePackAndPassesTheCheck) {
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain picture" : "busy picture");
        fs::path pack = _dir / (plain ? "plain" : "busy");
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
        // The written level has the full size, twice the 964 by 533 used in the pack check tests,
        // whatever the size of the photo.
        EXPECT_EQ(top->Width(), 1928);
        EXPECT_EQ(top->Height(), 1066);
        auto faults = Check(pack);
        for (const auto& f : faults) ADD_FAILURE() << "level " << f.level << ": " << f.message;
    }
}

// The inner quotes carry the id through the shell as one argument, so it is the space in the id
// that gets refused. The directory starts without a list, so finding one afterwards would mean the
// tool wrote it despite the error.
TEST_F(LevelgenTest, RefusesAnIdThePackCannotUse) {
    WritePhoto(_dir / "photo.png", false);
    EXPECT_NE(Run("--out " + _dir.string() + " --from-picture " + (_dir / "photo.png").string() +
                  " --id \"two words\""),
              0);
    EXPECT_FALSE(fs::exists(_dir / "LevelsConfig.json"));
}

}  // namespace
