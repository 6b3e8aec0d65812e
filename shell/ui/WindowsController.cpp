/*
 * Opens windows by type: takes the live instance or builds one from the registered template, hands
 * it its intent, opens it and reports the opening. The methods share two collections of raw
 * pointers, the opened list in opening order and the map of live instances by type. Neither owns a
 * window, since the node tree does, so a pointer has to leave both before its node is gone. The
 * close and destroy callbacks do that removal.
 */
#include "shell/ui/WindowsController.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Node.h"
#include "service_host/AppHost.h"
#include "service_host/analytics/IAnalytics.h"
#include "shell/ui/WindowBase.h"

namespace Core::UI {

namespace {

// Cuts through the last "::" and then through the last dot: "Core::UI::GameWindow" gives
// "GameWindow", and a name with neither comes back whole. The result points into the caller's
// characters, so they must outlive it.
std::string_view SimpleName(std::string_view fullName) {
    const auto colons = fullName.rfind("::");
    if (colons != std::string_view::npos) fullName.remove_prefix(colons + 2);
    const auto dot = fullName.rfind('.');
    if (dot != std::string_view::npos) fullName.remove_prefix(dot + 1);
    return fullName;
}

}  // namespace

WindowsController::WindowsController(Engine::UI::Node& uiWindowRoot, Engine::UI::Node& uiRoot,
                                     std::vector<WindowTemplate> registeredWindows,
                                     Quorvel::Foundation::Analytics::IAnalytics* analytics)
    : _uiWindowRoot(uiWindowRoot),
      _uiRoot(uiRoot),
      _windowBases(std::move(registeredWindows)),
      _analytics(analytics) {
    // Reads the member, because the parameter has been moved from. A list of two templates or
    // fewer registers nothing here.
    for (std::size_t i = 2; i < _windowBases.size(); ++i) RegisterWindow(_windowBases[i]);
}

WindowsController::~WindowsController() {
    // Windows that outlive their manager (a scene that drops the manager before its nodes)
    // must not call back into it.
    for (auto& [type, window] : _cachedWindows) {
        window->SetManager(nullptr);
    }
}

void WindowsController::OnWindowDestroyed(WindowBase& window) {
    const auto opened = std::find(_openedWindows.begin(), _openedWindows.end(), &window);
    if (opened != _openedWindows.end()) _openedWindows.erase(opened);
    for (auto cached = _cachedWindows.begin(); cached != _cachedWindows.end(); ++cached) {
        if (cached->second == &window) {
            _cachedWindows.erase(cached);
            return;
        }
    }
}

void WindowsController::RegisterWindow(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= _windowBases.size()) {
        Engine::Log::Error(
            "Window template position {} is outside the template list (0 to {}); nothing "
            "registered",
            position, static_cast<int>(_windowBases.size()) - 1);
        return;
    }
    RegisterWindow(_windowBases[static_cast<std::size_t>(position)]);
}

std::vector<std::type_index> WindowsController::TemplateTypes() const {
    std::vector<std::type_index> types;
    types.reserve(_windowBases.size());
    for (const WindowTemplate& window : _windowBases) types.push_back(window.Type());
    return types;
}

void WindowsController::RegisterWindow(const WindowTemplate& window) {
    _registeredWindows.try_emplace(window.Type(), window);
}

// The intent goes in before the opening, so the window's opening code can already read it. Without
// applyIntent the instance is opened with whatever intent it holds. A requested report is sent
// even when the window was already open and was only pushed.
WindowBase& WindowsController::OpenOfType(const OpenRequest& request) {
    WindowBase& window = GetWindow(request.type);
    if (request.applyIntent) request.applyIntent(window, request.intent);
    OpenWindow(window);
    if (request.report) BroadcastAnalytic(FullTypeName(request.type));
    return window;
}

