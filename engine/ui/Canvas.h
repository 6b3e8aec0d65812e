#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Node.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScreenOrientation.h"

namespace Engine {
class FrameLoop;
}

namespace Engine::UI {

// The root of a UI tree and its link to the screen.
//
// Screens are laid out on the 1080 x 1920 reference canvas: the root node is sized in
// reference units and scaled by ScaleFactor() to the viewport, so world space is viewport
// pixels with the origin at the bottom-left. The backend reports the viewport size, density,
// safe area and orientation; the canvas owns the event system, runs the components once per
// frame, removes destroyed nodes at the end of the frame and builds the draw list.
class Canvas {
public:
    static constexpr Vector2 ReferenceResolution{1080, 1920};

    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Node& Root() { return *_root; }
    EventSystem& Events() { return *_events; }

    // Screen, as set by the backend. Until told otherwise: 1080 x 1920 at 160 dpi, portrait,
    // the safe area the whole screen.
    // The viewport in pixels. ScaleFactor() becomes min(width / 1080, height / 1920), so the
    // whole reference canvas fits; a viewport of another aspect makes the root wider or
    // taller than 1080 x 1920 units. The safe area follows unless one was set explicitly.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetDpi(float dpi);
    float Dpi() const { return _dpi; }
    // The part of the viewport not covered by notches or rounded corners, in pixels from the
    // bottom-left.
    void SetSafeArea(Rect safeArea);
    Rect SafeArea() const { return _safeArea; }
    void SetOrientation(ScreenOrientation orientation) { _orientation = orientation; }
    ScreenOrientation Orientation() const { return _orientation; }
    // Viewport pixels per reference unit.
    float ScaleFactor() const { return _scaleFactor; }
    // The root's size in reference units.
    Vector2 Size() const;

    // Frame
    // Runs the components in `loop`'s Components phase and EndFrame() in its Render phase
    // (subscribe the renderer first, so a node destroyed this frame is still drawn once).
    void Attach(FrameLoop& loop);
    void Detach();
    // Start()/Update() of every active component, in tree order.
    void RunComponents(float deltaTime);
    // Removes the nodes whose destroy time has come.
    void EndFrame();
    // Seconds of frame time the canvas has run (what destroy delays count against).
    double Time() const { return _time; }
    // Removes every node under the root at once (scene teardown). Not during a frame's walk.
    void Clear();

    // The colour behind everything (what the frame is cleared to). Black until set, and
    // again after Clear(), so each scene starts from black.
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    Color BackgroundColor() const { return _backgroundColor; }

    // Drawing. Fills `list` with this frame's commands: the tree in order, inactive nodes
    // and disabled graphics skipped, canvas-group alpha multiplied in, nested masks as clip
    // rects. Reuses the list's storage, so a steady frame allocates nothing.
    void BuildDrawList(DrawList& list);
    // Everything the tree may draw, for a renderer to prepare ahead of a screen's first show:
    // every graphic, on inactive nodes and under transparent groups too, at its laid-out rect
    // with its own colour, masks not applied.
    void BuildPrepareList(DrawList& list);

    std::size_t PendingDestroyCount() const { return _pendingDestroy.size(); }

private:
    friend class Node;
    struct PendingDestroy {
        Node* node;
        double due;
    };

    void ScheduleDestroy(Node& node, float delaySeconds);
    void Remove(Node& node);
    void ApplyScreen();
    void CollectComponents(Node& node);
    void EmitNode(const Node& node, DrawList& list, float alpha, bool clipped, Rect clip,
                  const Rect& parentRect, const Matrix4x4& parentToWorld);
    bool _everything = false;  // BuildPrepareList's walk

    std::unique_ptr<Node> _root;
    std::unique_ptr<EventSystem> _events;
    int _screenWidth = 1080;
    int _screenHeight = 1920;
    float _dpi = 160;
    float _scaleFactor = 1;
    Color _backgroundColor = Color::Black();
    Rect _safeArea{0, 0, 1080, 1920};
    bool _safeAreaSet = false;
    ScreenOrientation _orientation = ScreenOrientation::Portrait;
    double _time = 0;
    std::vector<PendingDestroy> _pendingDestroy;
    std::vector<Component*> _frameComponents;  // reused every frame
    FrameLoop* _loop = nullptr;
    Event<float>::Token _componentsToken = 0;
    Event<float>::Token _renderToken = 0;
    int _walking = 0;  // > 0 while a walk that must not see the tree change is running
};

}  // namespace Engine::UI
