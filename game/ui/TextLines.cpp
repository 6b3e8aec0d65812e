/*
 * Greedy wrapping in one pass: each word joins the current line if it fits, otherwise that line is
 * closed and the word opens the next.
 */
#include "game/ui/TextLines.h"

namespace GameScripts::UI {

std::vector<std::string> WrapLines(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // The 1 is the joining space: at width 10, "hello" and "world" need 11 and are split.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace GameScripts::UI