void WindowsController::BuildAhead(std::type_index type) {
    if (_cachedWindows.contains(type)) return;
    // Tested here because GetWindow throws for an unregistered type, while building ahead only
    // logs it.
    if (!_registeredWindows.contains(type)) {
        Engine::Log::Error("Window {} is not registered; it cannot be built ahead",
                           SimpleName(FullTypeName(type)));
        return;
    }
    WindowBase& window = GetWindow(type);
    if (!window.IsNeedCache()) {
        _cachedWindows.erase(type);
        window.GetNode().Destroy(0.0f);
    }
}

WindowBase& WindowsController::GetWindow(std::type_index type) {
    const auto registered = _registeredWindows.find(type);
    if (registered == _registeredWindows.end()) {
        throw std::logic_error("Window " + std::string(SimpleName(FullTypeName(type))) +
                               " is not registered!");
    }
    if (const auto cached = _cachedWindows.find(type); cached != _cachedWindows.end()) {
        return *cached->second;
    }
    // Built under the window root; a camera-canvas window then moves under the UI root, in
    // the same call, before anything of it has run.
    WindowBase& window = registered->second.Instantiate(_uiWindowRoot);
    if (window.IsCameraCanvas()) window.GetNode().SetParent(_uiRoot);
    window.SetManager(this);
    // Recorded even for a window that does not keep its instance: OnCloseWindow looks it up here
    // to destroy it, and a second request while it is alive gets the same instance.
    _cachedWindows[type] = &window;
    return window;
}

void WindowsController::OpenWindow(WindowBase& window) {
    if (std::find(_openedWindows.begin(), _openedWindows.end(), &window) != _openedWindows.end()) {
        window.Push();
        return;
    }
    // Entered before its opening runs, so a window that closes within its own opening (the
    // splash over an already loaded config) leaves no stale entry behind.
    _openedWindows.push_back(&window);
    window.Open();
    if (!window.IsOpened()) {
        // Searched afresh, since the opening may have opened or closed windows and so changed the
        // list.
        const auto stale = std::find(_openedWindows.begin(), _openedWindows.end(), &window);
        if (stale != _openedWindows.end()) _openedWindows.erase(stale);
        return;
    }
}

void WindowsController::OnCloseWindow(WindowBase& window) {
    const auto opened = std::find(_openedWindows.begin(), _openedWindows.end(), &window);
    if (opened != _openedWindows.end()) _openedWindows.erase(opened);
    if (window.IsNeedCache()) return;
    for (auto cached = _cachedWindows.begin(); cached != _cachedWindows.end(); ++cached) {
        if (cached->second == &window) {
            _cachedWindows.erase(cached);
            // The entry is erased first, so a request during the second before the node goes
            // builds a new instance instead of reusing the dying one.
            window.GetNode().Destroy(1.0f);
            return;
        }
    }
}

// Goes from the newest entry down, passing over windows that are not opened. The first opened one
// decides alone: its false is returned without asking those beneath. Returning at once also means
// the iterator is not used after OnBackKey, which may change the list.
bool WindowsController::HandleBackKey() {
    for (auto it = _openedWindows.rbegin(); it != _openedWindows.rend(); ++it) {
        if ((*it)->IsOpened()) return (*it)->OnBackKey();
    }
    return false;
}

void WindowsController::BroadcastAnalytic(const std::string& type) {
    // The host's analytics are looked up at each report, so they need to exist by the first
    // reported opening, not at construction.
    Quorvel::Foundation::Analytics::IAnalytics& analytics =
        _analytics ? *_analytics : *Quorvel::Foundation::AppHost::Analytics();
    analytics.CreateEvent("open_screen")->AddParameter("screen_id", ScreenId(type)).Send();
}

std::string WindowsController::FullTypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the raw type name is returned.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string WindowsController::ScreenId(std::string_view fullTypeName) {
    std::string name(SimpleName(fullTypeName));
    // In "GameWindow" the last capital W is at index 4 and six characters go from there, leaving
    // "Game". A name without a capital W stays whole.
    const auto w = name.rfind('W');
    if (w != std::string::npos) name.erase(w, 6);
    return name;
}

}  // namespace Core::UI
