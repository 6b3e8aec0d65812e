/*
 * Builds small node trees on a Canvas and checks the draw lists made from them: positions in
 * screen pixels, order, alpha, clipping, text cache keys, clear colour and border scale. Commands
 * are read by index, which follows the order of the tree, parents before their children. Each
 * build replaces the commands of the list, so a test that compares two builds copies out what it
 * needs before the second one.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

using Testing::AddBox;

TEST(CanvasTest, ScalesTheReferenceCanvasToTheScreen) {
    Canvas canvas;
    EXPECT_EQ(canvas.Size(), (Vector2{1080, 1920}));
    canvas.SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    // Until a safe area is set, it is the whole screen.
    EXPECT_EQ(canvas.SafeArea(), (Rect{0, 0, 540, 960}));
    // The box's corner is at (980, 1820) in canvas units; times 0.5 that is (490, 910) in pixels.
    Node& box = AddBox(canvas.Root(), "box", {1080 - 100, 1920 - 100, 100, 100});
    EXPECT_EQ(box.Transform().WorldRect(), (Rect{490, 910, 50, 50}));  // top-right corner

    canvas.SetScreenSize(600, 960);  // wider than the phone: more width, same height
    // The width alone would give 600 / 1080 = 0.56 and the height gives 960 / 1920 = 0.5. The
    // smaller one is used, and the canvas widens to 600 / 0.5 = 1200 units to fill the screen.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas.Size().x, 1200);
    canvas.SetSafeArea({0, 40, 600, 880});
    canvas.SetScreenSize(300, 480);
    EXPECT_EQ(canvas.SafeArea(), (Rect{0, 40, 600, 880}));  // an explicit safe area stays
}

TEST(CanvasTest, DrawListFollowsTreeOrderWithAlphaAndNestedMasks) {
    Canvas canvas;
    Node& panel = AddBox(canvas.Root(), "panel", {100, 100, 400, 400});
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.AddComponent<RectMask>();
    panel.AddComponent<Image>().SetColor({1, 0, 0, 0.8f});
    // Its world rect is 300 to 700 on both axes, while the panel's mask ends at 500.
    Node& inner = AddBox(panel, "inner", {200, 200, 400, 400});  // sticks out top-right
    inner.AddComponent<RectMask>();
    inner.AddComponent<Image>();
    // Child positions are relative to the parent, so this starts at 300 - 50 = 250, left of and
    // below both `inner` and its mask.
    Node& deep = AddBox(inner, "deep", {-50, -50, 500, 100});
    deep.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    deep.AddComponent<Image>();
    Node& hidden = AddBox(canvas.Root(), "hidden", {0, 0, 10, 10});
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    Node& outside = AddBox(inner, "outside", {-300, 0, 50, 50});  // wholly masked out
    outside.AddComponent<Image>();

    DrawList list;
    canvas.BuildDrawList(list);
    // Panel, inner and deep. The inactive node gives no command, and neither does `outside`: it
    // spans x 0 to 50, while the clip there starts at 300.
    ASSERT_EQ(list.commands.size(), 3u);
    const DrawCommand& p = list.commands[0];
    EXPECT_EQ(p.kind, DrawCommand::Kind::SolidRect);
    EXPECT_EQ(p.rect, (Rect{100, 100, 400, 400}));
    // The image's own 0.8 times the group's 0.5.
    EXPECT_FLOAT_EQ(p.color.a, 0.4f);
    EXPECT_FALSE(p.clipped);  // a mask clips what is below it, not its own picture

    const DrawCommand& i = list.commands[1];
    // The rect is left whole, and the part that may show is given apart in `clip`.
    EXPECT_EQ(i.rect, (Rect{300, 300, 400, 400}));
    EXPECT_TRUE(i.clipped);
    EXPECT_EQ(i.clip, (Rect{100, 100, 400, 400}));
    EXPECT_FLOAT_EQ(i.color.a, 0.5f);

    const DrawCommand& d = list.commands[2];
    // The overlap of the panel's 100 to 500 and inner's 300 to 700 is 300 to 500, hence 200 wide
    // and high.
    EXPECT_EQ(d.clip, (Rect{300, 300, 200, 200}));  // both masks
    // Nested groups multiply: 0.5 * 0.5, with an opaque image.
    EXPECT_FLOAT_EQ(d.color.a, 0.25f);
}

// What a screen may draw later, for a renderer to prepare: hidden nodes, transparent groups
// and masked-out parts are in, laid out where they will show and in their own colours.
TEST(CanvasTest, PrepareListHoldsTheHiddenPartsWhereTheyWillShow) {
    Canvas canvas;
    canvas.SetScreenSize(540, 960);
    Node& panel = AddBox(canvas.Root(), "panel", {100, 100, 400, 400});
    panel.AddComponent<CanvasGroup>().SetAlpha(0);  // faded out
    panel.AddComponent<RectMask>();
    Node& badge = AddBox(panel, "badge", {20, 20, 100, 50});
    badge.AddComponent<Image>().SetColor({1, 0, 0, 0.8f});
    Node& hidden = AddBox(panel, "hidden", {-300, 0, 60, 40});  // inactive and masked out
    hidden.AddComponent<Text>("Hint (3)");
    hidden.SetActive(false);

    DrawList list;
    canvas.BuildDrawList(list);
    EXPECT_TRUE(list.commands.empty());
    canvas.BuildPrepareList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    // (100 + 20) * 0.5 = 60 for the corner, and 100 by 50 halves to 50 by 25.
    EXPECT_EQ(list.commands[0].rect, (Rect{60, 60, 50, 25}));  // at the canvas's scale
    // The panel's zero alpha is not multiplied in, or the colour would be lost to the renderer.
    EXPECT_FLOAT_EQ(list.commands[0].color.a, 0.8f);
    EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(*list.commands[1].text.text, "Hint (3)");
    canvas.BuildDrawList(list);  // and the next frame's list is the visible one again
    EXPECT_TRUE(list.commands.empty());
}

TEST(CanvasTest, TextKeepsItsCacheKeyUntilItChanges) {
    Canvas canvas;
    Node& node = AddBox(canvas.Root(), "label", {0, 0, 300, 80});
    Text& text = node.AddComponent<Text>("00:30");
    DrawList list;
    canvas.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    const std::uint64_t first = list.commands[0].text.cacheKey;
    EXPECT_EQ(*list.commands[0].text.text, "00:30");

    // The changes pile up on one Text and each key is compared with the one before it, so the
    // order matters: the node scale of 1.2 and the font size of 60 are still in force at the
    // checks after the loop.
    struct Change {
        const char* name;
        void (*apply)(Text&, Node&);
        bool rerenders;
    } const changes[] = {
        {"same text", [](Text& t, Node&) { t.SetText("00:30"); }, false},
        {"colour",
         [](Text& t, Node&) {
             t.SetColor({1, 0, 0, 1});
         },
         false},
        {"node scale",
         [](Text&, Node& n) {
             n.Transform().SetLocalScale({1.2f, 1.2f, 1});
         },
         false},
        {"new text", [](Text& t, Node&) { t.SetText("00:29"); }, true},
        {"font size", [](Text& t, Node&) { t.SetFontSize(60); }, true},
        {"alignment", [](Text& t, Node&) { t.SetAlignment(TextAlignment::Left); }, true},
    };
    std::uint64_t previous = first;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(text, node);
        canvas.BuildDrawList(list);
        const std::uint64_t key = list.commands[0].text.cacheKey;
        // One check for both directions: a needless new key fails just as a stale one does.
        EXPECT_EQ(key != previous, c.rerenders);
        previous = key;
    }
    EXPECT_FLOAT_EQ(list.commands[0].text.drawScale, 1.2f);
    canvas.SetScreenSize(540, 960);  // a resize renders at the new pixel size
    canvas.BuildDrawList(list);
    EXPECT_NE(list.commands[0].text.cacheKey, previous);
    // The font size of 60 times the canvas scale of 0.5.
    EXPECT_FLOAT_EQ(list.commands[0].text.fontSize, 30);
}

TEST(CanvasTest, TheBackgroundColourClearsTheFrameUntilTheSceneIsCleared) {
    Canvas canvas;
    DrawList list;
    // Starts as white, so that black afterwards proves the build wrote the colour.
    list.clearColor = {1, 1, 1, 1};
    canvas.BuildDrawList(list);
    EXPECT_EQ(list.clearColor, Color::Black());

    const Color cream{1.0f, 0.96f, 0.88f, 1.0f};
    canvas.SetBackgroundColor(cream);
    canvas.BuildDrawList(list);
    EXPECT_EQ(list.clearColor, cream);
    EXPECT_TRUE(list.commands.empty()) << "the background is the clear, not a drawn rect";

    canvas.Clear();  // the next scene starts from black
    canvas.BuildDrawList(list);
    EXPECT_EQ(list.clearColor, Color::Black());
}

TEST(CanvasTest, AnImagesBorderScaleShrinksItsSlicedCornersOnScreen) {
    Canvas canvas;
    canvas.SetScreenSize(540, 960);  // half the reference size
    // Both images share the picture and the border of 80, which leaves the border scale as the
    // only setting that differs.
    auto picture = std::make_shared<Engine::Picture>("UI/frame@2x", "frame@2x.png", 256, 256);
    Image& plain = AddBox(canvas.Root(), "plain", {0, 0, 200, 200}).AddComponent<Image>();
    plain.SetPicture(picture);
    plain.SetBorder(80, 80, 80, 80);
    Image& thin = AddBox(canvas.Root(), "thin", {300, 0, 200, 200}).AddComponent<Image>();
    thin.SetPicture(picture);
    thin.SetBorder(80, 80, 80, 80);
    thin.SetBorderScale(0.25f);

    DrawList list;
    canvas.BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FLOAT_EQ(list.commands[0].borderScale, 0.5f);    // the canvas scale alone
    // 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(list.commands[1].borderScale, 0.125f);  // times the image's own
    EXPECT_FLOAT_EQ(list.commands[1].border[0], 80.0f);     // borders stay in source pixels
}

TEST(CanvasTest, SteadyFramesReuseTheDrawListStorage) {
    Canvas canvas;
    for (int i = 0; i < 20; ++i)
        AddBox(canvas.Root(), "tile", {0, 0, 10, 10}).AddComponent<Image>();
    DrawList list;
    canvas.BuildDrawList(list);
    // The first build may grow the storage. The same address after five more shows that none of
    // them moved it.
    const auto* storage = list.commands.data();
    for (int frame = 0; frame < 5; ++frame) canvas.BuildDrawList(list);
    EXPECT_EQ(list.commands.data(), storage);
    // Still 20 and not 120: every build starts the list afresh instead of adding to it.
    EXPECT_EQ(list.commands.size(), 20u);
}

}  // namespace
}  // namespace Engine::UI
