#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/ui/Bounds.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI {
namespace {

constexpr float Eps = 1e-3f;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, Eps);
    EXPECT_NEAR(actual.y, expected.y, Eps);
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, Eps);
    EXPECT_NEAR(actual.y, expected.y, Eps);
    EXPECT_NEAR(actual.z, expected.z, Eps);
}

// A parent 400 x 200 with its pivot at the bottom-left, at the origin.
struct Parent {
    Node root{"root"};
    Parent() {
        root.Transform().SetPivot({0, 0});
        root.Transform().SetSizeDelta({400, 200});
    }
};

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 size;           // expected computed size
    Vector2 pivotInParent;  // expected LocalPosition
};

TEST(RectTransformTest, SizeAndPivotPositionFollowAnchors) {
    const LayoutCase cases[] = {
        {"centred point anchors",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {50, 30},
         {50, 30},
         {210, 80}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {380, 160},
         {200, 100}},
        {"top-left anchor, top-left pivot",
         {0, 1},
         {0, 1},
         {0, 1},
         {30, -40},
         {60, 20},
         {60, 20},
         {30, 160}},
        {"horizontal stretch, pivot right",
         {0, 0.5f},
         {1, 0.5f},
         {1, 0},
         {5, 0},
         {0, 10},
         {400, 10},
         {405, 100}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Parent p;
        RectTransform& t = p.root.AddChild("child").Transform();
        t.SetAnchors(c.anchorMin, c.anchorMax);
        t.SetPivot(c.pivot);
        t.SetAnchoredPosition(c.anchoredPosition);
        t.SetSizeDelta(c.sizeDelta);
        ExpectNear(t.Size(), c.size);
        ExpectNear(t.LocalPosition().XY(), c.pivotInParent);
        const Rect r = t.GetRect();
        ExpectNear(r.Min(), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y});
        ExpectNear(r.Size(), c.size);
    }
}

TEST(RectTransformTest, WorldCornersStartBottomLeftAndGoClockwise) {
    Parent p;
    p.root.Transform().SetAnchoredPosition({100, 50});
    p.root.Transform().SetLocalScale({2, 2, 1});
    RectTransform& t = Testing::AddBox(p.root, "box", {10, 20, 30, 40}).Transform();
    std::array<Vector3, 4> c;
    t.GetWorldCorners(c);
    ExpectNear(c[0], {120, 90, 0});   // bottom-left: 100 + 2*10, 50 + 2*20
    ExpectNear(c[1], {120, 170, 0});  // top-left
    ExpectNear(c[2], {180, 170, 0});  // top-right
    ExpectNear(c[3], {180, 90, 0});   // bottom-right
    const Rect world = t.WorldRect();
    EXPECT_EQ(world, (Rect{120, 90, 60, 80}));
}

TEST(RectTransformTest, WorldToLocalInvertsTheChain) {
    Parent p;
    p.root.Transform().SetLocalScale({1.5f, 0.5f, 1});
    p.root.Transform().SetAnchoredPosition({-7, 13});
    Node& mid = p.root.AddChild();
    mid.Transform().SetLocalScale({2, 4, 1});
    mid.Transform().SetAnchoredPosition({3, 9});
    RectTransform& leaf = mid.AddChild().Transform();
    leaf.SetAnchoredPosition({-11, 5});
    leaf.SetLocalScale({0.25f, 3, 1});
    const Vector3 local{12.5f, -4, 0};
    const Vector3 world = leaf.TransformPoint(local);
    ExpectNear(leaf.InverseTransformPoint(world), local);
    ExpectNear(leaf.WorldToLocalMatrix().MultiplyPoint3x4(world), local);
    Vector2 fromScreen;
    ASSERT_TRUE(
        RectTransform::ScreenPointToLocalPointInRectangle(leaf, world.XY(), nullptr, fromScreen));
    ExpectNear(fromScreen, local.XY());

    leaf.SetLocalScale({0, 1, 1});  // collapsed: no conversion, and no NaNs
    EXPECT_FALSE(
        RectTransform::ScreenPointToLocalPointInRectangle(leaf, {1, 1}, nullptr, fromScreen));
}

