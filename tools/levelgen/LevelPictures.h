#pragma once

#include <string>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/common/LevelJudge.h"
#include "tools/levelgen/Difference.h"

namespace Tools::Levelgen {

// A finished level: both pictures and the five differences between them.
struct LevelPictures {
    Canvas top;
    Canvas bottom;
    std::vector<Difference> differences;
    std::string title;      // what the level shows, for the progress line
    double difficulty = 0;  // the measured score, 0..100, as the checker prints it
};

// The pack checker's judgement of the pictures with these differences' frames: clean when they
// differ visibly inside every frame, with a solid core, and nowhere else.
Judgement JudgeDifferences(const Canvas& top, const Canvas& bottom,
                           const std::vector<Difference>& differences);

}  // namespace Tools::Levelgen
