#pragma once

#include <memory>

namespace Core::Interfaces {

// A window that takes an intent of type TIntent.
template <class TIntent>
class IIntentSetter {
public:
    virtual ~IIntentSetter() = default;
    // The intent of the latest opening; null before the first.
    virtual const std::shared_ptr<TIntent>& Intent() const = 0;
    virtual void SetIntent(std::shared_ptr<TIntent> intent) = 0;
};

}  // namespace Core::Interfaces
