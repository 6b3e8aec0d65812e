#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/Window.h"
#include "tests/engine/core/TempDirectory.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace Engine::Sdl {
namespace {

using Testing::Near;
using Testing::Rgb;
using Testing::ToRgb;
using UI::Color;
using UI::DrawCommand;
using UI::DrawList;
using UI::Rect;

constexpr Color Blue{0, 0, 1, 1};

// A 90 x 160 software target: exactly 9:16, so the viewport is the whole output and viewport
// (x, y up) is output pixel (x, 159 - y).
class RendererTest : public Testing::HeadlessSdlTest {
protected:
    void SetUp() override {
        HeadlessSdlTest::SetUp();
        RendererOptions options;
        options.missPolicy = PictureMissPolicy::DecodeNow;
        options.fontPath = TextCache::FindFont({});
        auto made = Renderer::Offscreen(Width, Height, options);
        ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
        renderer = std::move(made.Value());
        list.clearColor = Blue;
    }

    // The pixel at viewport position (x, y), y up from the bottom.
    Rgb At(int x, int y) const { return ToRgb(renderer->ReadPixel(x, Height - 1 - y)); }

    static constexpr int Width = 90, Height = 160;
    std::unique_ptr<Renderer> renderer;
    DrawList list;
};

TEST_F(RendererTest, SolidRectLandsWhereTheListSaysWithYUp) {
    list.commands.push_back(DrawCommand::Solid({10, 20, 30, 40}, {1, 0, 0, 1}));
    renderer->Render(list);

    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    struct Probe {
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {10, 20, red}, {39, 20, red},  {10, 59, red},  {39, 59, red},  {25, 40, red},
        {9, 40, blue}, {40, 40, blue}, {25, 19, blue}, {25, 60, blue}, {80, 150, blue},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(At(p.x, p.y), p.expected) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(RendererTest, LaterCommandsDrawOverEarlierOnes) {
    list.commands.push_back(DrawCommand::Solid({0, 0, 50, 50}, {1, 0, 0, 1}));
    list.commands.push_back(DrawCommand::Solid({25, 25, 50, 50}, {0, 1, 0, 1}));
    renderer->Render(list);
    EXPECT_EQ(At(10, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(30, 30), (Rgb{0, 255, 0}));
}

TEST_F(RendererTest, TintAndAlphaBlendOverWhatIsBelow) {
    const auto white = WriteSolidPng("white", 8, 8, 0xffffffff);
    const Picture picture("white", white, 8, 8);
    list.commands.push_back(DrawCommand::Solid({0, 0, 20, 20}, {1, 0, 0, 0.5f}));  // half red
    list.commands.push_back(
        DrawCommand::OfPicture(picture, {30, 0, 20, 20}, {0, 1, 0, 1}));  // green tint
    list.commands.push_back(
        DrawCommand::OfPicture(picture, {60, 0, 20, 20}, {1, 1, 0, 0.25f}));     // faint
    list.commands.push_back(DrawCommand::Solid({0, 40, 20, 20}, {1, 0, 0, 0}));  // invisible
    renderer->Render(list);

    EXPECT_TRUE(Near(At(10, 10), {128, 0, 128})) << ::testing::PrintToString(At(10, 10));
    EXPECT_EQ(At(40, 10), (Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(At(70, 10), {64, 64, 191})) << ::testing::PrintToString(At(70, 10));
    EXPECT_EQ(At(10, 50), (Rgb{0, 0, 255}));
}

// A dim or a plain backdrop is a one-colour picture stretched over the screen: it is drawn as
// the fill it amounts to (tint times its colour, blended when translucent), composes no
// sprite, and as the first command over the whole output it is the clear.
TEST_F(RendererTest, OneColourPicturesAreDrawnAsSolidFills) {
    const auto white = WriteSolidPng("white", 4, 4, 0xffffffff);
    const auto grey = WriteSolidPng("grey", 2, 2, 0x80808080);  // half-transparent mid grey
    const Picture whitePicture("white", white, 4, 4), greyPicture("grey", grey, 2, 2);
    // On a 180 x 320 output (a window's smallest), in viewport pixels with y up.
    constexpr int W = 180, H = 320;
    struct Case {
        const char* what;
        std::vector<DrawCommand> commands;
        Rgb inside, outside;
        std::uint64_t asClear;
    };
    const Case cases[] = {
        {"a dim over the board",
         {DrawCommand::Solid({0, 0, W, H}, {1, 0, 0, 1}),
          DrawCommand::OfPicture(whitePicture, {0, 80, W, 160}, {0, 0, 0, 0.5f})},
         {128, 0, 0},
         {255, 0, 0},
         1},
        {"a tinted backdrop as the clear",
         {DrawCommand::OfPicture(whitePicture, {0, 0, W, H}, {0.2f, 0.4f, 0.6f, 1}),
          DrawCommand::Solid({0, 0, 1, 1}, {0, 0, 0, 0})},
         {51, 102, 153},
         {51, 102, 153},
         1},
        {"the picture's own alpha and colour under a tint",
         {DrawCommand::OfPicture(greyPicture, {0, 80, W, 160}, {1, 1, 0, 1})},
         {64, 64, 127},
         {0, 0, 255},
         0},
        {"an invisible one",
         {DrawCommand::OfPicture(whitePicture, {0, 80, W, 160}, {1, 1, 1, 0})},
         {0, 0, 255},
         {0, 0, 255},
         0},
    };
    RendererOptions options;
    options.missPolicy = PictureMissPolicy::DecodeNow;
    // Offscreen, and on a window as a headless run draws: a translucent fill is blended into
    // the frame by our own loop either way.
    auto window = Window::Create({"test", W, H, false});
    ASSERT_TRUE(window.Ok()) << window.ErrorMessage();
    for (const bool onWindow : {false, true}) {
        for (const Case& c : cases) {
            auto made = onWindow
                            ? Renderer::ForWindow(*window.Value(), RendererKind::Software, options)
                            : Renderer::Offscreen(W, H, options);
            ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
            Renderer& r = *made.Value();
            ASSERT_EQ(r.OutputWidth(), W);
            list.commands = c.commands;
            r.Render(list);
            r.Render(list);  // a steady second frame would compose a held sprite
            const auto at = [&](int x, int y) { return ToRgb(r.ReadPixel(x, H - 1 - y)); };
            EXPECT_TRUE(Near(at(90, 160), c.inside, 2))
                << c.what << (onWindow ? " (window)" : "") << ": "
                << ::testing::PrintToString(at(90, 160));
            EXPECT_TRUE(Near(at(90, 20), c.outside, 2))
                << c.what << (onWindow ? " (window)" : "") << ": "
                << ::testing::PrintToString(at(90, 20));
            EXPECT_EQ(r.Stats().spritesStretched, 0u) << c.what;
            EXPECT_EQ(r.Stats().rectsAsClear, 2 * c.asClear) << c.what;
        }
    }
}

// A level picture on the board at rest is opaque and drawn smaller than it is: once its size
// holds it comes from the sprite cache (stretched once, then copied), and looks the same.
// Zoomed past its mask, it is not cached: only its visible part is scaled into the frame.
TEST_F(RendererTest, AnOpaquePictureAtRestIsStretchedOnceAndZoomedOneIsNot) {
    const auto path = WritePng("level", 64, 32, [](int x, int y) {
        return 0xff000000u | static_cast<std::uint32_t>(x * 4) << 16 |
               static_cast<std::uint32_t>(y * 8) << 8;
    });
    const Picture picture("level", path, 64, 32);
    const DrawCommand atRest =
        DrawCommand::OfPicture(picture, {5, 60, 80, 40}).ClipTo({0, 50, 90, 60});
    const DrawCommand zoomed =
        DrawCommand::OfPicture(picture, {-40, 30, 200, 100}).ClipTo({0, 50, 90, 60});
    RendererOptions options;
    options.missPolicy = PictureMissPolicy::DecodeNow;
    options.ownSpriteBlend = false;  // as on a window
    auto made = Renderer::Offscreen(Width, Height, options);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    Renderer& direct = *made.Value();
    list.commands = {atRest};
    renderer->Render(list);
    const std::uint64_t first = renderer->Stats().spritesStretched;
    renderer->Render(list);
    renderer->Render(list);
    EXPECT_EQ(first, 0u) << "a size first drawn now may be a step of a zoom";
    EXPECT_EQ(renderer->Stats().spritesStretched, 1u);
    direct.Render(list);  // its first frame: drawn by SDL, not from the cache
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgb a = ToRgb(renderer->ReadPixel(x, y)), b = ToRgb(direct.ReadPixel(x, y));
            ASSERT_TRUE(Near(a, b, 1)) << "at " << x << ", " << y;
        }
    }
    list.commands = {zoomed};
    for (int i = 0; i < 3; ++i) renderer->Render(list);
    EXPECT_EQ(renderer->Stats().spritesStretched, 1u);
}

TEST_F(RendererTest, PictureKeepsItsTopAtTheTop) {
    // Red above, green below, in the file's own top-down rows.
    const auto path =
        WritePng("halves", 16, 16, [](int, int y) { return y < 8 ? 0xffff0000u : 0xff00ff00u; });
    const Picture picture("halves", path, 16, 16);
    list.commands.push_back(DrawCommand::OfPicture(picture, {10, 10, 40, 40}));
    renderer->Render(list);
    EXPECT_EQ(At(30, 45), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(30, 15), (Rgb{0, 255, 0}));
}

TEST_F(RendererTest, OnAWindowOpaquePicturesAreDrawnInTheWindowsFormat) {
    // A headless run's renderer: SDL's software renderer on a dummy-driver window. Opaque
    // pictures are uploaded in the window's format, so that stretching one costs SDL no scratch
    // surfaces; what it draws must not change.
    auto window = Window::Create({"test", 180, 320, false});
    ASSERT_TRUE(window.Ok()) << window.ErrorMessage();
    RendererOptions options;
    options.missPolicy = PictureMissPolicy::DecodeNow;
    auto made = Renderer::ForWindow(*window.Value(), RendererKind::Software, options);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    Renderer& onWindow = *made.Value();
    const auto path =
        WritePng("halves", 16, 16, [](int, int y) { return y < 8 ? 0xffff0000u : 0xff00ff00u; });
    const Picture picture("halves", path, 16, 16);
    list.commands.push_back(DrawCommand::OfPicture(picture, {10, 10, 40, 40}));
    for (Renderer* r : {renderer.get(), &onWindow}) {
        r->Render(list);
        const int bottom = r->OutputHeight() - 1;  // the window keeps a size of its own
        EXPECT_EQ(ToRgb(r->ReadPixel(30, bottom - 45)), (Rgb{255, 0, 0}));
        EXPECT_EQ(ToRgb(r->ReadPixel(30, bottom - 15)), (Rgb{0, 255, 0}));
        EXPECT_EQ(ToRgb(r->ReadPixel(5, bottom - 5)), (Rgb{0, 0, 255}));
    }
}

TEST_F(RendererTest, ClipRectsCutCommandsAndEmptyClipsDrawNothing) {
    DrawCommand clipped = DrawCommand::Solid({0, 0, 90, 160}, {1, 1, 1, 1});
    clipped.clipped = true;
    clipped.clip = {20, 30, 10, 10};
    list.commands.push_back(clipped);
    DrawCommand outside = DrawCommand::Solid({0, 100, 90, 60}, {1, 0, 0, 1});
    outside.clipped = true;
    outside.clip = {0, 0, 0, 0};
    list.commands.push_back(outside);
    renderer->Render(list);

    EXPECT_EQ(At(25, 35), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(20, 30), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(19, 35), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(30, 35), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(25, 40), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(25, 29), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(45, 130), (Rgb{0, 0, 255}));
}

TEST_F(RendererTest, AZoomedPictureShowsTheSamePixelsWhereItsMaskCutsIt) {
    // 16 x 16 pixels in 4 x 4 blocks of distinct colours, drawn ten times its size and mostly
    // outside its mask: only the visible part is handed to SDL, which must not shift it.
    auto blockColor = [](int bx, int by) {
        return 0xff000000u | static_cast<std::uint32_t>(bx * 80) << 16 |
               static_cast<std::uint32_t>(by * 80) << 8 | 0x40u;
    };
    const auto path =
        WritePng("blocks", 16, 16, [&](int x, int y) { return blockColor(x / 4, y / 4); });
    const Picture picture("blocks", path, 16, 16);
    DrawCommand zoomed = DrawCommand::OfPicture(picture, {-30, -50, 160, 160});
    zoomed.clipped = true;
    zoomed.clip = {10, 20, 50, 60};
    list.commands.push_back(zoomed);
    renderer->Render(list);

    // Screen x maps to source column (x + 30) / 10; screen y to source row (110 - y) / 10,
    // rows counted from the picture's top. Block edges fall at x = 10, 50 and y = 70, 30.
    auto expected = [&](int x, int y) {
        const std::uint32_t c = blockColor((x + 30) / 40, (110 - y) / 40);
        return Rgb{static_cast<std::uint8_t>(c >> 16 & 0xff),
                   static_cast<std::uint8_t>(c >> 8 & 0xff), static_cast<std::uint8_t>(c & 0xff)};
    };
    const int probes[][2] = {{12, 22}, {48, 22}, {52, 22}, {58, 28}, {12, 32},
                             {48, 68}, {52, 72}, {30, 78}, {11, 50}, {59, 79}};
    for (const auto& p : probes) {
        EXPECT_EQ(At(p[0], p[1]), expected(p[0], p[1])) << "at " << p[0] << ", " << p[1];
    }
    EXPECT_EQ(At(8, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(61, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(30, 18), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(30, 81), (Rgb{0, 0, 255}));
}

// A pop-up scaling in draws its sliced panel at fractional places and sizes, a new one every
// frame (so not from the sprite cache): the slices must still meet, with no hairline of what
// lies below between them.
TEST_F(RendererTest, NineSlicedArtAtFractionalSizesHasNoSeams) {
    // Two reds a shade apart, so it is not drawn as a one-colour fill.
    const auto flat = WritePng("panel_flat", 12, 12,
                               [](int x, int) { return x < 6 ? 0xffff0000u : 0xfffe0000u; });
    const Picture picture("panel_flat", flat, 12, 12);
    for (const float scale : {0.63f, 0.71f, 0.87f, 0.93f, 1.37f}) {
        DrawCommand sliced =
            DrawCommand::OfPicture(picture, {10.3f, 20.6f, 61.7f * scale, 97.3f * scale});
        for (float& b : sliced.border) b = 4;
        sliced.borderScale = 1.55f * scale;
        list.commands = {sliced};
        renderer->Render(list);
        const SDL_FRect r{10.3f, static_cast<float>(Height) - (20.6f + 97.3f * scale),
                          61.7f * scale, 97.3f * scale};
        const int bottom = std::min(Height, static_cast<int>(r.y + r.h) - 1);
        const int right = std::min(Width, static_cast<int>(r.x + r.w) - 1);
        for (int y = std::max(0, static_cast<int>(std::ceil(r.y)) + 1); y < bottom; ++y) {
            for (int x = static_cast<int>(std::ceil(r.x)) + 1; x < right; ++x) {
                const Rgb c = ToRgb(renderer->ReadPixel(x, y));
                ASSERT_TRUE(c.r >= 250 && c.b == 0) << "scale " << scale << " at " << x << ", " << y
                                                    << ": " << ::testing::PrintToString(c);
            }
        }
    }
}

TEST_F(RendererTest, AZoomedPictureCoversExactlyThePixelsItCoversAtRest) {
    // The board's pictures sit at fractional positions (at 540 x 960 a picture is 281.98
    // pixels high). Zoomed or not, the picture must fill its mask to the same whole pixels:
    // no strip of background along one edge, no row more along another.
    const auto path = WriteSolidPng("red", 16, 16, 0xffff0000u);
    const Picture picture("red", path, 16, 16);
    const Rect masks[] = {
        {10.4f, 20.3f, 50.4f, 60.4f}, {7.5f, 33.5f, 61.5f, 40.5f}, {15.0f, 10.6f, 55.0f, 70.98f}};
    auto covered = [&](const DrawCommand& command) {
        list.commands = {command};
        renderer->Render(list);
        std::vector<bool> pixels;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) pixels.push_back(At(x, y) != Rgb{0, 0, 255});
        }
        return pixels;
    };
    for (const Rect& mask : masks) {
        DrawCommand atRest = DrawCommand::OfPicture(picture, mask);
        atRest.clipped = true;
        atRest.clip = mask;
        const std::vector<bool> expected = covered(atRest);
        for (float zoom : {1.37f, 2.0f}) {
            DrawCommand zoomed = atRest;
            zoomed.rect = {mask.x - mask.width * (zoom - 1) / 2,
                           mask.y - mask.height * (zoom - 1) / 2, mask.width * zoom,
                           mask.height * zoom};
            EXPECT_EQ(covered(zoomed), expected) << mask.x << ", " << mask.y << " at zoom " << zoom;
        }
    }
}

TEST_F(RendererTest, CommandsWhollyOutsideTheirClipAreNotDrawn) {
    const auto path =
        WritePng("marker", 10, 10, [](int x, int y) { return x + y == 0 ? 0u : 0xffff0000u; });
    const Picture picture("marker", path, 10, 10);
    const Rect mask{10, 10, 40, 40};
    struct Case {
        Rect rect;
        bool drawn;
    };
    const Case cases[] = {
        {{60, 20, 20, 20}, false},  // right of the mask
        {{20, 55, 20, 20}, false},  // above it
        {{50, 20, 20, 20}, false},  // touching its right edge
        {{45, 45, 20, 20}, true},   // overlapping a corner
    };
    for (const Case& c : cases) {
        list.commands.clear();
        DrawCommand marker = DrawCommand::OfPicture(picture, c.rect, {1, 1, 1, 0.9f});
        marker.clipped = true;
        marker.clip = mask;
        list.commands.push_back(marker);
        const std::uint64_t before = renderer->Stats().pictureDraws;
        renderer->Render(list);
        EXPECT_EQ(renderer->Stats().pictureDraws - before, c.drawn ? 1u : 0u)
            << "at " << c.rect.x << ", " << c.rect.y;
    }
    EXPECT_TRUE(Near(At(47, 47), {230, 0, 25}, 2)) << ::testing::PrintToString(At(47, 47));
    EXPECT_EQ(At(55, 55), (Rgb{0, 0, 255})) << "outside the mask";
}

TEST_F(RendererTest, NineSliceKeepsBordersAtTheirSize) {
    // A 30 x 30 frame: a 10 px red border around a blue centre.
    const auto path = WritePng("frame", 30, 30, [](int x, int y) {
        const bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
        return border ? 0xffff0000u : 0xff0000ffu;
    });
    const Picture picture("frame", path, 30, 30);
    list.clearColor = {0, 0, 0, 1};
    DrawCommand sliced = DrawCommand::OfPicture(picture, {0, 0, 90, 60});
    sliced.border[0] = sliced.border[1] = sliced.border[2] = sliced.border[3] = 10;
    list.commands.push_back(sliced);
    DrawCommand doubled = DrawCommand::OfPicture(picture, {0, 80, 90, 60});
    doubled.border[0] = doubled.border[1] = doubled.border[2] = doubled.border[3] = 10;
    doubled.borderScale = 2;
    list.commands.push_back(doubled);
    renderer->Render(list);

    const Rgb red{255, 0, 0}, blue{0, 0, 255};
    // Stretched whole, the left border would be 30 px wide; sliced it stays 10 px.
    EXPECT_EQ(At(5, 30), red);
    EXPECT_EQ(At(12, 30), blue);
    EXPECT_EQ(At(45, 5), red);
    EXPECT_EQ(At(45, 12), blue);
    EXPECT_EQ(At(85, 30), red);
    EXPECT_EQ(At(77, 30), blue);
    EXPECT_EQ(At(45, 55), red);
    // With two screen pixels per source pixel the border is 20 px.
    EXPECT_EQ(At(15, 110), red);
    EXPECT_EQ(At(25, 110), blue);
}

TEST_F(RendererTest, TranslucentSpritesAreStretchedOnceAndTintedEveryFrame) {
    // A 30 x 30 sprite: a 10 px opaque white border around a half-transparent white centre.
    const auto path = WritePng("sprite", 30, 30, [](int x, int y) {
        const bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
        return border ? 0xffffffffu : 0x80ffffffu;
    });
    const Picture picture("sprite", path, 30, 30);
    list.clearColor = {0, 0, 0, 1};
    DrawCommand sliced = DrawCommand::OfPicture(picture, {0, 0, 90, 60}, {1, 0, 0, 1});
    sliced.border[0] = sliced.border[1] = sliced.border[2] = sliced.border[3] = 10;
    list.commands.push_back(sliced);
    renderer->Render(list);
    EXPECT_EQ(At(5, 30), (Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(At(45, 30), {128, 0, 0})) << ::testing::PrintToString(At(45, 30));
    EXPECT_TRUE(Near(At(12, 30), {128, 0, 0})) << "the border stays 10 px wide";

    list.commands[0].color = {0, 1, 0, 1};
    renderer->Render(list);
    EXPECT_EQ(At(5, 30), (Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(At(45, 30), {0, 128, 0}));
    EXPECT_EQ(renderer->Stats().spritesStretched, 1u);

    // A new size is a new stretch once it holds: a size seen once may be a step of a pulse.
    list.commands[0].rect.width = 60;
    renderer->Render(list);
    EXPECT_EQ(renderer->Stats().spritesStretched, 1u);
    EXPECT_EQ(At(5, 30), (Rgb{0, 255, 0}));
    renderer->Render(list);
    EXPECT_EQ(renderer->Stats().spritesStretched, 2u);
    EXPECT_EQ(At(65, 30), (Rgb{0, 0, 0}));
}

// A 30 x 30 sprite whose colour and alpha change across it, so that stretching, slicing and
// tinting all show in the pixels.
std::uint32_t GradientSprite(int x, int y) {
    const bool border = x < 8 || x >= 22 || y < 8 || y >= 22;
    const auto alpha = static_cast<std::uint32_t>(border ? 255 : 60 + 6 * x);
    const auto red = static_cast<std::uint32_t>(40 + 7 * x);
    const auto green = static_cast<std::uint32_t>(250 - 8 * y);
    return alpha << 24 | red << 16 | green << 8 | 0x90u;
}

TEST_F(RendererTest, TintedSpritesFromTheCacheMatchTheDirectDraw) {
    const auto path = WritePng("gradient", 30, 30, GradientSprite);
    const Picture picture("gradient", path, 30, 30);
    RendererOptions direct;
    direct.missPolicy = PictureMissPolicy::DecodeNow;
    direct.spriteBudgetBytes = 0;  // nothing fits: every sprite is drawn from its picture
    auto made = Renderer::Offscreen(Width, Height, direct);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    Renderer& uncached = *made.Value();

    // Stripes below, so that every blend shows against more than one colour.
    for (int i = 0; i < 9; ++i) {
        const float shade = static_cast<float>(i) / 8.0f;
        list.commands.push_back(DrawCommand::Solid({static_cast<float>(10 * i), 0, 10, 160},
                                                   {shade, 1 - shade, 0.5f, 1}));
    }
    DrawCommand sliced = DrawCommand::OfPicture(picture, {2, 2, 70, 50}, {0.9f, 0.8f, 0.3f, 1});
    for (float& b : sliced.border) b = 8;
    list.commands.push_back(sliced);
    list.commands.push_back(
        DrawCommand::OfPicture(picture, {5, 60, 47, 33}, {1, 0.2f, 0.2f, 0.9f}));
    list.commands.push_back(
        DrawCommand::OfPicture(picture, {55, 60, 30, 30}, {1, 1, 1, 0.8f}));  // own size
    list.commands.push_back(
        DrawCommand::OfPicture(picture, {55, 100, 30, 30}, {0.3f, 0.6f, 1, 1}));  // own size
    list.commands.push_back(
        DrawCommand::OfPicture(picture, {5, 100, 41, 53}));  // stretched, untinted

    // The first frame draws from the picture; from the second on the sprites are composed with
    // their tints baked in.
    for (int frame = 0; frame < 3; ++frame) {
        renderer->Render(list);
        uncached.Render(list);
        int worst = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Rgb a = ToRgb(renderer->ReadPixel(x, y)), b = ToRgb(uncached.ReadPixel(x, y));
                worst = std::max(
                    {worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                ASSERT_TRUE(Near(a, b, 2))
                    << "frame " << frame << " at " << x << ", " << y << ": "
                    << ::testing::PrintToString(a) << " against " << ::testing::PrintToString(b);
            }
        }
        RecordProperty("worst_difference_frame_" + std::to_string(frame), worst);
    }
    EXPECT_EQ(uncached.Stats().spritesStretched, 0u);
    EXPECT_EQ(uncached.Stats().spriteBytes, 0u);
    // The sliced and the stretched tinted forms, the untinted stretch, and three own-size
    // forms: the first frame scaled from them, and they serve the two draws at their own size
    // (the translucent one faded from its opaque form).
    EXPECT_EQ(renderer->Stats().spritesStretched, 6u);
    renderer->Render(list);
    EXPECT_EQ(renderer->Stats().spritesStretched, 6u) << "steady frames compose nothing";
}

// A 40 x 40 ring: empty outside and in the middle, a solid band, soft edges on both sides.
std::uint32_t RingSprite(int x, int y) {
    const float d = std::hypot(static_cast<float>(x) - 19.5f, static_cast<float>(y) - 19.5f);
    const float edge = std::min(d - 11.0f, 19.0f - d);  // > 0 inside the ring
    const float alpha = std::clamp(edge / 3.0f, 0.0f, 1.0f);
    const auto a = static_cast<std::uint32_t>(std::lround(alpha * 255.0f));
    const auto red = static_cast<std::uint32_t>(200 + x);
    const auto blue = static_cast<std::uint32_t>(30 + 5 * y);
    return a << 24 | red << 16 | 0x4000u | blue;
}

TEST_F(RendererTest, CachedSpritesMatchTheDirectDrawInsideAndAtTheEdgesOfTheirClip) {
    const auto path = WritePng("ring", 40, 40, RingSprite);
    const Picture picture("ring", path, 40, 40);
    RendererOptions options;
    options.missPolicy = PictureMissPolicy::DecodeNow;
    options.ownSpriteBlend = false;  // the same cached sprites, blended by SDL
    auto made = Renderer::Offscreen(Width, Height, options);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    Renderer& bySdl = *made.Value();

    for (int i = 0; i < 9; ++i) {
        const float shade = static_cast<float>(i) / 8.0f;
        list.commands.push_back(DrawCommand::Solid({static_cast<float>(10 * i), 0, 10, 160},
                                                   {shade, 0.3f, 1 - shade, 1}));
    }
    struct Case {
        Rect rect;
        Color tint;
        bool clipped;
        Rect clip;
    };
    const Case cases[] = {
        {{2, 2, 36, 36}, {1, 1, 1, 1}, false, {}},                          // stretched only
        {{30, 20, 61, 47}, {0.4f, 1, 0.6f, 0.7f}, true, {40, 30, 33, 21}},  // cut on every side
        {{-12, 70, 45, 45}, {1, 0.5f, 0.2f, 1}, false, {}},                 // past the left edge
        {{60, 130, 44, 44}, {1, 1, 1, 0.5f}, false, {}},                    // past top and right
        {{30, 90, 57, 31}, {0.9f, 0.9f, 1, 1}, true, {50, 91, 1, 29}},      // a one pixel column
        {{20, 40, 40, 40}, {1, 1, 1, 0.9f}, true, {0, 60, 90, 1}},          // a one pixel row
    };
    for (const Case& c : cases) {
        DrawCommand d = DrawCommand::OfPicture(picture, c.rect, c.tint);
        d.clipped = c.clipped;
        d.clip = c.clip;
        list.commands.push_back(d);
    }
    // No two rings overlap, so that each pixel shows one blend's rounding. The first frame
    // scales each new size from the ring's own-size form, sampled from the rect's edge where
    // SDL samples a clipped stretch from the clip's; from the second on every sprite comes from
    // the cache with its tint in its pixels.
    for (int frame = 0; frame < 3; ++frame) {
        renderer->Render(list);
        bySdl.Render(list);
        if (frame == 0) continue;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Rgb a = ToRgb(renderer->ReadPixel(x, y)), b = ToRgb(bySdl.ReadPixel(x, y));
                ASSERT_TRUE(Near(a, b, 3))  // SDL divides by 256 where we round by 255
                    << "frame " << frame << " at " << x << ", " << y << ": "
                    << ::testing::PrintToString(a) << " against " << ::testing::PrintToString(b);
            }
        }
    }
    // The same sprites, and the own-size forms the first frame scaled from.
    EXPECT_GT(renderer->Stats().spritesStretched, bySdl.Stats().spritesStretched);
    EXPECT_GT(bySdl.Stats().spritesStretched, 0u);
    // The clip cuts: nothing of the ring lands beside its one pixel column.
    EXPECT_EQ(At(49, 100), At(49, 125)) << "left of the column, only the stripe";
    // The switch really chose the path: our loop blended the sprites, SDL the others'.
    EXPECT_GT(renderer->Stats().ownBlends, 0u);
    EXPECT_EQ(bySdl.Stats().ownBlends, 0u);
}

TEST_F(RendererTest, AFadingSpriteIsTintedAtDrawTimeUntilItsTintHolds) {
    // White with one clear corner pixel: a picture with alpha, so the cache takes it.
    const auto path =
        WritePng("white", 10, 10, [](int x, int y) { return x + y == 0 ? 0u : 0xffffffffu; });
    const Picture picture("white", path, 10, 10);
    list.clearColor = {0, 0, 0, 1};
    list.commands.push_back(DrawCommand::OfPicture(picture, {0, 0, 40, 40}, {1, 0, 0, 0.1f}));
    for (int step = 1; step <= 6; ++step) {
        const float alpha = 0.1f * static_cast<float>(step);
        list.commands[0].color.a = alpha;
        renderer->Render(list);
        EXPECT_TRUE(Near(At(20, 20), {static_cast<int>(std::lround(255 * alpha)), 0, 0}, 2))
            << "step " << step << ": " << ::testing::PrintToString(At(20, 20));
    }
    EXPECT_EQ(renderer->Stats().spritesStretched, 1u) << "only the untinted stretch";

    renderer->Render(list);  // the same tint a second frame running: baked now
    EXPECT_EQ(renderer->Stats().spritesStretched, 2u);
    EXPECT_TRUE(Near(At(20, 20), {153, 0, 0}, 2)) << ::testing::PrintToString(At(20, 20));
    renderer->Render(list);
    EXPECT_EQ(renderer->Stats().spritesStretched, 2u);
}

// A prepared pop-up fading in: its tinted art is composed once, opaque, and every step of
// the fade draws that sprite with the step's alpha, composing nothing more (the untinted
// stretch would cost a large panel milliseconds in the fade's second frame).
TEST_F(RendererTest, AFadeOfPreparedTintedArtComposesNothing) {
    const auto path =
        WritePng("white", 10, 10, [](int x, int y) { return x + y == 0 ? 0u : 0xffffffffu; });
    const Picture picture("white", path, 10, 10);
    list.clearColor = {0, 0, 0, 1};
    DrawCommand panel = DrawCommand::OfPicture(picture, {0, 0, 40, 40}, {1, 0.5f, 0, 1});
    panel.border[0] = panel.border[1] = panel.border[2] = panel.border[3] = 2;
    list.commands.push_back(panel);
    renderer->Prepare(list);
    const std::uint64_t composed = renderer->Stats().spritesStretched;
    EXPECT_GT(composed, 0u);
    for (int step = 1; step <= 9; ++step) {
        const float alpha = 0.1f * static_cast<float>(step);
        list.commands[0].color.a = alpha;
        renderer->Render(list);
        const int red = static_cast<int>(std::lround(255 * alpha));
        const int green = static_cast<int>(std::lround(127.5f * alpha));
        EXPECT_TRUE(Near(At(20, 20), {red, green, 0}, 2))
            << "step " << step << ": " << ::testing::PrintToString(At(20, 20));
        EXPECT_TRUE(Near(At(1, 38), {red, green, 0}, 2)) << "step " << step << ", the border";
    }
    EXPECT_EQ(renderer->Stats().spritesStretched, composed);
    list.commands[0].color.a = 1;
    renderer->Render(list);
    EXPECT_EQ(At(20, 20), (Rgb{255, 128, 0}));
    EXPECT_EQ(At(0, 39), (Rgb{0, 0, 0})) << "the clear corner pixel stays clear";
    EXPECT_EQ(renderer->Stats().spritesStretched, composed);
}

// A prepared pop-up scaling in (0.85 to an overshoot and back, its borders scaling with it)
// while it fades: every step is drawn from the sprite composed at its rest size, so nothing is
// composed until it rests, and each step covers the rect it is drawn at, no more.
TEST_F(RendererTest, APreparedPopUpScalingInIsDrawnFromItsRestSizeSprite) {
    // Solid orange inside a clear one-pixel frame; its corners sliced off by 3-pixel borders.
    const auto path = WritePng("panel", 12, 12, [](int x, int y) {
        return x == 0 || y == 0 || x == 11 || y == 11 ? 0u : 0xffff8000u;
    });
    const Picture picture("panel", path, 12, 12);
    list.clearColor = {0, 0, 0, 1};
    const auto at = [&](float scale, float alpha) {
        const float w = 60 * scale, h = 80 * scale;
        DrawCommand panel =
            DrawCommand::OfPicture(picture, {45 - w / 2, 80 - h / 2, w, h}, {1, 1, 1, alpha});
        for (float& b : panel.border) b = 3;
        panel.borderScale = 2 * scale;
        return panel;
    };
    list.commands.push_back(at(1, 1));
    renderer->Prepare(list);
    const std::uint64_t composed = renderer->Stats().spritesStretched;
    ASSERT_GT(composed, 0u);
    const std::uint64_t blendsBefore = renderer->Stats().ownBlends;
    const float steps[][2] = {{0.85f, 0.2f}, {0.93f, 0.5f}, {1.04f, 0.8f}, {1.02f, 1}, {0.97f, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "scale " << step[0] << " alpha " << step[1]);
        list.commands[0] = at(step[0], step[1]);
        renderer->Render(list);
        const int w = static_cast<int>(std::lround(60 * step[0]));
        const int h = static_cast<int>(std::lround(80 * step[0]));
        const int red = static_cast<int>(std::lround(255 * step[1]));
        EXPECT_TRUE(Near(At(45, 80), {red, red / 2, 0}, 2)) << ::testing::PrintToString(At(45, 80));
        // Just inside the drawn rect it is the panel; two pixels past its edge, the clear.
        EXPECT_GT(At(45 - w / 2 + 3, 80).r, 0);
        EXPECT_EQ(At(45 - w / 2 - 2, 80), (Rgb{0, 0, 0}));
        EXPECT_EQ(At(45, 80 + h / 2 + 2), (Rgb{0, 0, 0}));
    }
    EXPECT_EQ(renderer->Stats().spritesStretched, composed) << "no step composed a sprite";
    EXPECT_GE(renderer->Stats().ownBlends, blendsBefore + std::size(steps));
    list.commands[0] = at(1, 1);
    renderer->Render(list);
    EXPECT_EQ(renderer->Stats().spritesStretched, composed) << "at rest: the prepared sprite";
}

// Readying in slices: each call stops once its budget is made (the item that crosses it is
// still made whole), a later call goes on where the work is left, and the last one says so.
TEST_F(RendererTest, PreparingWithABudgetMakesASliceACallUntilAllIsReady) {
    const auto path = WritePng("ring", 40, 40, RingSprite);
    const Picture picture("ring", path, 40, 40);
    // Eight sizes of the ring, each a sprite of 4 x 30 x (30 + i) bytes.
    for (int i = 0; i < 8; ++i) {
        list.commands.push_back(
            DrawCommand::OfPicture(picture, {0, 0, 30, static_cast<float>(30 + i)}, {1, 1, 1, 1}));
    }
    const std::size_t budget = std::size_t{3} << 16;  // three of the 64 KB an item counts at least
    int calls = 0;
    std::uint64_t before = renderer->Stats().spritesStretched;
    bool ready = false;
    while (!ready && calls < 10) {
        ready = renderer->Prepare(list, budget);
        ++calls;
        const std::uint64_t made = renderer->Stats().spritesStretched - before;
        EXPECT_LE(made, 3u) << "call " << calls;
        EXPECT_TRUE(ready || made == 3u) << "call " << calls << ": a call short of its budget";
        before = renderer->Stats().spritesStretched;
    }
    EXPECT_TRUE(ready);
    EXPECT_EQ(calls, 3) << "3 + 3 + 2 sprites";
    EXPECT_EQ(renderer->Stats().spritesStretched, 8u);
    EXPECT_TRUE(renderer->Prepare(list, budget)) << "nothing left";
    EXPECT_EQ(renderer->Stats().spritesStretched, 8u);
}

TEST_F(RendererTest, SpriteCacheStaysWithinItsBudgetAndEvictsWhatIsOffScreen) {
    // Two greens a shade apart: a one-colour picture would be drawn as a fill, not a sprite.
    const auto path = WritePng(
        "green", 30, 30, [](int x, int y) { return (x + y) % 2 ? 0xc000ff00u : 0xc000fe00u; });
    const Picture picture("green", path, 30, 30);
    RendererOptions options;
    options.missPolicy = PictureMissPolicy::DecodeNow;
    constexpr std::size_t SpriteBytes = 20 * 20 * 4;
    options.spriteBudgetBytes = 2 * SpriteBytes;  // room for two 400-pixel sprites
    auto made = Renderer::Offscreen(Width, Height, options);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    Renderer& r = *made.Value();
    list.clearColor = {0, 0, 0, 1};

    struct Frame {
        std::vector<Rect> sprites;  // every one 400 pixels, stretched from 30 x 30
        std::uint64_t stretched, evicted;
        std::size_t bytes;
    };
    const Frame frames[] = {
        {{{0, 0, 20, 20}}, 1, 0, SpriteBytes},
        {{{0, 0, 16, 25}}, 2, 0, 2 * SpriteBytes},
        // The first sprite was not drawn in the last two frames: it goes to make room.
        {{{0, 0, 25, 16}}, 3, 1, 2 * SpriteBytes},
        // Both cached sprites are on screen, so the third is drawn without caching it.
        {{{0, 0, 16, 25}, {30, 0, 25, 16}, {60, 0, 10, 40}}, 3, 1, 2 * SpriteBytes},
    };
    // Each layout is drawn for two frames, so that its sizes hold; counted after the second.
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        list.commands.clear();
        for (const Rect& rect : frames[i].sprites)
            list.commands.push_back(DrawCommand::OfPicture(picture, rect));
        r.Render(list);
        r.Render(list);
        EXPECT_EQ(r.Stats().spritesStretched, frames[i].stretched) << "frame " << i;
        EXPECT_EQ(r.Stats().spritesEvicted, frames[i].evicted) << "frame " << i;
        EXPECT_EQ(r.Stats().spriteBytes, frames[i].bytes) << "frame " << i;
        EXPECT_LE(r.Stats().spriteBytes, options.spriteBudgetBytes) << "frame " << i;
        for (const Rect& rect : frames[i].sprites) {
            const int x = static_cast<int>(rect.x + rect.width / 2);
            const int y = Height - 1 - static_cast<int>(rect.y + rect.height / 2);
            EXPECT_TRUE(Near(ToRgb(r.ReadPixel(x, y)), {0, 192, 0}, 2))
                << "frame " << i << " at " << x << ", " << y;
        }
    }
}

TEST_F(RendererTest, LetterboxCentresTheViewportAndTheBarsTakeTheBackground) {
    RendererOptions options;
    auto wide = Renderer::Offscreen(190, 160, options);
    ASSERT_TRUE(wide.Ok());
    Renderer& r = *wide.Value();
    EXPECT_EQ(r.UpdateViewport(), (Viewport{50, 0, 90, 160}));

    list.commands.push_back(DrawCommand::Solid({-40, 0, 20, 20}, {1, 0, 0, 1}));  // in the left bar
    list.commands.push_back(DrawCommand::Solid({0, 0, 10, 10}, {0, 1, 0, 1}));
    list.clearColor = {0.2f, 0.4f, 0.6f, 1};
    r.Render(list);
    const Rgb background{51, 102, 153};
    EXPECT_EQ(ToRgb(r.ReadPixel(20, 150)), background);  // nothing is drawn into a bar
    EXPECT_EQ(ToRgb(r.ReadPixel(170, 10)), background);
    EXPECT_EQ(ToRgb(r.ReadPixel(55, 155)), (Rgb{0, 255, 0}));
    EXPECT_EQ(ToRgb(r.ReadPixel(70, 80)), background);
}

// A screen's plain backdrop, an opaque rect over the whole output, is drawn as the frame's
// clear instead of a second fill; anything that would show the clear colour somewhere is drawn
// as it is. Each case: the first command, the pixels it must leave at the four corners and the
// centre (blue is the clear colour), and whether it was drawn as the clear.
TEST_F(RendererTest, AnOpaqueBackdropOverTheWholeOutputIsDrawnAsTheClear) {
    const Color red{1, 0, 0, 1};
    const Rgb r{255, 0, 0}, b{0, 0, 255};
    struct Case {
        const char* what;
        DrawCommand first;
        Rgb corners[4];  // bottom left, bottom right, top left, top right
        Rgb centre;
        std::uint64_t asClear;
    };
    const Case cases[] = {
        {"exactly the output", DrawCommand::Solid({0, 0, 90, 160}, red), {r, r, r, r}, r, 1},
        {"beyond every edge", DrawCommand::Solid({-5.5f, -3, 100, 170}, red), {r, r, r, r}, r, 1},
        {"a pixel short at the left", DrawCommand::Solid({1, 0, 89, 160}, red), {b, r, b, r}, r, 0},
        {"a pixel short at the top", DrawCommand::Solid({0, 0, 90, 159}, red), {r, r, b, b}, r, 0},
        // Its truncated size reaches the edge, its float edge falls short of it.
        {"a fraction short at the right",
         DrawCommand::Solid({-1.9f, 0, 91.2f, 160}, red),
         {r, r, r, r},
         r,
         0},
        {"translucent",
         DrawCommand::Solid({0, 0, 90, 160}, {1, 0, 0, 0.5f}),
         {{128, 0, 128}, {128, 0, 128}, {128, 0, 128}, {128, 0, 128}},
         {128, 0, 128},
         0},
        {"clipped to its left half",
         DrawCommand::Solid({0, 0, 90, 160}, red).ClipTo({0, 0, 45, 160}),
         {r, b, r, b},
         r,
         0},
        {"clipped to more than the output",
         DrawCommand::Solid({0, 0, 90, 160}, red).ClipTo({-10, -10, 110, 180}),
         {r, r, r, r},
         r,
         1},
    };
    RendererOptions options;
    options.fontPath = TextCache::FindFont({});
    for (const Case& c : cases) {
        auto made = Renderer::Offscreen(Width, Height, options);
        ASSERT_TRUE(made.Ok());
        Renderer& renderer = *made.Value();
        list.commands = {c.first, DrawCommand::Solid({40, 70, 10, 10}, {0, 1, 0, 1})};
        renderer.Render(list);
        const auto at = [&](int x, int y) { return ToRgb(renderer.ReadPixel(x, Height - 1 - y)); };
        const Rgb corners[4] = {at(0, 0), at(89, 0), at(0, 159), at(89, 159)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(Near(corners[i], c.corners[i], 1))
                << c.what << ", corner " << i << ": " << ::testing::PrintToString(corners[i]);
        }
        EXPECT_TRUE(Near(at(20, 80), c.centre, 1)) << c.what;
        EXPECT_EQ(at(45, 75), (Rgb{0, 255, 0})) << c.what << ": what follows draws over it";
        EXPECT_EQ(renderer.Stats().rectsAsClear, c.asClear) << c.what;
        EXPECT_EQ(renderer.Stats().rectDraws, 2u) << c.what;
    }

    // With letterbox bars, a backdrop over the whole picture is the screen's colour, bars
    // included: it is the clear too.
    auto wide = Renderer::Offscreen(190, 160, options);
    ASSERT_TRUE(wide.Ok());
    Renderer& barred = *wide.Value();
    list.commands = {DrawCommand::Solid({0, 0, 90, 160}, red)};
    barred.Render(list);
    EXPECT_EQ(ToRgb(barred.ReadPixel(10, 80)), r);
    EXPECT_EQ(ToRgb(barred.ReadPixel(95, 80)), r);
    EXPECT_EQ(barred.Stats().rectsAsClear, 1u);
}

// A pop-up's dim over the whole picture dims the letterbox bars too, whether it is a plain rect
// or a one-colour picture; a fill short of the picture, or cut by a mask, stays inside it.
TEST_F(RendererTest, AFillOverTheWholePictureReachesTheLetterboxBars) {
    RendererOptions options;
    options.missPolicy = PictureMissPolicy::DecodeNow;
    const Picture white("white", WriteSolidPng("white", 4, 4, 0xffffffffu), 4, 4);
    const Color dim{0, 0, 0, 0.5f};
    const Rgb background{200, 100, 50}, dimmed{100, 50, 25};
    struct Case {
        const char* what;
        DrawCommand fill;
        bool reaches;
    };
    const Case cases[] = {
        {"a rect", DrawCommand::Solid({0, 0, 90, 160}, dim), true},
        {"a rect a little over", DrawCommand::Solid({-0.3f, -1, 90.5f, 161.4f}, dim), true},
        {"a one-colour picture", DrawCommand::OfPicture(white, {0, 0, 90, 160}, dim), true},
        {"a rect a pixel short", DrawCommand::Solid({0, 0, 89, 160}, dim), false},
        {"a rect cut by a mask", DrawCommand::Solid({0, 0, 90, 160}, dim).ClipTo({0, 0, 90, 80}),
         false},
    };
    for (const Case& c : cases) {
        for (const auto& [w, h, bar, inside] :
             {std::tuple{190, 160, std::pair{10, 80}, std::pair{95, 120}},
              std::tuple{90, 260, std::pair{45, 10}, std::pair{45, 180}}}) {
            auto made = Renderer::Offscreen(w, h, options);
            ASSERT_TRUE(made.Ok());
            Renderer& renderer = *made.Value();
            list.clearColor = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1};
            list.commands = {c.fill, DrawCommand::Solid({40, 40, 10, 10}, {0, 1, 0, 1})};
            renderer.Render(list);
            EXPECT_TRUE(Near(ToRgb(renderer.ReadPixel(bar.first, bar.second)),
                             c.reaches ? dimmed : background, 1))
                << c.what << " in " << w << " x " << h;
            EXPECT_TRUE(Near(ToRgb(renderer.ReadPixel(inside.first, inside.second)), dimmed, 1))
                << c.what << " in " << w << " x " << h;
        }
    }

    // A pop-up over a pop-up: the bars take both dims, as the picture beside them does.
    auto made = Renderer::Offscreen(190, 160, options);
    ASSERT_TRUE(made.Ok());
    Renderer& renderer = *made.Value();
    list.commands = {cases[0].fill, cases[2].fill};
    renderer.Render(list);
    EXPECT_TRUE(Near(ToRgb(renderer.ReadPixel(10, 80)), ToRgb(renderer.ReadPixel(95, 80)), 1));
    EXPECT_TRUE(Near(ToRgb(renderer.ReadPixel(180, 5)), {50, 25, 13}, 2));
}

TEST_F(RendererTest, TextIsDrawnTintedInsideItsRectAndRenderedOnce) {
    ASSERT_TRUE(renderer->Texts().HasFont()) << "DejaVu Sans is missing (fonts-dejavu-core)";
    const std::string label = "88";
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.rect = {0, 60, 90, 40};
    text.color = {1, 1, 0, 1};
    text.text.text = &label;
    text.text.fontSize = 30;
    text.text.alignment = UI::TextAlignment::Center;
    text.text.cacheKey = 42;
    list.clearColor = {0, 0, 0, 1};
    list.commands.push_back(text);

    auto countLit = [&](int x0, int x1, int y0, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                if (c.r > 128 && c.g > 128) ++lit;
                EXPECT_LT(c.b, 8) << "text is tinted yellow, at " << x << ", " << y;
            }
        }
        return lit;
    };
    renderer->Render(list);
    EXPECT_GT(countLit(0, 90, 60, 100), 40);
    EXPECT_EQ(countLit(0, 90, 0, 55), 0);
    EXPECT_EQ(countLit(0, 90, 105, 160), 0);
    // Centred: as much ink left of the middle as right of it, give or take a column.
    EXPECT_NEAR(countLit(0, 45, 60, 100), countLit(45, 90, 60, 100), 12);

    renderer->Render(list);
    renderer->Render(list);
    EXPECT_EQ(renderer->Texts().Renders(), 1u);

    list.commands[0].text.cacheKey = 43;
    list.commands[0].text.alignment = UI::TextAlignment::Left;
    renderer->Render(list);
    EXPECT_EQ(renderer->Texts().Renders(), 2u);
    EXPECT_GT(countLit(0, 30, 60, 100), countLit(60, 90, 60, 100));
}

