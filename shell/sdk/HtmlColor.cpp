/*
 * Turns color text into an engine color with channels from 0 to 1. Text that starts with "#" is
 * read as hex digits by ParseHex; other text is looked up in a table of names, ignoring case. Both
 * paths end in FromBytes, and unrecognized or empty text gives nullopt.
 */
#include "shell/sdk/HtmlColor.h"

#include <array>
#include <cstdint>
#include <string>

namespace Core::SDK {
namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// Values are packed as 0xRRGGBB without alpha; a matched name is fully opaque.
constexpr std::array<NamedColor, 23> NamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

// A result of -1 makes ParseHex refuse the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds ASCII letters only, so the result does not depend on the locale.
char ToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

Engine::UI::Color FromBytes(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

std::optional<Engine::UI::Color> ParseHex(std::string_view digits) {
    const std::size_t n = digits.size();
    // Checking the length first also keeps the writes below inside the eight entries of values.
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return std::nullopt;
    }
    switch (digits.size()) {
        case 3:
        case 4: {
            // One digit per channel: "F" means "FF".
            const int alpha = digits.size() == 4 ? values[3] * 17 : 255;
            // Multiplying by 17 repeats the digit: 8 becomes 8 * 16 + 8 = 136, or 0x88.
            return FromBytes(values[0] * 17, values[1] * 17, values[2] * 17, alpha);
        }
        case 6:
        case 8: {
            // The optional alpha pair comes last: "80" gives 8 * 16 + 0 = 128, about half opaque.
            const int alpha = digits.size() == 8 ? values[6] * 16 + values[7] : 255;
            return FromBytes(values[0] * 16 + values[1], values[2] * 16 + values[3],
                             values[4] * 16 + values[5], alpha);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<Engine::UI::Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') return ParseHex(text.substr(1));
    for (const NamedColor& named : NamedColors) {
        if (EqualsIgnoringCase(text, named.name)) {
            // Each shift brings one channel into the low byte: 0xFFA500 splits into 255, 165 and
            // 0.
            return FromBytes(static_cast<int>((named.rgb >> 16) & 0xFF),
                             static_cast<int>((named.rgb >> 8) & 0xFF),
                             static_cast<int>(named.rgb & 0xFF), 255);
        }
    }
    return std::nullopt;
}

}  // namespace Core::SDK
