#pragma once

#include <vector>

namespace Core::UI {
class WindowBase;
}

namespace Core::Interfaces {

class IWindowsController;

// What a window sees of the manager that created it: the manager as everyone sees it, and the
// calls a window makes about itself.
class IWindowsContainer {
public:
    virtual ~IWindowsContainer() = default;

    virtual IWindowsController& Controller() = 0;
    virtual const std::vector<UI::WindowBase*>& OpenedWindows() const = 0;
    // Called by a window as it finishes closing: leaves the open list; a window that does not
    // keep its instance leaves the cache and is destroyed a second later.
    virtual void OnCloseWindow(UI::WindowBase& window) = 0;
    // Called by a window as its content shows, once its OnOpening has run and before its
    // opening animation starts: it stands in its rest pose.
    virtual void OnWindowShowing(UI::WindowBase& window) = 0;
    // Called by a window that is being destroyed: the manager drops every reference to it.
    virtual void OnWindowDestroyed(UI::WindowBase& window) = 0;
};

}  // namespace Core::Interfaces