// Renders `list` with both renderers and expects every pixel to match within what our blend's
// rounding allows.
void ExpectSameFrame(Renderer& ours, Renderer& bySdl, const DrawList& list, const char* when) {
    ours.Render(list);
    bySdl.Render(list);
    for (int y = 0; y < ours.OutputHeight(); ++y) {
        for (int x = 0; x < ours.OutputWidth(); ++x) {
            const Rgb a = ToRgb(ours.ReadPixel(x, y)), b = ToRgb(bySdl.ReadPixel(x, y));
            ASSERT_TRUE(Near(a, b, 3))  // SDL divides by 256 where we round by 255
                << when << " at " << x << ", " << y << ": " << ::testing::PrintToString(a)
                << " against " << ::testing::PrintToString(b);
        }
    }
}

class TextBlendTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        ASSERT_TRUE(renderer->Texts().HasFont()) << "DejaVu Sans is missing (fonts-dejavu-core)";
        RendererOptions options;
        options.fontPath = TextCache::FindFont({});
        options.ownSpriteBlend = false;  // every label through SDL's modulated blit
        auto made = Renderer::Offscreen(Width, Height, options);
        ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
        bySdl = std::move(made.Value());
        // Stripes below, so that a blend shows against many colours.
        for (int i = 0; i < 9; ++i) {
            const float shade = static_cast<float>(i) / 8.0f;
            list.commands.push_back(DrawCommand::Solid({static_cast<float>(10 * i), 0, 10, 160},
                                                       {shade, 0.3f, 1 - shade, 1}));
        }
    }

    std::unique_ptr<Renderer> bySdl;
};

