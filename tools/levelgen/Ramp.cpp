#include "tools/levelgen/Ramp.h"

#include <algorithm>
#include <cstddef>

namespace Tools::Levelgen {

std::vector<int> RampOrder(std::vector<RampItem> items, int dipEvery) {
    std::stable_sort(items.begin(), items.end(), [](const RampItem& a, const RampItem& b) {
        return a.difficulty != b.difficulty ? a.difficulty < b.difficulty : a.slot < b.slot;
    });
    const std::size_t n = items.size();
    // A breather: the level a few places back moves to just after the hardest of the stretch.
    constexpr std::size_t kBack = 4;
    if (dipEvery > static_cast<int>(kBack)) {
        for (std::size_t p = static_cast<std::size_t>(dipEvery) - 1; p < n;
             p += static_cast<std::size_t>(dipEvery)) {
            RampItem easier = items[p - kBack];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(p - kBack));
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(p), easier);
        }
    }
    // Neighbours of one theme: swap the second with the next close level of another theme.
    // The first level stays the easiest.
    for (std::size_t i = 1; i < n; ++i) {
        if (items[i].theme != items[i - 1].theme) continue;
        for (std::size_t j = i + 1; j < std::min(n, i + 4); ++j) {
            bool fitsHere = items[j].theme != items[i - 1].theme &&
                            (i + 1 >= n || j == i + 1 || items[j].theme != items[i + 1].theme);
            bool fitsThere = items[i].theme != items[j - 1].theme &&
                             (j + 1 >= n || items[i].theme != items[j + 1].theme);
            if (fitsHere && (fitsThere || j == i + 1)) {
                std::swap(items[i], items[j]);
                break;
            }
        }
    }
    std::vector<int> order;
    for (const RampItem& item : items) order.push_back(item.slot);
    return order;
}

}  // namespace Tools::Levelgen
