/*
 * Checks how colour text is parsed: hex forms of three, four, six or eight digits after a '#', and
 * a set of names in any case. The parser returns an optional, which is empty for anything else, so
 * callers can tell bad text from black.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/sdk/HtmlColor.h"

using Core::SDK::ParseHtmlColor;
using Engine::UI::Color;

namespace {

// The assertion leaves only this helper, which is enough to protect the reads of an empty optional
// below.
void ExpectColor(const std::optional<Color>& color, float r, float g, float b, float a) {
    ASSERT_TRUE(color.has_value());
    EXPECT_NEAR(color->r, r, 1e-6);
    EXPECT_NEAR(color->g, g, 1e-6);
    EXPECT_NEAR(color->b, b, 1e-6);
    EXPECT_NEAR(color->a, a, 1e-6);
}

TEST(HtmlColor, ReadsEveryHexLengthWithOpaqueAlphaWhenNotGiven) {
    ExpectColor(ParseHtmlColor("#FF000080"), 1, 0, 0, 128.0f / 255.0f);
    ExpectColor(ParseHtmlColor("#00ff00"), 0, 1, 0, 1);
    ExpectColor(ParseHtmlColor("#F0A"), 1, 0, 170.0f / 255.0f, 1);
    ExpectColor(ParseHtmlColor("#F0A8"), 1, 0, 170.0f / 255.0f, 136.0f / 255.0f);
    ExpectColor(ParseHtmlColor("#1E2235"), 30.0f / 255, 34.0f / 255, 53.0f / 255, 1);
}

TEST(HtmlColor, KnowsTheCommonNamesInAnyCase) {
    ExpectColor(ParseHtmlColor("red"), 1, 0, 0, 1);
    ExpectColor(ParseHtmlColor("Navy"), 0, 0, 128.0f / 255, 1);
    ExpectColor(ParseHtmlColor("GREY"), 128.0f / 255, 128.0f / 255, 128.0f / 255, 1);
    ExpectColor(ParseHtmlColor("gray"), 128.0f / 255, 128.0f / 255, 128.0f / 255, 1);
    for (const char* name : {"cyan", "blue", "darkblue", "lightblue", "purple", "yellow", "lime",
                             "fuchsia", "white", "silver", "black", "orange", "brown", "maroon",
                             "green", "olive", "teal", "aqua", "magenta"}) {
        // Checks only that the name is known, not which colour it gives.
        EXPECT_TRUE(ParseHtmlColor(name).has_value()) << name;
    }
}

TEST(HtmlColor, RefusesWhatIsNotAColour) {
    // Covers wrong digit counts, a non-hex digit, a missing '#', and a space at either end, as the
    // text is not trimmed.
    for (const std::string text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000",
                                   "FF0000", "255", "reddish", " red", "#FF0000 "}) {
        EXPECT_FALSE(ParseHtmlColor(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
