/*
 * Turns the text of four insets into numbers, and those numbers into a rectangle inside the
 * viewport. The parser accepts only a complete, exact list; the conversion scales the insets to
 * output pixels, shifts them to the viewport's origin and flips the vertical axis.
 */
#include "app/SafeAreaInsets.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace App {

Engine::Result<Core::Scenes::SafeAreaInsets> ParseSafeArea(std::string_view text) {
    using R = Engine::Result<Core::Scenes::SafeAreaInsets>;
    int values[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth part takes all the remaining text, so "1,2,3,4,5" leaves "4,5" and fails
        // below.
        const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        // Too few commas: falls through to the failure at the end.
        if (comma == std::string_view::npos) break;
        const std::string_view part = text.substr(start, comma - start);
        const auto r = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        // from_chars stops at the first character it cannot use, so the end check rejects "12px".
        // It skips no spaces, so "0, 132" fails too.
        if (part.empty() || r.ec != std::errc{} || r.ptr != part.data() + part.size() ||
            values[i] < 0 || values[i] > 16384) {
            return R::Failure("safe area '" + std::string(text) +
                              "' is not four insets LEFT,TOP,RIGHT,BOTTOM in window pixels, "
                              "each from 0 to 16384, e.g. 0,132,0,102");
        }
        if (i == 3) return Core::Scenes::SafeAreaInsets{values[0], values[1], values[2], values[3]};
        start = comma + 1;
    }
    return R::Failure("safe area '" + std::string(text) +
                      "' is not four insets LEFT,TOP,RIGHT,BOTTOM in window pixels, e.g. "
                      "0,132,0,102");
}

Engine::UI::Rect SafeAreaInViewport(const Core::Scenes::SafeAreaInsets& insets,
                                    const Engine::Sdl::Viewport& viewport, int outputWidth,
                                    int outputHeight, float pixelsPerPoint) {
    const float left = static_cast<float>(insets.left) * pixelsPerPoint;
    const float top = static_cast<float>(insets.top) * pixelsPerPoint;
    const float right = static_cast<float>(outputWidth) - insets.right * pixelsPerPoint;
    const float bottom = static_cast<float>(outputHeight) - insets.bottom * pixelsPerPoint;
    // Output pixels (top-left origin) to viewport pixels (bottom-left origin), clipped to it.
    const float vx = static_cast<float>(viewport.x), vy = static_cast<float>(viewport.y);
    const float vw = static_cast<float>(viewport.width), vh = static_cast<float>(viewport.height);
    const float x0 = std::clamp(left - vx, 0.0f, vw);
    const float x1 = std::clamp(right - vx, 0.0f, vw);
    // With a 1920-high viewport filling the output at scale 1, insets of 132 and 102 give y0 =
    // 1920 - 1818 = 102 and y1 = 1920 - 132 = 1788. An inset that lies wholly in a bar outside the
    // viewport is clamped away and costs nothing.
    const float y0 = std::clamp(vy + vh - bottom, 0.0f, vh);
    const float y1 = std::clamp(vy + vh - top, 0.0f, vh);
    // Insets that cross make x1 or y1 the smaller one; the size stays at 0 instead of going
    // negative.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace App