TEST_F(TextBlendTest, TintedLabelsMatchSdlsBlendInsideAndAtTheEdgesOfTheirClip) {
    const std::string big = "88", small = "Level 12", word = "Go";
    struct Case {
        const std::string* text;
        Rect rect;
        Color tint;
        float fontSize;
        bool clipped;
        Rect clip;
    };
    const Case cases[] = {
        {&big, {0, 110, 90, 50}, {1, 0.8f, 0.1f, 1}, 44, false, {}},                  // whole
        {&small, {0, 80, 90, 20}, {0.2f, 1, 0.9f, 0.6f}, 15, true, {20, 84, 37, 9}},  // cut
        {&word, {-20, 50, 60, 25}, {1, 1, 1, 1}, 22, false, {}},                      // left edge
        {&word, {60, 0, 60, 25}, {0.5f, 0.3f, 1, 0.8f}, 22, false, {}},               // right edge
        {&big, {0, 20, 90, 30}, {1, 0.2f, 0.4f, 1}, 26, true, {44, 20, 1, 30}},       // one column
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        DrawCommand d = DrawCommand::Label(*c.text, c.rect, c.tint, c.fontSize, 100 + i);
        d.clipped = c.clipped;
        d.clip = c.clip;
        list.commands.push_back(d);
    }
    // The first frame tints every label at draw time; from the second on the tints have held
    // and the labels come from their tinted pixels.
    for (int frame = 0; frame < 3; ++frame) {
        ExpectSameFrame(*renderer, *bySdl, list, frame == 0 ? "first frame" : "later frame");
    }
    EXPECT_EQ(renderer->Texts().Bakes(), std::size(cases));
    EXPECT_EQ(bySdl->Texts().Bakes(), 0u);
    EXPECT_EQ(renderer->Texts().Renders(), bySdl->Texts().Renders());
    EXPECT_GT(renderer->Stats().ownBlends, 0u) << "the held tints went through our loop";
    EXPECT_EQ(bySdl->Stats().ownBlends, 0u);
}

