#pragma once

namespace Core::Scenes {

struct SceneContext;

// What the app runs: one scene at a time. Build creates the scene's nodes and objects,
// Update runs once a frame (in the update phase, after the relay's OnUpdate), Teardown undoes
// Build: it unsubscribes from everything it subscribed to and releases what it holds. The app
// clears the canvas after Teardown, and a reload builds a fresh scene object.
class IScene {
public:
    virtual ~IScene() = default;
    virtual void Build(SceneContext& context) = 0;
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void Teardown() = 0;
};

}  // namespace Core::Scenes
