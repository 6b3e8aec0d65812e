#pragma once

#include <vector>

namespace Core::UI {
class WindowBase;
}

namespace Core::Interfaces {

// What a window sees of its manager: the open list, and the call that ends its closing.
class IWindowsContainer {
public:
    virtual ~IWindowsContainer() = default;

    virtual const std::vector<UI::WindowBase*>& OpenedWindows() const = 0;
    // Called by a window as it finishes closing: leaves the open list; a window that does not
    // keep its instance leaves the cache and is destroyed a second later.
    virtual void OnCloseWindow(UI::WindowBase& window) = 0;
};

}  // namespace Core::Interfaces