TEST_F(TextBlendTest, AFadingOrScalingLabelIsBakedOnceAndDrawnFromItsPixels) {
    const std::string text = "42";
    list.commands.push_back(DrawCommand::Label(text, {0, 60, 90, 50}, {1, 1, 0, 1}, 30, 7));
    list.commands.push_back(DrawCommand::Label(text, {0, 0, 90, 50}, {0.2f, 1, 0.6f, 1}, 30, 8));
    // A label popping in: its scale and its alpha change every frame, its colour holds.
    for (int frame = 0; frame < 6; ++frame) {
        list.commands[9].text.drawScale = 1.3f - 0.05f * static_cast<float>(frame);
        list.commands.back().color.a = 1.0f - 0.15f * static_cast<float>(frame);
        ExpectSameFrame(*renderer, *bySdl, list, "popping in");
    }
    EXPECT_EQ(renderer->Texts().Bakes(), 2u) << "each label's colour baked once, opaque";
    EXPECT_EQ(renderer->Stats().spritesStretched, 0u) << "no size held: nothing composed";
    EXPECT_GT(renderer->Stats().ownBlends, 0u);
}

TEST_F(TextBlendTest, ALabelIsBakedAgainWhenItsTextOrItsTintChanges) {
    std::string text = "88";
    for (const std::uint64_t key : {std::uint64_t{0}, std::uint64_t{9}}) {
        SCOPED_TRACE(key == 0 ? "key from the text" : "key from the producer");
        list.commands.resize(9);  // the stripes
        text = "88";
        list.commands.push_back(
            DrawCommand::Label(text, {0, 50, 90, 60}, {1, 0.9f, 0.2f, 1}, 40, key));
        const std::uint64_t bakesBefore = renderer->Texts().Bakes();
        for (int frame = 0; frame < 2; ++frame) ExpectSameFrame(*renderer, *bySdl, list, "88");
        EXPECT_EQ(renderer->Texts().Bakes(), bakesBefore + 1);

        // "11" covers far less than "88": a stale pixel of the old label would show.
        text = "11";
        if (key != 0) list.commands.back().text.cacheKey = key + 1;
        for (int frame = 0; frame < 3; ++frame) ExpectSameFrame(*renderer, *bySdl, list, "11");
        EXPECT_EQ(renderer->Texts().Bakes(), bakesBefore + 2);

        list.commands.back().color = {0.1f, 0.6f, 1, 0.75f};
        for (int frame = 0; frame < 3; ++frame) {
            ExpectSameFrame(*renderer, *bySdl, list, "new tint");
        }
        EXPECT_EQ(renderer->Texts().Bakes(), bakesBefore + 3);
    }
}

