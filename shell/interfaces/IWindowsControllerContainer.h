#pragma once

namespace Core::Interfaces {

class IWindowsController;

// Something that is told its window manager when the manager creates it.
class IWindowsControllerContainer {
public:
    virtual ~IWindowsControllerContainer() = default;
    virtual void SetWindowsController(IWindowsController& windowsController) = 0;
};

}  // namespace Core::Interfaces
