#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace GameScripts::UI {

// `text` cut at spaces into lines of at most `width` characters, for labels that hold one
// line each; a longer word stands on its own line, and runs of spaces count as one.
std::vector<std::string> WrapLines(const std::string& text, std::size_t width);

}  // namespace GameScripts::UI