TEST_F(RendererTest, ScreenshotWritesTheFrameAsPng) {
    list.commands.push_back(DrawCommand::Solid({0, 0, 45, 80}, {1, 0, 0, 1}));
    renderer->Render(list);
    const auto path = Dir() / "shots" / "frame.png";
    const auto error = renderer->SaveScreenshot(path);
    ASSERT_FALSE(error) << *error;

    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, Width);
    EXPECT_EQ(shot->h, Height);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    auto pixel = [&](int x, int y) {
        return ToRgb(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) +
                                                      y * argb->pitch)[x]);
    };
    EXPECT_EQ(pixel(10, 150), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(80, 10), (Rgb{0, 0, 255}));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(shot);
}

TEST_F(RendererTest, ScreenshotIntoAnUnwritablePlaceIsAnError) {
    renderer->Render(list);
    const auto blocker = Dir() / "file";
    WriteSolidPng("file", 1, 1, 0xff000000);
    std::filesystem::rename(Dir() / "file.png", blocker);
    EXPECT_TRUE(renderer->SaveScreenshot(blocker / "shot.png").has_value());
}

// A phone has no system fonts: a build that forgot to ship its font must say so, not just
// look fine on a desktop.
TEST(FindFont, FallingBackToTheSystemsFontIsLoggedAndTheShippedOneIsNot) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(system)) << "DejaVu Sans is missing (fonts-dejavu-core)";
    Engine::Testing::TempDirectory assets;
    {
        Log::Capture log;
        EXPECT_EQ(TextCache::FindFont(assets.Path()), system);
        EXPECT_TRUE(log.Contains(Log::Level::Warning,
                                 "The shipped font " +
                                     (assets.Path() / "Fonts/DejaVuSans.ttf").string() +
                                     " is missing"));
    }
    std::filesystem::create_directories(assets.Path() / "Fonts");
    std::filesystem::copy_file(system, assets.Path() / "Fonts/DejaVuSans.ttf");
    Log::Capture log;
    EXPECT_EQ(TextCache::FindFont(assets.Path()), assets.Path() / "Fonts/DejaVuSans.ttf");
    EXPECT_TRUE(log.Lines().empty());
}

