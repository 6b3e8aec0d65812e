/*
 * Counts finished items and prints a bar for each, under one mutex.
 */
#include "tools/common/ProgressLine.h"

namespace Tools {

void ProgressLine::Finished(const std::string& what) {
    constexpr int kBarWidth = 24;
    std::lock_guard lock(_mutex);
    ++_done;
    // With 15 of 30 done, 15 * 24 / 30 marks 12 places; a zero total fills the bar.
    int filled = _total > 0 ? _done * kBarWidth / _total : kBarWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(_out, "[%s] %3d/%-3d %s\n", bar.c_str(), _done, _total, what.c_str());
    std::fflush(_out);
}

}  // namespace Tools
