#pragma once

#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "service_host/utils/TypeName.h"

namespace Quorvel::Foundation::Events {

// What the bus knows of the event type named at a publishing call: the type, its full name,
// and how to find out at run time which types it is assignable to.
//
// C++ cannot list a type's bases, and a list declared by hand is easily forgotten. So the
// published pointer is thrown instead: a catch clause for a pointer to a base matches exactly
// when that base is a public, unambiguous base of the published type, and it hands over the
// address adjusted to that base (virtual and multiple inheritance included). Whether a type is
// assignable is asked once per pair of types and kept; the cast itself is made per delivery.
class EventTypeInfo {
public:
    EventTypeInfo(const EventTypeInfo&) = delete;
    EventTypeInfo& operator=(const EventTypeInfo&) = delete;

    std::type_index type;
    std::string fullName;

    template <class TEvent>
    static const EventTypeInfo& Of();

    // True when an event published as this type is a TTarget (itself included).
    template <class TTarget>
    bool IsAssignableTo() const {
        if (type == std::type_index(typeid(TTarget))) return true;
        {
            std::lock_guard lock(cacheLock);
            for (const auto& [target, assignable] : assignableCache) {
                if (target == std::type_index(typeid(TTarget))) return assignable;
            }
        }
        const TTarget* unused = nullptr;
        const bool assignable = Upcast<TTarget>(nullptr, unused);
        std::lock_guard lock(cacheLock);
        assignableCache.emplace_back(typeid(TTarget), assignable);
        return assignable;
    }

    // `event` (an object of this type) seen as a TTarget, or null when it is not one.
    template <class TTarget>
    const TTarget* As(const void* event) const {
        if (type == std::type_index(typeid(TTarget))) return static_cast<const TTarget*>(event);
        if (event == nullptr || !IsAssignableTo<TTarget>()) return nullptr;
        const TTarget* converted = nullptr;
        Upcast<TTarget>(event, converted);
        return converted;
    }

private:
    EventTypeInfo(std::type_index type, std::string fullName, void (*raise)(const void*))
        : type(type), fullName(std::move(fullName)), raise(raise) {}

    // Whether the conversion exists (a null `event` asks only that); `converted` is the result.
    template <class TTarget>
    bool Upcast(const void* event, const TTarget*& converted) const {
        try {
            raise(event);
        } catch (const TTarget* adjusted) {
            converted = adjusted;
            return true;
        } catch (...) {
        }
        return false;
    }

    // Throws `event` as a pointer to this type.
    void (*raise)(const void* event);
    mutable std::mutex cacheLock;
    mutable std::vector<std::pair<std::type_index, bool>> assignableCache;
};

template <class TEvent>
const EventTypeInfo& EventTypeInfo::Of() {
    static const EventTypeInfo info(
        typeid(TEvent), Utils::TypeName<TEvent>(),
        [](const void* event) { throw static_cast<const TEvent*>(event); });
    return info;
}

}  // namespace Quorvel::Foundation::Events