TEST(RectTransformTest, SetPositionMovesThePivotInWorldSpace) {
    Parent p;
    p.root.Transform().SetLocalScale({2, 2, 1});
    RectTransform& t = p.root.AddChild().Transform();
    t.SetPosition({300, 100, 10});
    ExpectNear(t.Position(), {300, 100, 10});
    ExpectNear(t.AnchoredPosition(), {150 - 200, 50 - 100});
    t.SetLocalPosition({1, 2, 3});
    ExpectNear(t.LocalPosition(), {1, 2, 3});
    t.SetSize({64, 32});
    ExpectNear(t.Size(), {64, 32});
}

// A marker laid out inside a picture's content: anchored at the content's top-left with its
// pivot at its own top-left, at (x, -y). Its top-left is x right of and y below the content's
// top-left, and its centre in the anchor's frame is (x + w/2, -y - h/2).
TEST(RectTransformTest, MarkerPlacementFromTopLeft) {
    Node content("content");
    content.Transform().SetSizeDelta({940, 519.7f});
    RectTransform& marker = content.AddChild("marker").Transform();
    marker.SetAnchors({0, 1}, {0, 1});
    marker.SetPivot({0, 1});
    marker.SetSizeDelta({80, 50});
    marker.SetAnchoredPosition({120, -200});
    const Vector2 centre = marker.AnchoredPosition() + marker.GetRect().Center();
    ExpectNear(centre, {120 + 40, -200 - 25});
    std::array<Vector3, 4> c;
    marker.GetWorldCorners(c);
    const Rect contentRect = content.Transform().GetRect();
    ExpectNear(c[1].XY(), {contentRect.x + 120, contentRect.y + contentRect.height - 200});
}

// The picture board's layout: two pictures anchored at the board's centre, each sized by the
// width bound unless two of them would not fit in the height.
struct BoardLayout {
    float w, h;
};

BoardLayout LayOutBoard(Node& board, RectTransform& top, RectTransform& bottom) {
    const float margin = 30, gap = 30, ratio = 1928.0f / 1066.0f;
    board.Transform().SetPivot({0.5f, 0.5f});
    const Vector2 size = board.Transform().Size();
    float w = size.x - margin - margin;
    float h = w / ratio;
    if (gap + margin + margin + 2 * h > size.y) {
        h = (size.y - margin - margin - gap) * 0.5f;
        w = ratio * h;
    }
    top.SetSizeDelta({w, h});
    top.SetPivot({0.5f, 0});
    top.SetAnchoredPosition({0, gap * 0.5f});
    bottom.SetSizeDelta({w, h});
    bottom.SetPivot({0.5f, 1});
    bottom.SetAnchoredPosition({0, -gap * 0.5f});
    return {w, h};
}

TEST(RectTransformTest, BoardLayoutMatchesTheWorkedExamples) {
    struct Case {
        Vector2 board;
        float width, height;
    } const cases[] = {
        {{1000, 1500}, 940, 940 * 1066.0f / 1928.0f},  // the width bound wins
        {{1000, 1000}, 455 * 1928.0f / 1066.0f, 455},  // the height bound wins
    };
    for (const Case& c : cases) {
        Node board("board");
        board.Transform().SetSizeDelta(c.board);
        RectTransform& top = board.AddChild("top").Transform();
        RectTransform& bottom = board.AddChild("bottom").Transform();
        const BoardLayout layout = LayOutBoard(board, top, bottom);
        EXPECT_NEAR(layout.w, c.width, Eps);
        EXPECT_NEAR(layout.h, c.height, Eps);
        // Symmetric about the board's centre line with a 30-unit gap.
        const Rect topWorld = top.WorldRect();
        const Rect bottomWorld = bottom.WorldRect();
        EXPECT_NEAR(topWorld.y, 15, Eps);
        EXPECT_NEAR(bottomWorld.y + bottomWorld.height, -15, Eps);
        EXPECT_NEAR(topWorld.width, c.width, Eps);
        EXPECT_NEAR(topWorld.Center().x, 0, Eps);
    }
}

