#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "analytics_modules/delivery/DeliverySettings.h"
#include "engine/core/Json.h"
#include "engine/core/Result.h"
#include "service_host/initialization/ScriptableInitializer.h"

namespace Quorvel::Modules {

// Reads the fields of a module initializer's asset:
//     { "type": "...Initializer", "settings": { ... }, "delivery": { ... } }
// A missing section or field keeps its default; a field of the wrong kind is an error that
// names the asset and the field (the first one found is kept).
class InitializerAsset {
public:
    InitializerAsset(const Engine::Json::Value& asset, std::string_view assetName)
        : asset(asset), assetName(assetName) {}

    void Text(std::string_view section, std::string_view field, std::string& out);
    void Flag(std::string_view section, std::string_view field, bool& out);
    // A whole number of at least 1.
    void Count(std::string_view section, std::string_view field, std::size_t& out);

    // The "delivery" section every client's asset has.
    void Delivery(Delivery::DeliverySettings& out) {
        Text("delivery", "endpoint", out.endpoint);
        Count("delivery", "maxQueuedEvents", out.maxQueuedEvents);
    }

    const std::optional<std::string>& Error() const { return error; }

    // The initializer built from what was read, or the first error.
    template <class TInitializer, class... TArgs>
    Engine::Result<std::shared_ptr<Foundation::Initialization::ScriptableInitializer>> Finish(
        TArgs&&... args) const {
        using Built = std::shared_ptr<Foundation::Initialization::ScriptableInitializer>;
        if (error) return Engine::Result<Built>::Failure(*error);
        return Built(std::make_shared<TInitializer>(std::forward<TArgs>(args)...));
    }

private:
    const Engine::Json::Value* Find(std::string_view section, std::string_view field);
    void Fail(std::string_view section, std::string_view field, std::string_view expected);

    const Engine::Json::Value& asset;
    std::string assetName;
    std::optional<std::string> error;
};

}  // namespace Quorvel::Modules
