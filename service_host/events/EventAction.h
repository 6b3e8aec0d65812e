#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

namespace Quorvel::Foundation::Events {

// A callback taking a TEvent that compares like a delegate: a member function by (object,
// member function), a free function by its address, a lambda by the EventAction made from it
// (copies of that EventAction compare equal; another EventAction of the same lambda does not).
template <class TEvent>
class EventAction {
public:
    EventAction() = default;

    EventAction(void (*function)(const TEvent&))
        : call(function), target(nullptr), method(typeid(function)) {
        std::memcpy(methodKey.data(), &function, sizeof(function));
    }

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, EventAction> &&
             !std::is_convertible_v<F, void (*)(const TEvent&)> &&
             std::is_invocable_v<F&, const TEvent&>) explicit EventAction(F&& lambda)
        : call(std::forward<F>(lambda)),
          identity(std::make_shared<char>()),
          target(identity.get()),
          method(typeid(std::decay_t<F>)) {}

    template <class T, class M>
    static EventAction Bind(T* object, M member) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "unexpected member pointer size");
        EventAction action;
        action.call = [object, member](const TEvent& e) { (object->*member)(e); };
        action.target = object;
        action.method = typeid(M);
        std::memcpy(action.methodKey.data(), &member, sizeof(M));
        return action;
    }

    explicit operator bool() const { return static_cast<bool>(call); }
    void operator()(const TEvent& eventData) const { call(eventData); }

    bool operator==(const EventAction& other) const {
        return target == other.target && method == other.method && methodKey == other.methodKey;
    }
    std::int32_t Hash() const {
        std::size_t h = std::hash<const void*>{}(target)*31 + method.hash_code();
        for (unsigned char byte : methodKey) h = h * 31 + byte;
        return static_cast<std::int32_t>(h);
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    std::function<void(const TEvent&)> call;
    std::shared_ptr<char> identity;
    const void* target = nullptr;
    std::type_index method = typeid(void);
    MethodKey methodKey{};
};

}  // namespace Quorvel::Foundation::Events
