#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Core::UI {
class WindowBase;
class EmptyIntent;
template <class TIntent>
class WindowWithIntent;
}  // namespace Core::UI

namespace Core::Interfaces {

// The window manager as the rest of the game sees it.
//
// A caller opens a window by its type and hands it a fresh intent (its inputs, and for a
// window with a choice the `Result` it fills), may wait for the returned window's CloseTask()
// and then reads the outcome from the intent it kept:
//
//     auto intent = std::make_shared<NoLiveIntent>(game);
//     auto& window = windows.Open<NoLiveWindow>(intent);
//     co_await window.CloseTask();
//     if (intent->Result == WindowResult::Reward) ...
//
// The window keeps a share of the intent until its next opening, so an opener that does not
// wait may let its own copy go.
class IWindowsController {
public:
    virtual ~IWindowsController() = default;

    // The open windows in the order they were opened (the live list, not a copy).
    virtual const std::vector<UI::WindowBase*>& OpenedWindows() const = 0;

    // Opens the window of type TWindow (a WindowWithIntent<TIntent>) with `intent`, creating
    // it from its registered template when no instance is alive. An open window gets the new
    // intent and is drawn on top; no hook runs again. Every call reports "open_screen".
    // Throws std::logic_error "Window X is not registered!" for a type never registered.
    template <class TWindow, class TIntent>
    TWindow& Open(std::shared_ptr<TIntent> intent) {
        static_assert(std::is_base_of_v<UI::EmptyIntent, TIntent>,
                      "an intent derives from EmptyIntent");
        static_assert(std::is_base_of_v<UI::WindowWithIntent<TIntent>, TWindow>,
                      "TWindow must be a WindowWithIntent<TIntent>");
        const OpenRequest request{typeid(TWindow), &ApplyIntent<TWindow, TIntent>, &intent, true};
        return static_cast<TWindow&>(OpenOfType(request));
    }

    // Opens a window without an intent and without an analytics event.
    template <class TWindow>
    TWindow& Open() {
        static_assert(std::is_base_of_v<UI::WindowBase, TWindow>, "TWindow must be a window");
        const OpenRequest request{typeid(TWindow), nullptr, nullptr, false};
        return static_cast<TWindow&>(OpenOfType(request));
    }

    // Registers the template at `position` of the list the manager was built with.
    virtual void RegisterWindow(int position) = 0;

protected:
    // What the typed Open calls hand to the manager.
    struct OpenRequest {
        std::type_index type;
        void (*applyIntent)(UI::WindowBase& window, const void* intent);  // null: no intent
        const void* intent;                                               // a shared_ptr<TIntent>
        bool report;                                                      // send "open_screen"
    };

    virtual UI::WindowBase& OpenOfType(const OpenRequest& request) = 0;

private:
    template <class TWindow, class TIntent>
    static void ApplyIntent(UI::WindowBase& window, const void* intent) {
        static_cast<TWindow&>(window).SetIntent(
            *static_cast<const std::shared_ptr<TIntent>*>(intent));
    }
};

}  // namespace Core::Interfaces
