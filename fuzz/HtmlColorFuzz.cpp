// The HTML colour parser: any text. A colour has components from 0 to 1; letter case does not
// matter; a parsed colour written back as #RRGGBBAA parses to the same colour.

#include <cctype>
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "shell/sdk/HtmlColor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    const std::optional<Engine::UI::Color> color = Core::SDK::ParseHtmlColor(text);

    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::optional<Engine::UI::Color> upperColor = Core::SDK::ParseHtmlColor(upper);
    FUZZ_CHECK(color.has_value() == upperColor.has_value() && (!color || *color == *upperColor),
               "letter case changed the result for \"{}\"", Engine::Log::Escape(text));
    if (!color) return 0;

    const float components[] = {color->r, color->g, color->b, color->a};
    std::string hex = "#";
    for (float c : components) {
        FUZZ_CHECK(c >= 0.0f && c <= 1.0f, "component {} for \"{}\"", c, Engine::Log::Escape(text));
        const float byte = c * 255.0f;
        FUZZ_CHECK(std::fabs(byte - std::round(byte)) < 1e-3f, "component {} is not n/255", c);
        hex += fmt::format("{:02X}", static_cast<int>(std::lround(byte)));
    }
    const std::optional<Engine::UI::Color> again = Core::SDK::ParseHtmlColor(hex);
    FUZZ_CHECK(again && *again == *color, "{} does not read back as the colour of \"{}\"", hex,
               Engine::Log::Escape(text));
    return 0;
}
