/*
 * Shrinks pictures to a coarse grid of average colours and ranks levels by how alike those grids
 * are. ThumbnailOf fills the grid row by row, Unlikeness compares two grids cell by cell, so
 * layout counts as well as colour, and ClosestPairs applies that to pairs of levels.
 */
#include "tools/levelcheck/Similarity.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tools::Levelcheck {

Thumbnail ThumbnailOf(const Canvas& picture) {
    Thumbnail t;
    const int cw = picture.Width() / Thumbnail::kColumns, ch = picture.Height() / Thumbnail::kRows;
    // A picture smaller than the grid gives a thumbnail without cells, which Unlikeness rates as
    // 100. In larger ones, pixels left over by the division at the right and bottom are not
    // counted.
    if (cw < 1 || ch < 1) return t;
    for (int row = 0; row < Thumbnail::kRows; ++row) {
        for (int col = 0; col < Thumbnail::kColumns; ++col) {
            // Average in light, not in the stored values, as the eye mixes colours.
            std::array<double, 3> sum{};
            int n = 0;
            for (int y = row * ch; y < (row + 1) * ch; y += 2) {
                const std::uint32_t* line = picture.Row(y);
                for (int x = col * cw; x < (col + 1) * cw; x += 2) {
                    std::uint32_t p = line[x];
                    for (int c = 0; c < 3; ++c) {
                        double v = ((p >> (16 - 8 * c)) & 0xff) / 255.0;
                        sum[static_cast<std::size_t>(c)] +=
                            v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
                    }
                    ++n;
                }
            }
            // Takes the mean and converts it back to a stored value: half black and half white is
            // 0.5 in light, stored as 188, not 128.
            auto back = [&](double linear) {
                double v = linear / n;
                v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
                return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            t.cells.push_back(Perceptual::FromRgb(back(sum[0]), back(sum[1]), back(sum[2])));
        }
    }
    return t;
}

double Unlikeness(const Thumbnail& a, const Thumbnail& b) {
    if (a.cells.empty() || a.cells.size() != b.cells.size()) return 100;
    double sum = 0;
    for (std::size_t i = 0; i < a.cells.size(); ++i)
        sum += Perceptual::DeltaE2000(a.cells[i], b.cells[i]);
    return sum / static_cast<double>(a.cells.size());
}

std::vector<SimilarPair> ClosestPairs(const std::vector<std::string>& levels,
                                      const std::vector<Thumbnail>& thumbnails, std::size_t count) {
    std::vector<SimilarPair> pairs;
    for (std::size_t i = 0; i < levels.size() && i < thumbnails.size(); ++i) {
        // Each pair is compared once, so four levels give six comparisons.
        for (std::size_t k = i + 1; k < levels.size() && k < thumbnails.size(); ++k) {
            pairs.push_back({levels[i], levels[k], static_cast<int>(k - i),
                             Unlikeness(thumbnails[i], thumbnails[k])});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const SimilarPair& a, const SimilarPair& b) {
        return a.unlikeness < b.unlikeness;
    });
    // Pairs of equal unlikeness may come in any order, since std::sort is not stable. A count
    // above the number of pairs returns them all.
    if (pairs.size() > count) pairs.resize(count);
    return pairs;
}

}  // namespace Tools::Levelcheck
