#pragma once

#include <string_view>

#include "engine/core/Json.h"

namespace Quorvel::Foundation::RemoteConfig {

// A source of remote values. Values travel as JSON so one service can answer for any type.
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    // True, with the value, when the service knows `key`.
    virtual bool TryGetValue(std::string_view key, Engine::Json::Value& value) = 0;

    // The value as TValue; false when the service does not know the key or its value is not a
    // TValue.
    template <class TValue>
    bool TryGetValue(std::string_view key, TValue& value) {
        Engine::Json::Value raw;
        if (!TryGetValue(key, raw)) return false;
        try {
            value = raw.get<TValue>();
            return true;
        } catch (const Engine::Json::Value::exception&) {
            return false;
        }
    }
};

}  // namespace Quorvel::Foundation::RemoteConfig
