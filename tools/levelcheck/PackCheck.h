#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/LevelJudge.h"
#include "tools/common/Rect.h"
#include "tools/levelcheck/LevelList.h"
#include "tools/levelcheck/Similarity.h"

namespace Tools::Levelcheck {

enum class FaultKind {
    UnreadableList,           // the list file is missing, is not JSON or not an array
    BadId,                    // no string id, or characters other than letters, digits, '_', '-'
    DuplicateId,              // the same id as an earlier level
    MissingPicture,           // Images/<id>_top.png or _bottom.png does not exist
    UnreadablePicture,        // the file exists but is not a PNG
    SizeMismatch,             // top and bottom differ in size
    WrongAspect,              // not the 1928:1066 shape of the shipped pictures
    FrameCount,               // not exactly five frames
    MalformedFrame,           // a frame that is not an array of four integers
    FrameOutOfBounds,         // a frame reaching outside the picture
    FrameTooSmall,            // a frame narrower or lower than 120 pixels
    FramesOverlap,            // two frames of one level sharing pixels
    NoDifferenceInFrame,      // top and bottom look the same inside a frame
    FaintDifference,          // the change inside a frame is only thin slivers, no solid core
    DifferenceOutsideFrames,  // top and bottom differ visibly where no frame is
    CurveJump                 // a level more than kMaxStep times as hard as the one before it
};

const char* ToString(FaultKind kind);

struct Fault {
    std::string level;  // the level's id, or "#<position>" when it has none
    FaultKind kind;
    std::string message;
};

struct CheckOptions {
    static constexpr int kFramesPerLevel = 5;
    static constexpr int kMinFrameSide = 120;
    // The most a level's score may rise over the level before it in the list.
    static constexpr double kMaxStep = 1.5;
    JudgeRules judge;  // how the pictures are compared; the generator uses the same rules
};

// What the checker measured of one level whose pictures could be compared.
struct LevelScore {
    std::string level;
    double difficulty = 0;  // 0..100
    std::vector<DifferenceMeasure> differences;
    Thumbnail thumbnail;  // of the top picture, for telling how alike two levels look
};

struct PackReport {
    std::vector<Fault> faults;       // in list order; empty when the pack is clean
    std::vector<LevelScore> scores;  // in list order, for the levels that could be measured
};

// A level's frames that are well-formed, for drawing and pixel checks.
std::vector<Rect> ValidFrames(const LevelEntry& entry);

// Checks every level of the list against its pictures in imagesDir and returns every fault
// found, in list order. An empty result means the pack is clean.
std::vector<Fault> CheckPack(const std::string& listPath, const std::string& imagesDir,
                             const CheckOptions& options = {});
// The same, with the difficulty measured of every level.
PackReport ReviewPack(const std::string& listPath, const std::string& imagesDir,
                      const CheckOptions& options = {});

}  // namespace Tools::Levelcheck
