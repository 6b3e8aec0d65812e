#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "shell/interfaces/IWindowsContainer.h"
#include "shell/interfaces/IWindowsController.h"
#include "shell/ui/WindowTemplate.h"

namespace Engine::UI {
class Node;
}

namespace Quorvel::Foundation::Analytics {
class IAnalytics;
}

namespace Core::UI {

// The window manager: creates at most one instance per window type from its registered
// template, keeps the open windows in the order they were opened, keeps closed instances for
// reuse (or destroys them a second after closing when their template says so), and reports
// every opening as "open_screen" with its "screen_id" ("Game" for GameWindow).
//
// Construction registers the templates at positions 2 to the end; positions 0 and 1 are the
// two main-screen variants, of which start-up registers one with RegisterWindow(position).
class WindowsController final : public Interfaces::IWindowsController,
                                public Interfaces::IWindowsContainer {
public:
    // `uiWindowRoot` holds ordinary windows, `uiRoot` the camera-canvas ones; both must outlive
    // the manager. Analytics go to AppHost::Analytics() unless `analytics` is given.
    WindowsController(Engine::UI::Node& uiWindowRoot, Engine::UI::Node& uiRoot,
                      std::vector<WindowTemplate> registeredWindows,
                      Quorvel::Foundation::Analytics::IAnalytics* analytics = nullptr);
    ~WindowsController() override;
    WindowsController(const WindowsController&) = delete;
    WindowsController& operator=(const WindowsController&) = delete;

    // Raised as a window starts opening, once its OnOpening has run and its content shows, before
    // its opening animation moves it (not when an open window is only pushed): the composition
    // readies what the new screen draws, at the sizes it comes to rest at.
    Engine::Event<WindowBase&> WindowOpening;

    const std::vector<WindowBase*>& OpenedWindows() const override { return _openedWindows; }
    void OnWindowShowing(WindowBase& window) override { WindowOpening.Raise(window); }
    // Builds the instance of a registered window type ahead of its first opening, closed (its
    // content hidden), so that its art can be readied while another screen shows; its opening
    // then uses it. Nothing for a type with an instance alive, or one that does not keep its
    // instance (it would go again at once); an unregistered type is an error in the log.
    void BuildAhead(std::type_index type);
    template <class TWindow>
    void BuildAhead() {
        BuildAhead(typeid(TWindow));
    }
    void RegisterWindow(int position) override;
    // Registers one template under its window type; a type already registered keeps its first.
    void RegisterWindow(const WindowTemplate& window);
    Interfaces::IWindowsController& Controller() override { return *this; }
    void OnCloseWindow(WindowBase& window) override;
    // Drops every reference to a window that is being removed (its node was destroyed).
    void OnWindowDestroyed(WindowBase& window) override;

    // The back key (Escape, Android back): offered to the topmost open window. False when no
    // window took it, so the caller decides (the app quits from its main screen).
    bool HandleBackKey();

    // The window type of every place of the template list, in order.
    std::vector<std::type_index> TemplateTypes() const;

    // "GameScripts::UI::Windows::GameWindow" for that type.
    static std::string FullTypeName(std::type_index type);
    // The id reported for a window type's full name: the simple name without its "Window"
    // ending ("GameScripts::UI::GameWindow" gives "Game", "NoLiveWindow" gives "NoLive").
    static std::string ScreenId(std::string_view fullTypeName);

protected:
    WindowBase& OpenOfType(const OpenRequest& request) override;

private:
    WindowBase& GetWindow(std::type_index type);
    void OpenWindow(WindowBase& window);
    void BroadcastAnalytic(const std::string& type);

    Engine::UI::Node& _uiWindowRoot;
    Engine::UI::Node& _uiRoot;
    std::unordered_map<std::type_index, WindowTemplate> _registeredWindows;
    std::vector<WindowBase*> _openedWindows;
    std::unordered_map<std::type_index, WindowBase*> _cachedWindows;
    std::vector<WindowTemplate> _windowBases;
    Quorvel::Foundation::Analytics::IAnalytics* _analytics;
};

}  // namespace Core::UI
