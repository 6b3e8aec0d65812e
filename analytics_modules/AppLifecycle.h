#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Node.h"

namespace Quorvel::Modules {

// What the analytics modules hear of the app's life, on the main thread. The app forwards its
// event relay's pause and quit notifications here (the modules sit below the shell and cannot
// reach the relay themselves), and calls FrameEnded each frame; the modules' own scene objects live
// here too, outside every scene, so a scene reload leaves them alone.
class AppLifecycle {
public:
    // true: the app went to the background; false: it came back.
    static Engine::Event<bool>& PauseChanged();
    // The app is about to quit.
    static Engine::Event<>& Quitting();
    // Called by the frame loop once a frame, late in it: the clients' workers that were handed
    // events this frame are woken now (sending an event wakes no thread).
    static void FrameEnded();

    // A new node named `name` that lives until the process ends, across scene reloads.
    static Engine::UI::Node& CreatePersistentNode(std::string_view name);
    // The first persistent node named `name`, or null.
    static Engine::UI::Node* FindPersistentNode(std::string_view name);
    // Drops every persistent node (tests only: a fresh process has none).
    static void ClearPersistentNodesForTests();
};

}  // namespace Quorvel::Modules
