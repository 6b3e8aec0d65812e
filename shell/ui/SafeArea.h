#pragma once

#include "engine/ui/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScreenOrientation.h"

namespace Engine::UI {
class RectTransform;
}

namespace Core::UI {

// Keeps its node's rectangle inside the device's safe area (clear of notches, rounded corners
// and system bars) by setting the node's anchors within its parent, which must cover the whole
// screen. Checks once per frame (and when it shows again) and changes the anchors only when the
// safe area, the screen size or the orientation changed. The safe area is the Canvas's: the
// whole window on a desktop, or what the launch options' insets leave of it.
class SafeArea : public Engine::UI::Component {
public:
    // `conformX` / `conformY`: follow the safe area horizontally / vertically; `logging`: log
    // every change applied.
    explicit SafeArea(Engine::UI::Node& node, bool conformX = true, bool conformY = true,
                      bool logging = false);

    void Refresh();
    // The device's safe area in screen pixels, from the bottom-left; empty off a canvas.
    Engine::UI::Rect GetSafeArea() const;
    void ApplySafeArea(Engine::UI::Rect r);

protected:
    void OnEnable() override { Refresh(); }
    void Update(float) override { Refresh(); }

private:
    struct ScreenSize {
        int width = 0;
        int height = 0;
        friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
    };
    ScreenSize CurrentScreenSize() const;

    Engine::UI::RectTransform* _panel;
    Engine::UI::Rect _lastSafeArea{0, 0, 0, 0};
    ScreenSize _lastScreenSize;
    Engine::UI::ScreenOrientation _lastOrientation = Engine::UI::ScreenOrientation::AutoRotation;
    bool _conformX;
    bool _conformY;
    bool _logging;
};

}  // namespace Core::UI
