#pragma once

// A window template: what the window manager copies each time it needs a new instance.
//
// Writing one. A template is a builder function that creates the window's node tree under the
// parent it is given and returns the window component on the tree's root node:
//
//     SettingsWindow& BuildSettingsWindow(Engine::UI::Node& parent, const WindowArt& art) {
//         Engine::UI::Node& root = parent.AddChild("SettingsWindow");
//         StretchToParent(root);                       // a window covers its root
//         Engine::UI::Node& content = root.AddChild("content");
//         ...                                          // panels, buttons, labels under content
//         auto& window = root.AddComponent<SettingsWindow>();
//         window.SetContent(&content);                 // shown while open (hidden until then)
//         window.SetNeedCache(true);                   // keep the instance after closing
//         window.SetCameraCanvas(false);               // under the window root
//         return window;
//     }
//
//     WindowTemplate::Of<SettingsWindow>(
//         [&art](Engine::UI::Node& parent) -> SettingsWindow& {
//             return BuildSettingsWindow(parent, art);
//         });
//
// Rules that keep templates usable by the manager and by scripts:
// - the builder only builds: no opening, no subscriptions to the game (the window's hooks do
//   that), and everything it captures must outlive the manager;
// - name the nodes that scripts tap after the window's fields without the underscore
//   (`closeButton`, `playGameButton`), and the root after the window type;
// - a window with open and close animations puts an Animator and a WindowAnimationController
//   on its root (WindowAnimationController::UsePopAnimation gives the standard pop-in/out).

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Engine::UI {
class Node;
}

namespace Core::UI {

class WindowBase;

class WindowTemplate {
public:
    using Builder = std::function<WindowBase&(Engine::UI::Node& parent)>;

    // A template for windows of type TWindow built by `build`.
    template <class TWindow, class Build>
    static WindowTemplate Of(Build build) {
        static_assert(std::is_base_of_v<WindowBase, TWindow>, "TWindow must be a window");
        return WindowTemplate(typeid(TWindow),
                              [build = std::move(build)](Engine::UI::Node& parent) -> WindowBase& {
                                  TWindow& window = build(parent);
                                  return window;
                              });
    }

    // The concrete window type the template makes.
    std::type_index Type() const { return _type; }
    // Builds a new instance under `parent`.
    WindowBase& Instantiate(Engine::UI::Node& parent) const { return _build(parent); }

private:
    WindowTemplate(std::type_index type, Builder build) : _type(type), _build(std::move(build)) {}

    std::type_index _type;
    Builder _build;
};

}  // namespace Core::UI
