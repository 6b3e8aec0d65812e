#pragma once

namespace Core::Interfaces {

// The window manager as the rest of the game sees it. The game session only keeps a
// reference to it; the window manager adds the opening operations (Open<TWindow, TIntent>,
// OpenedWindows, RegisterWindow) as the screens arrive.
class IWindowsController {
public:
    virtual ~IWindowsController() = default;
};

}  // namespace Core::Interfaces
