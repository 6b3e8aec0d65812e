#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ui/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class Canvas;

// A node of the UI tree (the game's scene object): a name, an active flag, children in sibling
// order (drawn in that order, later siblings on top), a RectTransform and components.
//
// Parents own their children; a canvas owns the root. Destroy() is always deferred: the node
// keeps working until the end of the frame in which it is due, then it and its subtree are
// removed and their components get OnDisable/OnDestroy. Tweens linked to a removed node die
// with it, and the event system forgets it.
class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Identity
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Activity. ActiveInHierarchy: this node and every ancestor are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Shows or hides the node; components below it get OnEnable/OnDisable at once.
    void SetActive(bool active);

    // Tree
    Node* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Node& Child(std::size_t index) const { return *_children[index]; }
    // Creates a child at the end of the sibling list and returns it.
    Node& AddChild(std::string name = "Node");
    // Moves this node under `parent` (last sibling), keeping its local values (anchors,
    // anchored position, size, scale). Refused with a log line for a node's own descendant.
    void SetParent(Node& parent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves the node to the end of its siblings, so that it is drawn above them.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsDescendantOf(const Node& ancestor) const;  // true for the node itself too
    // The first child with that name, or a path of names separated by '/'; null when none.
    Node* Find(std::string_view path) const;
    // The canvas this tree belongs to, or null for a free-standing tree.
    Canvas* GetCanvas() const;

    // Transform
    RectTransform& Transform() { return _transform; }
    const RectTransform& Transform() const { return _transform; }

    // Components. AddComponent constructs T(node, args...).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // The first component of type T (or derived from it) on this node; null when none.
    template <class T>
    T* GetComponent() const;
    // The first T on this node or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const;
    // Every T on this node and its descendants, in tree order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const;
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

    // Destruction
    // Removes this node and its subtree at the end of the frame in which `delaySeconds` are
    // up (0: this frame). A second call can bring the time forward but never pushes it back.
    void Destroy(float delaySeconds = 0);
    bool DestroyPending() const { return _destroyPending; }

    // A token that expires when the node is deleted; tweens and callbacks hold it weakly.
    std::weak_ptr<const void> LifeToken() const { return _life; }

private:
    friend class Canvas;

    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshEnabledStates();  // after an activity change of this subtree
    std::unique_ptr<Node> DetachFromParent();
    void NotifyRemoved();  // OnDisable + OnDestroy for the subtree, deepest last

    std::string _name;
    bool _activeSelf = true;
    bool _destroyPending = false;
    Node* _parent = nullptr;
    Canvas* _canvas = nullptr;  // set on the root by its canvas
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _transform;
    std::shared_ptr<const void> _life;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : _children) child->GetComponentsInChildren(out);
}

}  // namespace Engine::UI
