#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {

// What a subscription sees of its event: a way to take its handler out while the event lives.
class EventLink {
public:
    virtual ~EventLink() = default;
    virtual void Remove(std::uint64_t token) = 0;
};

}  // namespace Detail

// One handler added to an event by Event::Subscribe: the handler stays until the subscription
// is destroyed, reset or moved over. Whichever of the event and the subscription goes first is
// safe: a subscription that outlives its event does nothing when it goes.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::EventLink> event, std::uint64_t token)
        : _event(std::move(event)), _token(token) {}
    ~Subscription() { Reset(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _event(std::move(other._event)), _token(std::exchange(other._token, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _event = std::move(other._event);
            _token = std::exchange(other._token, 0);
        }
        return *this;
    }

    // Takes the handler out now; it does not run again, not even later in a raise in progress.
    void Reset() {
        if (auto event = _event.lock()) event->Remove(_token);
        _event.reset();
        _token = 0;
    }
    // Holds a handler of an event that is still alive.
    bool Active() const { return !_event.expired(); }

private:
    std::weak_ptr<Detail::EventLink> _event;
    std::uint64_t _token = 0;
};

// The subscriptions of one owner, or of one phase of it (a window's "while open" set): they
// all end when the set is cleared or destroyed, the latest first.
class Subscriptions {
public:
    Subscriptions() = default;
    ~Subscriptions() { Clear(); }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    void Add(Subscription subscription) { _items.push_back(std::move(subscription)); }
    // `event.Subscribe(handler...)`, kept here: On(button.Clicked, this, &Window::OnClose).
    template <class E, class... H>
    void On(E& event, H&&... handler) {
        Add(event.Subscribe(std::forward<H>(handler)...));
    }

    // Ends every subscription. A handler may clear the set it belongs to, or subscribe into it
    // again while it is being cleared (the new ones stay).
    void Clear() {
        std::vector<Subscription> ending = std::move(_items);
        _items.clear();
        while (!ending.empty()) ending.pop_back();
    }
    std::size_t Size() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<Subscription> _items;
};

// An ordered multicast event, like a delegate list.
//
// - Handlers run in the order they were added.
// - Raising walks a snapshot of the list: a handler added while a raise runs is called from
//   the next raise. A handler removed while a raise runs (its subscription ended, say because a
//   handler before it destroyed its owner) is not called again, not even by that raise.
// - Subscribe(handler) or Subscribe(this, &T::OnX) returns the Subscription that keeps the
//   handler; that is how game code listens. Add(handler) returns a bare token for Remove(token),
//   for the few owners that manage the pair themselves (the frame loop's own phases).
// - Raising with no handler does nothing.
// - Main thread only, like the rest of the engine. Raising allocates nothing; adding and
//   removing copy the handler list.
template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    Event() = default;
    ~Event() {
        if (_link) _link->event = nullptr;
        Release(_handlers);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F>
    [[nodiscard]] Subscription Subscribe(F&& handler) {
        const Token token = Add(std::forward<F>(handler));
        if (!_link) _link = std::make_shared<Link>(*this);
        return Subscription(_link, token);
    }

    template <class T, class M>
    [[nodiscard]] Subscription Subscribe(T* object, M member) {
        return Subscribe([object, member](Args... args) { (object->*member)(args...); });
    }

    template <class F>
    Token Add(F&& handler) {
        auto entry = std::make_shared<Handler>();
        entry->fn = std::function<void(Args...)>(std::forward<F>(handler));
        entry->token = _nextToken++;
        const Token token = entry->token;
        Modify(
            [&](std::vector<std::shared_ptr<Handler>>& list) { list.push_back(std::move(entry)); });
        return token;
    }

    void Remove(Token token) {
        Modify([&](std::vector<std::shared_ptr<Handler>>& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if ((*it)->token == token) {
                    (*it)->removed = true;  // seen by every snapshot a raise is walking
                    list.erase(it);
                    return;
                }
            }
        });
    }

    template <class... A>
    void Raise(A&&... args) const {
        List* snapshot = _handlers;
        if (!snapshot) return;
        // Holding the list keeps it alive when a handler changes the event (or destroys it).
        ++snapshot->references;
        struct Hold {
            List* list;
            ~Hold() { Release(list); }
        } hold{snapshot};
        for (const auto& h : snapshot->handlers) {
            if (!h->removed) h->fn(args...);
        }
    }
    template <class... A>
    void operator()(A&&... args) const {
        Raise(std::forward<A>(args)...);
    }

    std::size_t Count() const { return _handlers ? _handlers->handlers.size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() {
        if (_handlers) {
            for (const auto& h : _handlers->handlers) h->removed = true;
        }
        Release(std::exchange(_handlers, nullptr));
    }

private:
    struct Handler {
        std::function<void(Args...)> fn;
        Token token = 0;
        bool removed = false;
    };

    struct Link final : Detail::EventLink {
        explicit Link(Event& owner) : event(&owner) {}
        void Remove(std::uint64_t token) override {
            if (event) event->Remove(token);
        }
        Event* event;
    };

    // A handler list shared by the event and the raises walking it; counted without atomics.
    struct List {
        std::vector<std::shared_ptr<Handler>> handlers;
        std::uint32_t references = 1;
    };

    static void Release(List* list) noexcept {
        if (list && --list->references == 0) delete list;
    }

    // Copy-on-write, so that a raise in progress keeps walking the list it started with.
    template <class F>
    void Modify(F&& change) {
        auto next = std::make_unique<List>();
        if (_handlers) next->handlers = _handlers->handlers;
        change(next->handlers);
        Release(std::exchange(_handlers, next.release()));
    }

    List* _handlers = nullptr;
    Token _nextToken = 1;
    std::shared_ptr<Link> _link;  // made by the first Subscribe
};

}  // namespace Engine
