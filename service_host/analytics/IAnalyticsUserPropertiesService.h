/*
 * Lets an implementation store or add to a user property through two type-erased virtual methods,
 * while typed overloads convert the caller's value and forward to them.
 */
#pragma once

#include <string_view>

#include "service_host/analytics/AnalyticsPropertyValue.h"

namespace Quorvel::Foundation::Analytics {

// An analytics backend that keeps user properties.
class IAnalyticsUserPropertiesService {
public:
    virtual ~IAnalyticsUserPropertiesService() = default;

    virtual void SetUserProperty(std::string_view key, const AnalyticsPropertyValue& value) = 0;
    virtual void AddUserProperty(std::string_view key, const AnalyticsPropertyValue& value) = 0;

    // An argument that is already an AnalyticsPropertyValue matches the non-template overload,
    // which wins the tie, so the converted call below reaches the virtual method instead of
    // recursing.
    template <class TProperty>
    void SetUserProperty(std::string_view key, const TProperty& value) {
        SetUserProperty(key, AnalyticsPropertyValue::From(value));
    }
    template <class TProperty>
    void AddUserProperty(std::string_view key, const TProperty& value) {
        AddUserProperty(key, AnalyticsPropertyValue::From(value));
    }
};

}  // namespace Quorvel::Foundation::Analytics