// The font is an asset like any other: a link that leads out of the assets folder is refused.
TEST(FindFont, AShippedFontLinkedFromOutsideTheAssetsIsRefused) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(system)) << "DejaVu Sans is missing (fonts-dejavu-core)";
    Engine::Testing::TempDirectory assets;
    Engine::Testing::TempDirectory elsewhere;
    std::filesystem::copy_file(system, elsewhere.Path() / "planted.ttf");
    std::filesystem::create_directories(assets.Path() / "Fonts");
    std::filesystem::create_symlink(elsewhere.Path() / "planted.ttf",
                                    assets.Path() / "Fonts/DejaVuSans.ttf");
    Log::Capture log;
    EXPECT_EQ(TextCache::FindFont(assets.Path()), system);
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "a symbolic link leads it outside"));
}

}  // namespace
}  // namespace Engine::Sdl

namespace Engine::Sdl {
namespace {

// A screen prepared before its first frame: that frame composes no sprite and renders no label,
// and looks exactly like the frame of a renderer that was never prepared.
TEST_F(RendererTest, APreparedListDrawsItsFirstFrameFromTheCaches) {
    ASSERT_TRUE(renderer->Texts().HasFont()) << "DejaVu Sans is missing (fonts-dejavu-core)";
    const auto path = WritePng("gradient", 30, 30, GradientSprite);
    const Picture picture("gradient", path, 30, 30);
    DrawCommand sliced = DrawCommand::OfPicture(picture, {2, 2, 70, 50}, {0.9f, 0.8f, 0.3f, 1});
    for (float& b : sliced.border) b = 8;
    list.commands.push_back(sliced);  // tinted, sliced
    list.commands.push_back(
        DrawCommand::OfPicture(picture, {5, 100, 41, 53}));  // stretched, untinted
    const std::string label = "42";
    list.commands.push_back(DrawCommand::Label(label, {0, 60, 90, 40}, {1, 1, 0, 1}, 30, 7));

    RendererOptions options;
    options.missPolicy = PictureMissPolicy::DecodeInBackground;  // as on a phone
    options.fontPath = TextCache::FindFont({});
    // Preparing decodes nothing on the calling thread: art never asked for goes to the worker
    // and the frame draws without it.
    {
        auto cold = Renderer::Offscreen(Width, Height, options);
        ASSERT_TRUE(cold.Ok()) << cold.ErrorMessage();
        cold.Value()->Prepare(list);
        EXPECT_FALSE(cold.Value()->PictureReady(picture));
        EXPECT_EQ(cold.Value()->Pictures().Uploads(), 0u);
    }
    // Asked for ahead (the game does so while the lobby is up) and in by the time the screen
    // is built, it is composed and labelled by Prepare, and the first frame only draws.
    auto made = Renderer::Offscreen(Width, Height, options);
    ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
    Renderer& prepared = *made.Value();
    prepared.Prefetch(picture);
    prepared.Pictures().WaitForDecodes();
    prepared.Prepare(list);
    const std::uint64_t composed = prepared.Stats().spritesStretched;
    const std::uint64_t labels = prepared.Texts().Renders();
    EXPECT_EQ(labels, 1u);

    prepared.Render(list);
    EXPECT_EQ(prepared.Stats().pictureSkips, 0u) << "the interface art was decoded ahead";
    EXPECT_EQ(prepared.Stats().spritesStretched, composed) << "nothing composed in the frame";
    EXPECT_EQ(prepared.Texts().Renders(), labels) << "no label rendered in the frame";
    renderer->Render(list);
    renderer->Render(list);  // the unprepared one bakes its tint on the second frame
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Rgb a = ToRgb(prepared.ReadPixel(x, y)), b = ToRgb(renderer->ReadPixel(x, y));
            ASSERT_TRUE(Near(a, b, 2))
                << "at " << x << ", " << y << ": " << ::testing::PrintToString(a) << " against "
                << ::testing::PrintToString(b);
        }
    }
}

}  // namespace
}  // namespace Engine::Sdl
