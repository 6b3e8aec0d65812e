#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Json.h"

namespace Quorvel::Foundation::RemoteConfig {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    // Sets `value` to TValue's empty value, then asks each remote-config service in
    // registration order; true with the first answer of type TValue.
    template <class TValue>
    bool TryGetValue(std::string_view key, TValue& value) {
        value = TValue{};
        Engine::Json::Value raw;
        return TryGetValue(key, raw, [&value](const Engine::Json::Value& answer) {
            try {
                value = answer.get<TValue>();
                return true;
            } catch (const Engine::Json::Value::exception&) {
                return false;
            }
        });
    }

    // `accept` converts a service's answer; an answer it refuses counts as no answer.
    virtual bool TryGetValue(std::string_view key, Engine::Json::Value& value,
                             const std::function<bool(const Engine::Json::Value&)>& accept) = 0;
};

}  // namespace Quorvel::Foundation::RemoteConfig