// The zoomable picture's clamp, written against the transform API the way the board uses it:
// the content's world corners mapped into the view's local space.
Bounds ContentBoundsInView(const RectTransform& content, const RectTransform& view) {
    std::array<Vector3, 4> corners;
    content.GetWorldCorners(corners);
    const Matrix4x4 toView = view.WorldToLocalMatrix();
    constexpr float big = std::numeric_limits<float>::max();
    Vector3 min{big, big, big}, max{-big, -big, -big};
    for (const Vector3& c : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(c);
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    return Bounds::MinMax(min, max);
}

void Clamp(RectTransform& content, const RectTransform& view) {
    const Rect v = view.GetRect();
    const Bounds viewBox{Vector3{v.Center()}, Vector3{v.Size()}};
    const Bounds c = ContentBoundsInView(content, view);
    const Vector3 vmin = viewBox.Min(), vmax = viewBox.Max(), cmin = c.Min(), cmax = c.Max();
    float dx = 0, dy = 0;
    if (vmax.x > cmax.x) {
        dx = std::min(vmin.x - cmin.x, vmax.x - cmax.x);
    } else if (vmin.x < cmin.x) {
        dx = std::max(vmin.x - cmin.x, vmax.x - cmax.x);
    }
    if (vmin.y < cmin.y) {
        dy = std::max(vmin.y - cmin.y, vmax.y - cmax.y);
    } else if (vmax.y > cmax.y) {
        dy = std::min(vmin.y - cmin.y, vmax.y - cmax.y);
    }
    content.SetAnchoredPosition(content.AnchoredPosition() + Vector2{dx, dy});
}

struct Picture {
    Node view{"view"};
    RectTransform& content;
    Picture() : content(view.AddChild("content").Transform()) {
        view.Transform().SetSizeDelta({940, 520});
        view.Transform().SetPivot({0.5f, 0});             // like the top picture
        view.Transform().SetLocalScale({1.5f, 1.5f, 1});  // the canvas scale above it
        content.SetSizeDelta({940, 520});
    }
    void SetZoom(float zoom) {
        content.SetLocalScale({zoom, zoom, zoom});
        Clamp(content, view.Transform());
    }
};

TEST(RectTransformTest, ClampKeepsTheZoomedContentCoveringTheView) {
    Picture p;
    // At zoom 1 with the content the size of the view, any move is undone.
    p.content.SetAnchoredPosition({37, -12});
    Clamp(p.content, p.view.Transform());
    ExpectNear(p.content.AnchoredPosition(), {0, 0});

    // Zoomed in by 2 the content may move by up to half its extra size on each axis.
    p.SetZoom(2);
    p.content.SetAnchoredPosition({300, -100});
    Clamp(p.content, p.view.Transform());
    ExpectNear(p.content.AnchoredPosition(), {300, -100});
    p.content.SetAnchoredPosition({900, -400});
    Clamp(p.content, p.view.Transform());
    ExpectNear(p.content.AnchoredPosition(), {470, -260});

    // Zooming back to 1 pulls the content back inside the view.
    p.SetZoom(1);
    ExpectNear(p.content.AnchoredPosition(), {0, 0});
}

TEST(RectTransformTest, ClampAlignsASmallerContentToTheLeftAndTopEdges) {
    Picture p;
    p.content.SetLocalScale({0.5f, 0.5f, 0.5f});
    p.content.SetAnchoredPosition({0, 0});
    Clamp(p.content, p.view.Transform());
    const Bounds c = ContentBoundsInView(p.content, p.view.Transform());
    const Rect v = p.view.Transform().GetRect();
    EXPECT_NEAR(c.Min().x, v.x, Eps);
    EXPECT_NEAR(c.Max().y, v.y + v.height, Eps);
}

}  // namespace
}  // namespace Engine::UI
