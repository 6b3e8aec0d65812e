#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/common/Rect.h"
#include "tools/levelcheck/LevelList.h"

namespace Tools::Levelcheck {

enum class FaultKind {
    UnreadableList,          // the list file is missing, is not JSON or not an array
    BadId,                   // no string id, or characters other than letters, digits, '_', '-'
    DuplicateId,             // the same id as an earlier level
    MissingPicture,          // Images/<id>_top.png or _bottom.png does not exist
    UnreadablePicture,       // the file exists but is not a PNG
    SizeMismatch,            // top and bottom differ in size
    WrongAspect,             // not the 1928:1066 shape of the shipped pictures
    FrameCount,              // not exactly five frames
    MalformedFrame,          // a frame that is not an array of four integers
    FrameOutOfBounds,        // a frame reaching outside the picture
    FrameTooSmall,           // a frame narrower or lower than 120 pixels
    FramesOverlap,           // two frames of one level sharing pixels
    NoDifferenceInFrame,     // top and bottom look the same inside a frame
    DifferenceOutsideFrames  // top and bottom differ visibly where no frame is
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
    int threshold = 40;           // channel difference (0..255) a player can see
    int minChangedInFrame = 150;  // changed pixels a frame needs to hold a real difference
    int block = 8;                // side of the blocks searched for stray changes
    int minChangedPerBlock = 12;  // changed pixels that make a block a stray difference
};

// A level's frames that are well-formed, for drawing and pixel checks.
std::vector<Rect> ValidFrames(const LevelEntry& entry);

// Checks every level of the list against its pictures in imagesDir and returns every fault
// found, in list order. An empty result means the pack is clean.
std::vector<Fault> CheckPack(const std::string& listPath, const std::string& imagesDir,
                             const CheckOptions& options = {});

}  // namespace Tools::Levelcheck
