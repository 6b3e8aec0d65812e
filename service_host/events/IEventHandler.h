#pragma once

#include <cstdint>
#include <functional>

namespace Quorvel::Foundation::Events {

// What a subscriber hands events to: an IGenericEventHandler<T> or an ISimpleEventHandler.
// Handlers compare by value so that a freshly built one can unsubscribe an earlier one; the
// default is identity.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;

    virtual bool Equals(const IEventHandler& other) const { return this == &other; }
    virtual std::int32_t Hash() const {
        return static_cast<std::int32_t>(std::hash<const void*>{}(this));
    }
};

}  // namespace Quorvel::Foundation::Events
