/*
 * Keeps a tree where each parent owns its children by unique_ptr and each child points back
 * through a raw _parent, so moving, reordering or removing a node means handing on that one owning
 * pointer. Activity, ancestry and the canvas are found by walking up _parent on each call, with
 * nothing cached. Enable changes and removal notices recurse downwards. Outside a canvas, Destroy
 * notifies the subtree while it is still linked, and only then detaches and deletes it.
 */
#include "engine/ui/Node.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

Node::Node(std::string name)
    : _name(std::move(name)), _transform(*this), _life(std::make_shared<int>(0)) {}

// After this body the members go in reverse order of declaration: the life token first, then the
// transform, the components and last the children.
Node::~Node() {
    // Before any component of this node goes, none of them listens any more.
    for (const auto& c : _components) c->EndSubscriptions();
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_activeSelf) return false;
    }
    return true;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshEnabledStates();
}

void Node::RefreshEnabledStates() {
    // Indexes, not iterators: OnEnable/OnDisable may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshEnabledState();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshEnabledStates();
}

Node& Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    child->_parent = this;
    Node& ref = *child;
    _children.push_back(std::move(child));
    return ref;
}

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    // Moved out before the erase, since erasing a slot that still owns the node would delete it.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

void Node::SetParent(Node& parent) {
    // Also true for the node itself. Without this test the subtree would end up owning itself, cut
    // off from the root.
    if (parent.IsDescendantOf(*this)) {
        Log::Error("Node '{}' cannot move under '{}', its own descendant; it stays where it is.",
                   _name, parent._name);
        return;
    }
    // A root sits in no child list, so there is no owning pointer here to move.
    if (!_parent) {
        Log::Error("Node '{}' is a root; create it with AddChild to place it in a tree.", _name);
        return;
    }
    std::unique_ptr<Node> self = DetachFromParent();
    self->_parent = &parent;
    parent._children.push_back(std::move(self));
    RefreshEnabledStates();
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const int last = static_cast<int>(siblings.size()) - 1;
    index = std::clamp(index, 0, last);
    const int current = SiblingIndex();
    if (index == current) return;
    // The index is the final position, counted after the removal: moving A to 2 in A B C D leaves
    // B C D, then inserts to give B C A D.
    std::unique_ptr<Node> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()) - 1);
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->_parent) {
        if (n == &ancestor) return true;
    }
    return false;
}

// Follows the first child of each name without backtracking: with two children named A, the path
// A/B gives null if only the second has a B.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path skips the loop and gives null, not this node.
    return current == this ? nullptr : const_cast<Node*>(current);
}

Canvas* Node::GetCanvas() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return n->_canvas;
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    _components.push_back(std::move(component));
}

void Node::Destroy(float delaySeconds) {
    Canvas* canvas = GetCanvas();
    if (canvas) {
        canvas->ScheduleDestroy(*this, delaySeconds);
        return;
    }
    if (!_parent) {
        Log::Error("Node '{}' is the root of a free-standing tree; its owner deletes it.", _name);
        return;
    }
    // Outside a canvas there is no frame to wait for: the subtree goes at once.
    NotifyRemoved();
    // The local pointer is the last owner, so this node is deleted on return and no member may be
    // used after this line.
    std::unique_ptr<Node> self = DetachFromParent();
}

// A node's disable calls come before its children are told, and its OnDestroy calls come after the
// whole subtree below has had its own.
void Node::NotifyRemoved() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._enabledNotified) c.NotifyDisabled();
    }
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->NotifyRemoved();
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->OnDestroy();
    // The subtree is deleted next, a component at a time: none of it listens any more.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->EndSubscriptions();
}

}  // namespace Engine::UI
