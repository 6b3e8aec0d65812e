#pragma once

#include "engine/core/Event.h"

namespace Engine::UI {

class Node;
class RectTransform;

// Something attached to a node: a graphic, an input group, a button, a game script.
//
// Lifecycle, all on the main thread:
// - the constructor runs inside Node::AddComponent (the node is already set);
// - Start() runs once, at the first Components phase in which the component is enabled and
//   active, before its first Update();
// - OnEnable() runs when the component becomes enabled and active in the hierarchy: at once
//   when that happens through SetActive, SetEnabled or reparenting (also before its Start),
//   or just before Start() for a component that was added active; OnDisable() runs when it
//   stops being so;
// - Update(dt) runs every frame in the Components phase while enabled and active;
// - OnDestroy() runs when the node is really removed (at the end of the frame in which it
//   was destroyed), after OnDisable().
// A component added while its node is inactive gets OnEnable() when the node is shown, and its
// Start() at the next Components phase.
//
// A component listens to events through its two subscription sets, never by hand: WhileEnabled()
// ends right after each OnDisable(), ForLife() when the component goes (before any component of
// its node is destroyed), so no handler of it runs once it is gone, whatever the order.
class Component {
public:
    explicit Component(Node& node) : _node(node) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return _node; }
    RectTransform& Transform() const;

    bool Enabled() const { return _enabled; }
    // Disabling a component stops its Update and, for graphics, its drawing and hits.
    void SetEnabled(bool enabled);
    // Enabled, and its node is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Started() const { return _started; }

    Subscriptions& WhileEnabled() { return _whileEnabled; }
    Subscriptions& ForLife() { return _forLife; }

protected:
    // Ends both sets; a subclass with sets of its own ends them too.
    virtual void EndSubscriptions();

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Canvas;

    // Calls OnEnable/OnDisable when the effective state changed since the last call.
    void RefreshEnabledState();
    // OnDisable, then the end of the "while enabled" subscriptions.
    void NotifyDisabled();

    Node& _node;
    bool _enabled = true;
    bool _started = false;
    bool _enabledNotified = false;  // OnEnable has run more recently than OnDisable
    Subscriptions _whileEnabled;
    Subscriptions _forLife;
};

}  // namespace Engine::UI
