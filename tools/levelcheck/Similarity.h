#pragma once

#include <string>
#include <vector>

#include "tools/common/Canvas.h"
#include "tools/common/Perceptual.h"

// How alike two levels look to a player who glances at them: each picture shrunk to a small
// grid of average colours, and the mean CIEDE2000 difference between the grids' cells. Two
// levels on one backdrop with a few things moved score a few units; two different places
// score 20 and more.
namespace Tools::Levelcheck {

struct Thumbnail {
    static constexpr int kColumns = 48;
    static constexpr int kRows = 27;
    std::vector<Perceptual::Lab> cells;  // row by row; empty for a picture that was not read
};

Thumbnail ThumbnailOf(const Canvas& picture);

// The mean CIEDE2000 difference of the two grids (lower is more alike).
double Unlikeness(const Thumbnail& a, const Thumbnail& b);

struct SimilarPair {
    std::string first, second;
    int apart = 0;  // how many places apart they are in the pack
    double unlikeness = 0;
};

// The `count` most alike pairs of all pairs of the levels, most alike first.
std::vector<SimilarPair> ClosestPairs(const std::vector<std::string>& levels,
                                      const std::vector<Thumbnail>& thumbnails, std::size_t count);

}  // namespace Tools::Levelcheck
