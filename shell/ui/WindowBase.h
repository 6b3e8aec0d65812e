#pragma once

#include <optional>

#include "engine/core/Task.h"
#include "engine/ui/Component.h"

namespace Engine::UI {
class Node;
}

namespace Core::Interfaces {
class IWindowsContainer;
class IWindowsController;
}  // namespace Core::Interfaces

namespace Core::UI {

// A screen or pop-up of the window manager: a component on the root node of its template.
//
// Opening runs OnOpening, shows the content, makes a new close task, then waits for
// AnimateOpening() and runs OnOpened. Closing runs OnClosing, waits for AnimateClosing(), then
// hides the content, tells the manager, completes the close task (whoever waits for it runs on
// at once, before this window's OnClosed) and runs OnClosed. Everything up to the first pending
// wait runs inside the Open()/Close() call. An error in a hook goes to the error log and ends
// that sequence; a closing that fails still hides the window and completes its close task, so
// nobody waits on it for ever. A newer animation that replaces a pending one (a Close() during
// the open or close animation) ends the older sequence quietly.
//
// Subscriptions: WhileOpen() ends as the window finishes closing (just before OnClosed), and
// when it is destroyed; the component's ForLife() for what the window follows while it exists.
class WindowBase : public Engine::UI::Component {
public:
    explicit WindowBase(Engine::UI::Node& node);
    ~WindowBase() override;

    // Editor values, set by the window's template.
    // The content object: shown while the window is open, hidden while it is closed.
    void SetContent(Engine::UI::Node* content);
    Engine::UI::Node* Content() const { return _content; }
    // Keep the instance after closing and reuse it (default); otherwise it is destroyed a
    // second after it closed and the next opening makes a new copy.
    void SetNeedCache(bool isNeedCache) { _isNeedCache = isNeedCache; }
    bool IsNeedCache() const { return _isNeedCache; }
    // Create the instance under the manager's UI root instead of its window root.
    void SetCameraCanvas(bool isCameraCanvas) { _isCameraCanvas = isCameraCanvas; }
    bool IsCameraCanvas() const { return _isCameraCanvas; }

    // From the start of an opening to the end of the closing that follows it.
    bool IsOpened() const { return _isOpened; }
    // Completes (with false) when the latest opening has closed; before the first opening an
    // already completed task.
    Engine::Task<bool> CloseTask() const;

    // The manager that created this instance; null for a window made outside one.
    Interfaces::IWindowsController* WindowsController() const;
    // Set by the manager that creates the instance; null when the manager goes first.
    void SetManager(Interfaces::IWindowsContainer* manager) { _manager = manager; }

    // Subscriptions that end when this opening closes.
    Engine::Subscriptions& WhileOpen() { return _whileOpen; }

    // Starts the opening; nothing when already open. Only the manager calls it.
    void Open();
    // Starts the closing; nothing when not open. Callers that need the end wait for CloseTask().
    void Close();
    // Draws the window above its siblings.
    void Push();

    // The back key reached this window as the topmost open one. Returns whether it acted; a
    // pop-up closes as its close button would. The base class does nothing.
    virtual bool OnBackKey() { return false; }

protected:
    virtual void OnOpening() {}
    virtual Engine::Task<> AnimateOpening() { return Engine::Task<>::CompletedTask(); }
    virtual void OnOpened() {}
    virtual void OnClosing() {}
    virtual Engine::Task<> AnimateClosing() { return Engine::Task<>::CompletedTask(); }
    virtual void OnClosed() {}

    void EndSubscriptions() override;

private:
    Engine::Task<> OpenSequence();
    Engine::Task<> CloseSequence();
    void InternalOpening();
    void InternalClosing();

    Engine::UI::Node* _content = nullptr;
    bool _isNeedCache = true;
    bool _isCameraCanvas = false;
    bool _isOpened = false;
    std::optional<Engine::TaskCompletionSource<bool>> _openTaskSource;
    bool _closeResult = false;
    Interfaces::IWindowsContainer* _manager = nullptr;
    Engine::Subscriptions _whileOpen;
};

}  // namespace Core::UI
