#pragma once

#include <string>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/levelgen/Difference.h"

namespace Tools::Levelgen {

// A finished level: both pictures and the five differences between them.
struct LevelPictures {
    Canvas top;
    Canvas bottom;
    std::vector<Difference> differences;
    std::string title;  // what the level shows, for the progress line
};

// True when the pictures differ visibly inside every frame and nowhere else, judged the way the
// pack checker judges a level.
bool DifferencesAreClean(const Canvas& top, const Canvas& bottom,
                         const std::vector<Difference>& differences);

}  // namespace Tools::Levelgen
