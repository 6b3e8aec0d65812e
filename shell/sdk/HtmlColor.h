#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/DrawList.h"

namespace Core::SDK {

// Parses HTML-style colour strings: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal,
// alpha opaque when not given) or one of the common colour names ("red", "navy", "grey", ...,
// any letter case). Returns nothing for anything else.
std::optional<Engine::UI::Color> ParseHtmlColor(std::string_view text);

}  // namespace Core::SDK
