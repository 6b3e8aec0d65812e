/*
 * Runs a tree of UI nodes each frame and turns it into draw commands. Once attached, the loop's
 * Components phase advances the canvas time and runs the components, and its Render phase removes
 * the nodes whose time has come. Destroy requests only queue a node, so pointers gathered for a
 * frame's walk stay usable until removal. BuildDrawList walks the tree from the root, passing
 * alpha, clip, rect and matrix down by argument. A walk counter makes EndFrame and Clear refuse to
 * run while that walk is under way.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {

// Frame time is summed from float deltas; this keeps "1 s at 60 fps" from slipping a frame.
constexpr double DueTolerance = 1e-6;

}  // namespace

Canvas::Canvas() : _root(std::make_unique<Node>("Canvas")) {
    _root->_canvas = this;
    _events = std::make_unique<EventSystem>(*_root);
    RectTransform& t = _root->Transform();
    // With anchors, pivot and position all at zero, the root's bottom-left corner is the world
    // origin and its size is exactly the size delta.
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition({0, 0});
    ApplyScreen();
}

Canvas::~Canvas() {
    // The loop's callbacks capture this, so they have to be removed before the canvas goes.
    Detach();
}

void Canvas::SetScreenSize(int width, int height) {
    if (width == _screenWidth && height == _screenHeight) return;
    _screenWidth = width;
    _screenHeight = height;
    ApplyScreen();
}

void Canvas::SetDpi(float dpi) {
    _dpi = dpi;
    _events->SetScreenDpi(dpi);
}

void Canvas::SetSafeArea(Rect safeArea) {
    _safeArea = safeArea;
    _safeAreaSet = true;
}

Vector2 Canvas::Size() const {
    return _root->Transform().Size();
}

void Canvas::ApplyScreen() {
    // At least 1, so that an empty viewport gives no zero scale, by which the size below is
    // divided.
    const float w = static_cast<float>(std::max(_screenWidth, 1));
    const float h = static_cast<float>(std::max(_screenHeight, 1));
    // The tighter axis decides. For 1440 x 3200 the ratios are 1.333 and 1.667, so the factor is
    // 1.333 and the root becomes 1080 x 2400 units.
    _scaleFactor = std::min(w / ReferenceResolution.x, h / ReferenceResolution.y);
    RectTransform& t = _root->Transform();
    t.SetSizeDelta({w / _scaleFactor, h / _scaleFactor});
    t.SetLocalScale({_scaleFactor, _scaleFactor, 1});
    if (!_safeAreaSet) {
        _safeArea = {0, 0, static_cast<float>(_screenWidth), static_cast<float>(_screenHeight)};
    }
}

void Canvas::Attach(FrameLoop& loop) {
    // Attaching again must not leave a second pair of callbacks that would run every component
    // twice per frame.
    Detach();
    _loop = &loop;
    _componentsToken = loop.Components.Add([this](float dt) { RunComponents(dt); });
    _renderToken = loop.Render.Add([this](float) { EndFrame(); });
}

void Canvas::Detach() {
    if (!_loop) return;
    _loop->Components.Remove(_componentsToken);
    _loop->Render.Remove(_renderToken);
    _loop = nullptr;
}

void Canvas::CollectComponents(Node& node) {
    // An inactive node hides its whole subtree, so the walk stops here.
    if (!node.ActiveSelf()) return;
    for (const auto& c : node._components) _frameComponents.push_back(c.get());
    for (const auto& child : node._children) CollectComponents(*child);
}

void Canvas::RunComponents(float deltaTime) {
    _time += deltaTime;
    // A snapshot, so that components may add, move or destroy nodes while they run; nodes
    // are only deleted in EndFrame, so every pointer stays valid for this walk.
    _frameComponents.clear();
    CollectComponents(*_root);
    // Starting is a pass of its own, so every component started this frame has had Start() before
    // the first Update(). Components added during the walk are not in the snapshot and wait for
    // the next frame.
    for (Component* c : _frameComponents) {
        if (c->_started || !c->IsActiveAndEnabled()) continue;
        // Set before the calls below, so a nested run would not start the component twice.
        c->_started = true;
        c->RefreshEnabledState();
        c->Start();
    }
    for (Component* c : _frameComponents) {
        // Asked again because a Start() or an earlier Update() may have disabled the component or
        // its node.
        if (c->_started && c->IsActiveAndEnabled()) c->Update(deltaTime);
    }
}

void Canvas::ScheduleDestroy(Node& node, float delaySeconds) {
    if (&node == _root.get()) {
        Log::Error("The canvas root cannot be destroyed; use Canvas::Clear() to empty it.");
        return;
    }
    // A negative delay counts as zero, which makes the node due at the next EndFrame().
    const double due = _time + std::max(0.0f, delaySeconds);
    for (PendingDestroy& p : _pendingDestroy) {
        if (p.node == &node) {
            // A second request can only bring removal forward: due at 5 s and asked again for 3 s
            // gives 3 s, while asking for 8 s changes nothing.
            p.due = std::min(p.due, due);
            return;
        }
    }
    node._destroyPending = true;
    _pendingDestroy.push_back({&node, due});
}

void Canvas::EndFrame() {
    if (_walking > 0) {
        Log::Error("Canvas::EndFrame ran inside a tree walk; nodes are removed next frame.");
        return;
    }
    // OnDestroy handlers may destroy more nodes; each pass takes what is due now.
    for (std::size_t i = 0; i < _pendingDestroy.size();) {
        if (_pendingDestroy[i].due > _time + DueTolerance) {
            ++i;
            continue;
        }
        Node* node = _pendingDestroy[i].node;
        // The entry leaves the list before Remove(), which edits the same list and whose handlers
        // may append to it.
        _pendingDestroy.erase(_pendingDestroy.begin() + static_cast<std::ptrdiff_t>(i));
        Remove(*node);
        // Entries may have shifted or been added, so the scan starts over.
        i = 0;
    }
}

void Canvas::Remove(Node& node) {
    // Handlers run first, while the node is still attached to its parent.
    node.NotifyRemoved();
    // Nodes of the subtree that were due later go with it.
    std::erase_if(_pendingDestroy,
                  [&](const PendingDestroy& p) { return p.node->IsDescendantOf(node); });
    _events->ForgetSubtree(node);
    // Ownership ends up in this local, so the subtree is deleted on return, after the queue and
    // the event system have let go of it.
    std::unique_ptr<Node> owned = node.DetachFromParent();
}

void Canvas::Clear() {
    if (_walking > 0) {
        Log::Error("Canvas::Clear ran inside a tree walk; nothing was removed.");
        return;
    }
    _events->CancelAll();
    while (_root->ChildCount() > 0) Remove(_root->Child(_root->ChildCount() - 1));
    _pendingDestroy.clear();
    _backgroundColor = Color::Black();
}

void Canvas::BuildDrawList(DrawList& list) {
    list.Clear();
    list.clearColor = _backgroundColor;
    ++_walking;
    EmitNode(*_root, list, 1.0f, false, Rect{}, Rect{}, Matrix4x4::Identity());
    --_walking;
}

void Canvas::BuildPrepareList(DrawList& list) {
    _everything = true;
    BuildDrawList(list);
    _everything = false;
}

void Canvas::EmitNode(const Node& node, DrawList& list, float alpha, bool clipped, Rect clip,
                      const Rect& parentRect, const Matrix4x4& parentToWorld) {
    if (!node.ActiveSelf() && !_everything) return;
    const RectTransform& t = node.Transform();
    // The walk carries each parent's rect and world matrix down, so no node climbs the tree.
    const Rect local = t.GetRect(parentRect);
    const Matrix4x4 toWorld = parentToWorld * t.LocalToParentMatrix(parentRect);
    const Vector3 a = toWorld.MultiplyPoint3x4({local.x, local.y, 0});
    const Vector3 b = toWorld.MultiplyPoint3x4({local.x + local.width, local.y + local.height, 0});
    // Taking the minimum and maximum keeps width and height positive when a negative scale swaps
    // the corners.
    const Rect world = Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                    {std::max(a.x, b.x), std::max(a.y, b.y)});
    auto worldRect = [&]() -> const Rect& { return world; };

    for (const auto& c : node._components) {
        if (!c->Enabled() || _everything) continue;
        // Done before any graphic is emitted, so a group also fades graphics on its own node,
        // whatever the component order. Nested groups multiply: 0.5 inside 0.5 gives 0.25. The
        // parameter is a copy, so siblings are unaffected.
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) alpha *= group->Alpha();
    }
    if (alpha <= 0.0f) return;  // nothing below can show

    for (const auto& c : node._components) {
        if (!c->Enabled() && !_everything) continue;
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic) continue;
        Color color = graphic->GetColor();
        color.a *= alpha;
        if (color.a <= 0.0f && !_everything) continue;
        const Rect& r = worldRect();
        if (clipped && !_everything) {
            const Rect visible = Rect::Intersect(r, clip);
            if (visible.width <= 0 || visible.height <= 0) continue;  // wholly masked out
        }
        DrawCommand& cmd = list.commands.emplace_back();
        cmd.rect = r;
        cmd.color = color;
        cmd.clipped = clipped;
        cmd.clip = clip;
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            cmd.kind =
                image->GetPicture() ? DrawCommand::Kind::Picture : DrawCommand::Kind::SolidRect;
            cmd.picture = image->GetPicture().get();
            std::copy(image->Border(), image->Border() + 4, cmd.border);
            cmd.borderScale = std::abs(toWorld.m[0][0]) * image->BorderScale();
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            if (text->GetText().empty()) {
                // The command was already appended above, so an empty label has to take it back.
                list.commands.pop_back();
                continue;
            }
            cmd.kind = DrawCommand::Kind::Text;
            cmd.text.text = &text->GetText();
            // Rendered at the canvas's size; a node's own scale (a bouncing label) only
            // stretches the cached texture, so it never re-renders the text.
            const float pixelSize = text->FontSize() * _scaleFactor;
            cmd.text.fontSize = pixelSize;
            // Dividing out the canvas factor leaves only the nodes' own scaling: a label scaled by
            // 1.2 on a 1.5 canvas has 1.8 in the matrix and gets 1.2.
            cmd.text.drawScale = std::abs(toWorld.m[1][1]) / _scaleFactor;
            cmd.text.alignment = text->Alignment();
            // The low 20 bits hold the size in eighths of a pixel, so 40 units at factor 1.5 are
            // 60 pixels, stored as 480. Sizes that round to the same eighth share a key.
            cmd.text.cacheKey = (text->CacheKey() << 20) ^
                                static_cast<std::uint64_t>(std::lround(pixelSize * 8.0f));
            cmd.text.tickingLabel = text->Ticking() ? text->LabelId() : 0;
        }
    }

    for (const auto& c : node._components) {
        if (c->Enabled() && dynamic_cast<const RectMask*>(c.get())) {
            // Applied after this node's own graphics, so a mask cuts only its children. Inside
            // another mask the overlap of both counts.
            clip = clipped ? Rect::Intersect(clip, worldRect()) : worldRect();
            clipped = true;
            break;
        }
    }
    for (const auto& child : node._children) {
        EmitNode(*child, list, alpha, clipped, clip, local, toWorld);
    }
}

}  // namespace Engine::UI
