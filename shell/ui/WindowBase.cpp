#include "shell/ui/WindowBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/ui/Node.h"
#include "shell/interfaces/IWindowsContainer.h"
#include "shell/interfaces/IWindowsController.h"

namespace Core::UI {

namespace {

void LogHookError(const Engine::UI::Node& node, const char* step) {
    try {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error("Window '{}' failed while {}: {}", node.Name(), step, e.what());
    } catch (...) {
        Engine::Log::Error("Window '{}' failed while {} (unknown error)", node.Name(), step);
    }
}

}  // namespace

WindowBase::WindowBase(Engine::UI::Node& node) : Component(node) {}

WindowBase::~WindowBase() {
    // Whichever of a window and its manager goes first, the other forgets it.
    if (_manager) _manager->OnWindowDestroyed(*this);
    // A window removed while open (a scene torn down) lets its waiters go instead of keeping
    // them suspended for ever.
    if (_openTaskSource && !_openTaskSource->IsCompleted()) {
        Engine::TaskCompletionSource<bool> source = *_openTaskSource;
        source.TrySetCanceled();
    }
}

void WindowBase::SetContent(Engine::UI::Node* content) {
    _content = content;
    if (_content && !_isOpened) _content->SetActive(false);
}

Engine::Task<bool> WindowBase::CloseTask() const {
    if (_openTaskSource) return _openTaskSource->GetTask();
    return Engine::Task<bool>::FromResult(_closeResult);
}

Interfaces::IWindowsController* WindowBase::WindowsController() const {
    return _manager ? &_manager->Controller() : nullptr;
}

void WindowBase::EndSubscriptions() {
    _whileOpen.Clear();
    Component::EndSubscriptions();
}

void WindowBase::Open() {
    Engine::Forget(OpenSequence(), "a window's opening");
}

void WindowBase::Close() {
    Engine::Forget(CloseSequence(), "a window's closing");
}

void WindowBase::Push() {
    GetNode().SetAsLastSibling();
}

Engine::Task<> WindowBase::OpenSequence() {
    if (_isOpened) co_return;
    try {
        OnOpening();
        InternalOpening();
        if (_manager) _manager->OnWindowShowing(*this);
        co_await AnimateOpening();
    } catch (const Engine::TaskCanceledException&) {
        co_return;  // a Close() took over the animation; the window is closing now
    } catch (...) {
        LogHookError(GetNode(), "opening");
        co_return;
    }
    try {
        OnOpened();
    } catch (...) {
        LogHookError(GetNode(), "opening");
    }
}

Engine::Task<> WindowBase::CloseSequence() {
    if (!_isOpened) co_return;
    bool failed = false;
    try {
        OnClosing();
        co_await AnimateClosing();
    } catch (const Engine::TaskCanceledException&) {
        co_return;  // a newer Close() replaced this animation and finishes the closing
    } catch (...) {
        LogHookError(GetNode(), "closing");
        failed = true;
    }
    if (!_isOpened) co_return;
    InternalClosing();
    if (failed) co_return;
    try {
        OnClosed();
    } catch (...) {
        LogHookError(GetNode(), "closing");
    }
}

void WindowBase::InternalOpening() {
    if (_content) _content->SetActive(true);
    _openTaskSource.emplace();
    _isOpened = true;
}

void WindowBase::InternalClosing() {
    if (_content) _content->SetActive(false);
    _isOpened = false;
    _whileOpen.Clear();
    if (_manager) _manager->OnCloseWindow(*this);
    // A copy: the code resumed here may open this window again, which makes a new source.
    if (_openTaskSource) {
        Engine::TaskCompletionSource<bool> source = *_openTaskSource;
        source.TrySetResult(_closeResult);
    }
}

}  // namespace Core::UI
