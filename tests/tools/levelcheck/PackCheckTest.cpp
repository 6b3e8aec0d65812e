/*
 * Builds small level packs on disk, runs CheckPack over them and compares the faults it returns
 * with the expected ones. A PackSpec says how a pack departs from a good one; the fixture turns it
 * into a LevelsConfig.json and a top and bottom PNG in a directory of its own, then passes both
 * paths to the checker. Both pictures start from the same backdrop, so at equal sizes they differ
 * just where shapes are painted afterwards. A table of lambdas edits the default spec, and one
 * parameterized test runs the whole table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/levelcheck/PackCheck.h"

namespace fs = std::filesystem;
using namespace Tools;
using namespace Tools::Levelcheck;

namespace {

// Half the shipped size, so the pictures keep the level shape and the frames their real size.
constexpr int kWidth = 964;
constexpr int kHeight = 533;

// A one-level pack described by what to write; each case below breaks one thing of it.
struct PackSpec {
    // Also names the pictures, as in "1_top.png" and "1_bottom.png". It goes into the JSON
    // unescaped, so it must hold no quote or backslash.
    std::string id = "1";
    std::string framesJson;  // raw "frames" JSON; empty means the five good frames
    // The five stand in one row from y 200 to 330 with 50 px between them, which leaves the ground
    // below free for the stray marks.
    std::vector<Rect> frames{{30, 200, 130, 130},
                             {210, 200, 130, 130},
                             {390, 200, 130, 130},
                             {570, 200, 130, 130},
                             {750, 200, 130, 130}};
    int topWidth = kWidth, topHeight = kHeight;
    int bottomWidth = kWidth, bottomHeight = kHeight;
    bool writeBottom = true;
    bool bottomIsText = false;
    // Index into frames counted from zero, or -1 for none; the three indices below work the same
    // way. The checker's messages count from one, so index 2 shows up there as frame 3.
    int frameWithoutDifference = -1;
    bool strayDifference = false;
    bool faintNoise = false;
    bool strayPixel = false;  // one changed pixel far from every frame
    int sliverFrame = -1;     // a thin line of change along this frame's right edge
    int mirroredFrame = -1;   // this frame's difference: a near-symmetric shape mirrored
    int shadowFrame = -1;     // this frame's object casts a shadow below the frame
    bool duplicateLevel = false;
    std::string listText;  // when set, written as the list instead
};

// Paints a vertical gradient that depends on nothing but the size, so two calls with equal sizes
// give matching pictures. The gradient is stretched over h, so another height changes the colours
// at a given row.
Canvas Backdrop(int w, int h) {
    Canvas c(w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.4, 0.7, 0.95);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.65, 0.3);
    // The context takes its own reference to the pattern, so destroying it below releases just
    // this function's reference.
    cairo_set_source(c.Cr(), g);
    cairo_paint(c.Cr());
    cairo_pattern_destroy(g);
    return c;
}

class PackCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name to keep tests apart. For a parameterized test the
        // name holds a slash, as in "ReportsTheOneFault/MissingBottom", so this becomes a nested
        // path, which create_directories builds.
        _dir = fs::path(::testing::TempDir()) /
               ("levelcheck-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; a stale bottom picture would
        // defeat the MissingBottom case.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "Images");
    }
    void TearDown() override { fs::remove_all(_dir); }

    // A failed ASSERT inside Write ends Write alone, so the check still runs and its result is
    // then compared as well.
    std::vector<Fault> Check(const PackSpec& spec) {
        Write(spec);
        return CheckPack((_dir / "LevelsConfig.json").string(), (_dir / "Images").string());
    }

    // Returns void because the ASSERT macros need that. Of the spec's edits, the list text and raw
    // frames affect the JSON alone; the pictures are painted from spec.frames in either case.
    void Write(const PackSpec& spec) {
        std::string frames = spec.framesJson;
        if (frames.empty()) {
            frames = "[";
            for (std::size_t i = 0; i < spec.frames.size(); ++i) {
                const Rect& f = spec.frames[i];
                // The first frame opens with "[" and later ones with ", [", giving "[[30, 200,
                // 130, 130], [210, 200, 130, 130], ...]".
                frames += (i ? ", [" : "[") + std::to_string(f.x) + ", " + std::to_string(f.y) +
                          ", " + std::to_string(f.w) + ", " + std::to_string(f.h) + "]";
            }
            frames += "]";
        }
        std::string level = "{\"id\": \"" + spec.id + "\", \"frames\": " + frames + "}";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the checker reads it. A duplicated level is the same object written
        // twice, sharing one pair of pictures.
        std::ofstream(_dir / "LevelsConfig.json")
            << (spec.listText.empty()
                    ? "[" + level + (spec.duplicateLevel ? ", " + level : "") + "]"
                    : spec.listText);

        const fs::path images = _dir / "Images";
        ASSERT_TRUE(Backdrop(spec.topWidth, spec.topHeight)
                        .SavePng((images / (spec.id + "_top.png")).string()));
        if (!spec.writeBottom) return;
        if (spec.bottomIsText) {
            std::ofstream(images / (spec.id + "_bottom.png")) << "not a picture";
            return;
        }
        Canvas bottom = Backdrop(spec.bottomWidth, spec.bottomHeight);
        cairo_t* cr = bottom.Cr();
        // The difference of each frame: a red square in its middle.
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        // The squares gather in one path that is filled once below. The first frame gives x = 30 +
        // 65 - 30 = 65 and y = 235. The square of a frame moved to x 864 ends at 959, still inside
        // the 964 px picture, so the out-of-bounds case adds no second fault.
        for (std::size_t i = 0; i < spec.frames.size(); ++i) {
            int n = static_cast<int>(i);
            if (n == spec.frameWithoutDifference || n == spec.mirroredFrame) continue;
            const Rect& f = spec.frames[i];
            cairo_rectangle(cr, f.x + f.w / 2 - 30, f.y + f.h / 2 - 30, 60, 60);
        }
        if (spec.strayDifference) cairo_rectangle(cr, 400, 420, 40, 40);
        cairo_fill(cr);
        if (spec.faintNoise) {
            // A faint tint, under what a player can see.
            cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
            cairo_rectangle(cr, 100, 400, 300, 100);
            cairo_fill(cr);
        }
        if (spec.strayPixel) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            // Whole-number edges cover exactly one pixel, with no antialiasing into its
            // neighbours.
            cairo_rectangle(cr, 611, 461, 1, 1);
            cairo_fill(cr);
        }
        if (spec.sliverFrame >= 0) {
            // Two pixels wide, astride the frame's right edge: one column in, one out.
            const Rect& f = spec.frames[static_cast<std::size_t>(spec.sliverFrame)];
            // For frame index 1 the right edge is 340, so columns 339 and 340 change over rows 210
            // to 319. Just column 340 is outside, hence the expected [340, 210, 1, 110].
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.6);
            cairo_rectangle(cr, f.Right() - 1, f.y + 10, 2, f.h - 20);
            cairo_fill(cr);
        }
        if (spec.shadowFrame >= 0) {
            // The object of the frame stands on the ground and its shadow reaches 12 px past
            // the frame's bottom: ink outside the object's own bounds.
            const Rect& f = spec.frames[static_cast<std::size_t>(spec.shadowFrame)];
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_save(cr);
            // The centre lies 2 px above the bottom edge and the vertical radius is 14, which
            // gives the 12 px overhang. For frame index 3 the ellipse reaches y 342.
            cairo_translate(cr, f.x + f.w / 2.0, f.Bottom() - 2);
            cairo_scale(cr, 50, 14);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            // Restoring drops the scale but keeps the path, which cairo holds outside the saved
            // state, so the fill still paints the ellipse.
            cairo_restore(cr);
            cairo_fill(cr);
        }
        // Saved before the mirrored case, which loads this file again and adds its cloud to the
        // other frames' squares.
        ASSERT_TRUE(bottom.SavePng((images / (spec.id + "_bottom.png")).string()));
        if (spec.mirroredFrame >= 0) {
            // A cloud of three puffs, almost symmetric about its middle: the top picture has it
            // one way, the bottom mirrored. Only thin crescents along the outline change.
            const Rect& f = spec.frames[static_cast<std::size_t>(spec.mirroredFrame)];
            // A facing of -1 flips x about the frame's middle. The left puff, at -28 with radius
            // 22, then reaches 50 on the right, where the unflipped right puff reaches 30 + 21 =
            // 51; the middle puff shifts from 1.5 to -1.5.
            auto cloud = [&](Canvas& c, double facing) {
                cairo_t* g = c.Cr();
                cairo_save(g);
                cairo_translate(g, f.x + f.w / 2.0, f.y + f.h / 2.0);
                cairo_scale(g, facing, 1);
                cairo_new_path(g);
                cairo_arc(g, -28, 6, 22, 0, 2 * M_PI);
                // Starts a fresh subpath, as an arc would otherwise be joined by a line to the end
                // of the previous puff.
                cairo_new_sub_path(g);
                cairo_arc(g, 1.5, -8, 30, 0, 2 * M_PI);
                cairo_new_sub_path(g);
                cairo_arc(g, 30, 6, 21, 0, 2 * M_PI);
                cairo_restore(g);
                cairo_set_source_rgb(g, 0.98, 0.98, 1.0);
                cairo_fill(g);
            };
            // Replaces the plain top picture saved earlier, since this case needs a cloud in both
            // pictures.
            Canvas top = Backdrop(spec.topWidth, spec.topHeight);
            cloud(top, 1);
            ASSERT_TRUE(top.SavePng((images / (spec.id + "_top.png")).string()));
            auto again = Canvas::LoadPng((images / (spec.id + "_bottom.png")).string());
            ASSERT_TRUE(again);
            Canvas mirrored = std::move(again).Value();
            cloud(mirrored, -1);
            ASSERT_TRUE(mirrored.SavePng((images / (spec.id + "_bottom.png")).string()));
        }
    }

    fs::path _dir;
};

// Joins kinds and messages into one line for the failure output.
std::string Kinds(const std::vector<Fault>& faults) {
    std::string text;
    for (const Fault& f : faults) text += std::string(ToString(f.kind)) + " (" + f.message + "); ";
    return text;
}

TEST_F(PackCheckTest, CleanPackHasNoFaults) {
    // The second Check runs only when the expectation fails, because gtest evaluates the streamed
    // text just then.
    EXPECT_TRUE(Check({}).empty()) << Kinds(Check({}));
}

TEST_F(PackCheckTest, FaintTintOutsideFramesIsNotADifference) {
    PackSpec spec;
    spec.faintNoise = true;
    std::vector<Fault> faults = Check(spec);
    EXPECT_TRUE(faults.empty()) << Kinds(faults);
}

// One row of the table: a single edit to a good spec and the one fault kind it must cause.
struct BrokenCase {
    const char* name;
    std::function<void(PackSpec&)> breakIt;
    FaultKind expected;
    std::vector<std::string> mentions{};  // what the message must name: the frame and where
};

// gtest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenPackTest : public PackCheckTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each broken pack has exactly one fault, reported once, with the level's id.
TEST_P(BrokenPackTest, ReportsTheOneFault) {
    PackSpec spec;
    GetParam().breakIt(spec);
    std::vector<Fault> faults = Check(spec);
    // Must be an ASSERT, since the lines below index the first fault.
    ASSERT_EQ(faults.size(), 1u) << Kinds(faults);
    EXPECT_EQ(faults[0].kind, GetParam().expected) << Kinds(faults);
    // With a list that cannot be read there is no level to attribute the fault to.
    if (GetParam().expected != FaultKind::UnreadableList) {
        EXPECT_EQ(faults[0].level, spec.id);
    }
    for (const std::string& part : GetParam().mentions) {
        EXPECT_NE(faults[0].message.find(part), std::string::npos)
            << "\"" << faults[0].message << "\" does not name " << part;
    }
}

// Each edit is chosen to trip one rule and leave the others satisfied. SizesDiffer uses 900 by
// 498, whose ratio of 1.807 stays close to 964 by 533 at 1.809, so the shape still fits;
// NotLevelShape changes both heights together, so the sizes still agree. FramesOverlap moves the
// second frame to x 150, 10 px into the first, while its square, from x 185, stays clear of the
// first frame.
const BrokenCase kBrokenCases[] = {
    {"UnreadableList", [](PackSpec& s) { s.listText = "[{\"id\": \"1\", "; },
     FaultKind::UnreadableList},
    {"ListNotAnArray", [](PackSpec& s) { s.listText = "{\"id\": \"1\"}"; },
     FaultKind::UnreadableList},
    {"MissingBottom", [](PackSpec& s) { s.writeBottom = false; }, FaultKind::MissingPicture},
    {"BottomNotPng", [](PackSpec& s) { s.bottomIsText = true; }, FaultKind::UnreadablePicture},
    {"SizesDiffer", [](PackSpec& s) { s.bottomWidth = 900, s.bottomHeight = 498; },
     FaultKind::SizeMismatch},
    {"NotLevelShape", [](PackSpec& s) { s.topHeight = s.bottomHeight = 640; },
     FaultKind::WrongAspect},
    {"FourFrames", [](PackSpec& s) { s.frames.pop_back(); }, FaultKind::FrameCount},
    {"FrameOfThreeNumbers",
     [](PackSpec& s) {
         s.framesJson =
             "[[30, 200, 130, 130], [210, 200, 130, 130], [390, 200, 130, 130], "
             "[570, 200, 130, 130], [750, 200, 130]]";
     },
     FaultKind::MalformedFrame},
    {"FrameOfFractions",
     [](PackSpec& s) {
         s.framesJson =
             "[[30, 200, 130, 130], [210, 200, 130, 130], [390, 200, 130, 130], "
             "[570, 200, 130, 130], [750, 200, 130.5, 130]]";
     },
     FaultKind::MalformedFrame},
    {"FrameOutOfBounds", [](PackSpec& s) { s.frames[4].x = kWidth - 100; },
     FaultKind::FrameOutOfBounds},
    {"FrameTooSmall", [](PackSpec& s) { s.frames[4].w = s.frames[4].h = 100; },
     FaultKind::FrameTooSmall},
    {"FramesOverlap", [](PackSpec& s) { s.frames[1].x = 150; }, FaultKind::FramesOverlap},
    {"FrameWithoutDifference", [](PackSpec& s) { s.frameWithoutDifference = 2; },
     FaultKind::NoDifferenceInFrame},
    {"DifferenceOutsideFrames",
     [](PackSpec& s) { s.strayDifference = true; },
     FaultKind::DifferenceOutsideFrames,
     {"[400, 420, 40, 40]"}},
    // No block rule: a single visibly changed pixel outside the frames is a fault.
    {"OnePixelOutsideFrames",
     [](PackSpec& s) { s.strayPixel = true; },
     FaultKind::DifferenceOutsideFrames,
     {"1 changed pixel at [611, 461, 1, 1]"}},
    {"SliverAlongFrameEdge",
     [](PackSpec& s) { s.sliverFrame = 1; },
     FaultKind::DifferenceOutsideFrames,
     {"at [340, 210, 1, 110]", "reaching 1 px past frame 2 [210, 200, 130, 130]"}},
    {"ShadowOutsideObjectBounds",
     [](PackSpec& s) { s.shadowFrame = 3; },
     FaultKind::DifferenceOutsideFrames,
     {"past frame 4 [570, 200, 130, 130]"}},
    {"MirroredSymmetricShape",
     [](PackSpec& s) { s.mirroredFrame = 2; },
     FaultKind::FaintDifference,
     {"frame 3 [390, 200, 130, 130]", "solid core"}},
    {"IdWithSpace", [](PackSpec& s) { s.id = "level 1"; }, FaultKind::BadId},
    {"DuplicateId", [](PackSpec& s) { s.duplicateLevel = true; }, FaultKind::DuplicateId},
};

// The case name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. It also ends up in the directory path that SetUp builds.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenPackTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The position counts from one, so the first entry is "#1". The empty frame list may add faults of
// its own, so just the first one is examined.
TEST_F(PackCheckTest, LevelWithoutIdIsNamedByPosition) {
    PackSpec spec;
    spec.listText = "[{\"frames\": []}]";
    std::vector<Fault> faults = Check(spec);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].kind, FaultKind::BadId);
    EXPECT_EQ(faults[0].level, "#1");
}

}  // namespace
