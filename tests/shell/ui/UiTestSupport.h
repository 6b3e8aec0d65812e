#pragma once

// A canvas on a manual frame clock with a tween runner, for the window manager and control
// tests.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TweenRunner.h"
#include "tests/service_host/analytics/RecordingAnalytics.h"

namespace Core::UI::Testing {

using Quorvel::Foundation::Analytics::Testing::RecordingAnalytics;
using Quorvel::Foundation::Analytics::Testing::SentEvent;

// Frames on a manual clock; the canvas runs components and removes destroyed nodes, the
// tween runner moves tweens.
struct UiWorld {
    Engine::TestFrameContext frames;
    Engine::UI::TweenRunner tweens;
    Engine::UI::ScopedTweenRunner tweenScope{tweens};
    Engine::UI::Canvas canvas;

    UiWorld() {
        tweens.Attach(frames.loop);
        canvas.Attach(frames.loop);
    }
    ~UiWorld() {
        canvas.Clear();
        canvas.Detach();
        tweens.Detach();
    }

    void Frames(int count) { frames.driver.Advance(count); }
    void Seconds(double seconds) { frames.driver.AdvanceSeconds(seconds); }
};

}  // namespace Core::UI::Testing
