#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// An ordered multicast event, like a delegate list.
//
// - Handlers run in the order they were added.
// - Raising walks a snapshot of the list: a handler may add or remove handlers (itself too)
//   while it runs; the change takes effect from the next raise.
// - A member-function handler is identified by (object, member function), so Remove(this,
//   &T::OnX) undoes Add(this, &T::OnX). A lambda is identified by the token Add returns.
// - Adding the same handler twice calls it twice; Remove takes out the last one added.
// - Raising with no handler does nothing.
// - Main thread only, like the rest of the engine. Raising allocates nothing; adding and
//   removing copy the handler list.
template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    Event() = default;
    ~Event() { Release(_handlers); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class F>
    Token Add(F&& handler) {
        Handler h;
        h.fn = std::function<void(Args...)>(std::forward<F>(handler));
        h.token = _nextToken++;
        Token token = h.token;
        Modify([&](std::vector<Handler>& list) { list.push_back(std::move(h)); });
        return token;
    }

    void Remove(Token token) {
        Modify([&](std::vector<Handler>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->token == token) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }

    template <class T, class M>
    void Add(T* object, M member) {
        Handler h;
        h.object = object;
        h.member = KeyOf(member);
        h.fn = [object, member](Args... args) { (object->*member)(args...); };
        Modify([&](std::vector<Handler>& list) { list.push_back(std::move(h)); });
    }

    template <class T, class M>
    void Remove(T* object, M member) {
        const MemberKey key = KeyOf(member);
        const void* target = object;
        Modify([&](std::vector<Handler>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->object == target && it->member == key) {
                    list.erase(std::next(it).base());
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
        for (const Handler& h : snapshot->handlers) h.fn(args...);
    }
    template <class... A>
    void operator()(A&&... args) const {
        Raise(std::forward<A>(args)...);
    }

    std::size_t Count() const { return _handlers ? _handlers->handlers.size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { Release(std::exchange(_handlers, nullptr)); }

private:
    using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        std::function<void(Args...)> fn;
        const void* object = nullptr;
        MemberKey member{};
        Token token = 0;
    };

    template <class M>
    static MemberKey KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey), "unexpected member pointer size");
        MemberKey key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }

    // A handler list shared by the event and the raises walking it; counted without atomics.
    struct List {
        std::vector<Handler> handlers;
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
};

}  // namespace Engine
