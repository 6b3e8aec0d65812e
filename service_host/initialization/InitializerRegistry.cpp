/*
 * Builds initializers from JSON assets by looking up the asset's "type" in one process-wide table
 * of factories. Create checks the asset's shape, copies the matching factory out under the lock,
 * then calls it with the lock released. Registration and lookup share that lock, and problems with
 * an asset come back as failures that name it.
 */
#include "service_host/initialization/InitializerRegistry.h"

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <optional>

#include "service_host/initialization/DelayInitializer.h"

namespace Quorvel::Foundation::Initialization {

namespace {

using CreateResult = Engine::Result<std::shared_ptr<ScriptableInitializer>>;

CreateResult CreateDelayInitializer(const Engine::Json::Value& asset, std::string_view assetName) {
    auto delay = asset.find("delay");
    // A missing "delay" is not an error: the initializer keeps its default of 1 second.
    if (delay == asset.end())
        return std::shared_ptr<ScriptableInitializer>(std::make_shared<DelayInitializer>());
    // ToNumber refuses a number too large for a float, which would otherwise be an endless wait.
    const std::optional<float> value =
        delay->is_number() ? Engine::Json::ToNumber<float>(*delay) : std::nullopt;
    // Reached for a value of the wrong JSON type, such as a quoted "2", as well as for a number
    // that ToNumber refused.
    if (!value) {
        return CreateResult::Failure(
            fmt::format("{}: \"delay\" must be a number of seconds", assetName));
    }
    const float seconds = *value;
    // Zero passes and gives a wait of 0 ms, while -0.5 is refused.
    if (seconds < 0.0f) {
        return CreateResult::Failure(
            fmt::format("{}: \"delay\" must be zero or more seconds, not {}", assetName, seconds));
    }
    return std::shared_ptr<ScriptableInitializer>(std::make_shared<DelayInitializer>(seconds));
}

struct Registry {
    std::mutex mutex;
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string first.
    std::map<std::string, InitializerRegistry::Factory, std::less<>> factories{
        {"DelayInitializer", &CreateDelayInitializer}};
};

// The table is built on first use, so Register works even from another source file's static
// initializer, whatever order those run in.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void InitializerRegistry::Register(std::string typeName, Factory factory) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories[std::move(typeName)] = std::move(factory);
}

bool InitializerRegistry::IsRegistered(std::string_view typeName) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.factories.find(typeName) != registry.factories.end();
}

CreateResult InitializerRegistry::Create(const Engine::Json::Value& asset,
                                         std::string_view assetName) {
    if (!asset.is_object()) {
        return CreateResult::Failure(fmt::format("{}: expected a JSON object", assetName));
    }
    auto type = asset.find("type");
    // The string check must come before the get_ref calls below, which require a JSON string.
    if (type == asset.end() || !type->is_string()) {
        return CreateResult::Failure(
            fmt::format("{}: missing \"type\" naming the initializer", assetName));
    }
    Factory factory;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto found = registry.factories.find(type->get_ref<const std::string&>());
        if (found == registry.factories.end()) {
            return CreateResult::Failure(
                fmt::format("{}: unknown initializer type \"{}\"; register it with "
                            "InitializerRegistry::Register before the host is first used",
                            assetName, type->get_ref<const std::string&>()));
        }
        // Copied so that the factory runs without the lock: it may use the registry itself, which
        // would deadlock on this non-recursive mutex, and a concurrent Register cannot replace the
        // function while it runs.
        factory = found->second;
    }
    CreateResult created = factory(asset, assetName);
    // A factory can report success yet hand back a null pointer. Turning that into a failure means
    // a successful result from Create holds an initializer.
    if (created && !*created) {
        return CreateResult::Failure(
            fmt::format("{}: its factory built no initializer", assetName));
    }
    return created;
}

}  // namespace Quorvel::Foundation::Initialization
