#include <gtest/gtest.h>

#include "engine/sdl/Viewport.h"

namespace Engine::Sdl {
namespace {

TEST(ViewportTest, LetterboxKeepsNineBySixteenCentred) {
    struct Case {
        int w, h;
        Viewport expected;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},  // exact
        {1080, 1920, {0, 0, 1080, 1920}},
        {1000, 960, {230, 0, 540, 960}},  // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // too tall: bars above and below
        {1920, 1080, {656, 0, 607, 1080}},
        {0, 960, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
    }
}

TEST(ViewportTest, ConversionsFlipYAndRemoveTheLetterbox) {
    const Viewport v{230, 0, 540, 960};
    EXPECT_EQ(OutputToViewport(v, 230, 960), (UI::Vector2{0, 0}));
    EXPECT_EQ(OutputToViewport(v, 770, 0), (UI::Vector2{540, 960}));
    EXPECT_EQ(ViewportToOutput(v, {10, 20}), (UI::Vector2{240, 940}));
    // The reference canvas' top-left is the viewport's top-left; its centre is the centre.
    EXPECT_EQ(ReferenceToViewport(v, 0, 0), (UI::Vector2{0, 960}));
    EXPECT_EQ(ReferenceToViewport(v, 540, 960), (UI::Vector2{270, 480}));
    EXPECT_EQ(ReferenceToViewport(v, 1080, 1920), (UI::Vector2{540, 0}));
}

}  // namespace
}  // namespace Engine::Sdl
