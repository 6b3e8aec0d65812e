/*
 * Loads the host's settings asset through a replaceable loader and caches the result for the
 * process. Instance reads it on first demand; UseResources and OverrideDebugLoggingMask change the
 * inputs and drop the cached result, so the next Instance loads again. Load does the parsing and
 * falls back to a default for each bad field, logging an error rather than throwing. Initializer
 * turns the loaded list into a pipeline for the host. The mutex guards the whole cache, while two
 * atomics let Instance skip it once loading is done.
 */
#include "service_host/AppHostSettings.h"

#include <atomic>
#include <limits>
#include <mutex>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "service_host/initialization/InitializerRegistry.h"

namespace Quorvel::Foundation {

namespace {

// Plain fields are touched only with the mutex held. The loaded flag is separate from the instance
// pointer because null is a valid cached answer: a missing asset is not looked up again on each
// call.
struct SettingsCache {
    std::mutex mutex;
    AppHostSettings::ResourceLoader loader;
    std::shared_ptr<const AppHostSettings> settings;
    // Settings handed out earlier stay alive: callers may still hold their pointer.
    std::vector<std::shared_ptr<const AppHostSettings>> retired;
    std::optional<std::int32_t> maskOverride;
    std::atomic<bool> loaded{false};
    std::atomic<const AppHostSettings*> instance{nullptr};
};

SettingsCache& Cache() {
    static SettingsCache cache;
    return cache;
}

std::string FileName(std::string_view assetName) {
    return std::string(assetName) + ".json";
}

// Builds the initializers in list order, which becomes the run order. A bad entry is logged and
// skipped, so with three names and a missing second asset the result holds the first and third.
std::vector<std::shared_ptr<Initialization::ScriptableInitializer>> LoadInitializers(
    const Engine::Json::Value& names, const std::string& settingsFile,
    const AppHostSettings::ResourceLoader& loader) {
    std::vector<std::shared_ptr<Initialization::ScriptableInitializer>> initializers;
    if (!names.is_array()) {
        Engine::Log::Error(
            "{}: \"initializers\" must be a list of initializer asset names; "
            "running no initializer",
            settingsFile);
        return initializers;
    }
    for (const Engine::Json::Value& name : names) {
        if (!name.is_string()) {
            Engine::Log::Error("{}: skipping an initializer entry that is not an asset name: {}",
                               settingsFile, Engine::Json::Excerpt(name));
            continue;
        }
        const std::string& assetName = name.get_ref<const std::string&>();
        const std::string file = FileName(assetName);
        // The loader receives the bare asset name; the name with .json is only for messages and
        // for the parser and registry.
        std::optional<std::string> text = loader(assetName);
        if (!text) {
            Engine::Log::Error("{}: initializer asset {} is missing; skipping it", settingsFile,
                               file);
            continue;
        }
        Engine::Result<Engine::Json::Value> asset = Engine::Json::ParseObject(*text, file);
        if (!asset) {
            Engine::Log::Error("{}; skipping initializer {}", asset.ErrorMessage(), assetName);
            continue;
        }
        auto created = Initialization::InitializerRegistry::Create(*asset, file);
        if (!created) {
            Engine::Log::Error("{}; skipping initializer {}", created.ErrorMessage(), assetName);
            continue;
        }
        initializers.push_back(std::move(*created));
    }
    return initializers;
}

// Makes the next Instance() read the asset afresh. Call with the mutex held.
void Reset(SettingsCache& cache) {
    if (cache.settings) cache.retired.push_back(std::move(cache.settings));
    cache.settings.reset();
    cache.instance.store(nullptr, std::memory_order_release);
    cache.loaded.store(false, std::memory_order_release);
}

}  // namespace

void AppHostSettings::UseResources(ResourceLoader loader) {
    SettingsCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.loader = std::move(loader);
    Reset(cache);
}

// The override is stored apart from the settings, so it survives a later UseResources and is
// applied again to whatever is loaded next.
void AppHostSettings::OverrideDebugLoggingMask(std::optional<std::int32_t> mask) {
    SettingsCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.maskOverride = mask;
    Reset(cache);
}

// The lambda shares ownership of the resources, keeping them alive while it is the loader. A null
// pointer makes every asset read as missing.
void AppHostSettings::UseResources(std::shared_ptr<const Engine::Resources> resources) {
    UseResources([resources = std::move(resources)](std::string_view name) {
        return resources ? resources->LoadText(name) : std::nullopt;
    });
}

const AppHostSettings* AppHostSettings::Instance() {
    SettingsCache& cache = Cache();
    if (cache.loaded.load(std::memory_order_acquire)) {
        return cache.instance.load(std::memory_order_acquire);
    }
    // Loading happens under this lock, so a loader must not call Instance, UseResources or
    // OverrideDebugLoggingMask: std::mutex is not recursive.
    std::lock_guard lock(cache.mutex);
    // Another thread may have finished loading while this one waited for the lock, so the flag is
    // checked again.
    if (!cache.loaded.load(std::memory_order_relaxed)) {
        if (cache.loader) {
            cache.settings = Load(cache.loader);
            if (cache.maskOverride) {
                // Cached settings are const, so the mask is changed on a copy. The copy shares the
                // same initializer objects.
                auto settings = cache.settings ? std::make_shared<AppHostSettings>(*cache.settings)
                                               : std::make_shared<AppHostSettings>();
                settings->debugLoggingMask = *cache.maskOverride;
                cache.settings = std::move(settings);
            }
        } else {
            Engine::Log::Error(
                "{}: no resources to read it from; call AppHostSettings::UseResources before "
                "the host is first used. Running with no initializer and logging mask 0",
                FileName(AssetName));
        }
        // The pointer is stored before the flag. A reader that sees the flag set through its
        // acquire load therefore also sees the pointer and the finished settings behind it.
        cache.instance.store(cache.settings.get(), std::memory_order_release);
        cache.loaded.store(true, std::memory_order_release);
    }
    return cache.instance.load(std::memory_order_acquire);
}

// Works without the cache or its mutex, and does not apply the mask override; Instance adds that.
std::shared_ptr<const AppHostSettings> AppHostSettings::Load(const ResourceLoader& loader) {
    const std::string file = FileName(AssetName);
    std::optional<std::string> text = loader(AssetName);
    if (!text) {
        Engine::Log::Error(
            "{} is missing from the assets; running with no initializer and "
            "logging mask 0",
            file);
        return nullptr;
    }
    Engine::Result<Engine::Json::Value> parsed = Engine::Json::ParseObject(*text, file);
    if (!parsed) {
        Engine::Log::Error("{}; running with no initializer and logging mask 0",
                           parsed.ErrorMessage());
        return nullptr;
    }
    const Engine::Json::Value& json = *parsed;
    auto settings = std::make_shared<AppHostSettings>();

    if (auto names = json.find("initializers"); names != json.end()) {
        settings->initializers = LoadInitializers(*names, file, loader);
    }
    if (auto mask = json.find("debugLoggingMask"); mask != json.end()) {
        // The range is tested before the conversion to 32 bits. For example, 2147483648 is an
        // integer but one above the maximum, so it is reported and the mask stays 0, whereas -1 is
        // accepted and sets all 32 bits, enabling every module with a nonzero value.
        if (mask->is_number_integer() && *mask >= std::numeric_limits<std::int32_t>::min() &&
            *mask <= std::numeric_limits<std::int32_t>::max()) {
            settings->debugLoggingMask = mask->get<std::int32_t>();
        } else {
            Engine::Log::Error(
                "{}: \"debugLoggingMask\" must be a 32-bit integer, not {}; "
                "using 0",
                file, Engine::Json::Excerpt(*mask));
        }
    }
    if (auto backup = json.find("isBuildBackupEnabled"); backup != json.end()) {
        if (backup->is_boolean()) {
            settings->isBuildBackupEnabled = backup->get<bool>();
        } else {
            Engine::Log::Error(
                "{}: \"isBuildBackupEnabled\" must be true or false, not {}; "
                "using true",
                file, Engine::Json::Excerpt(*backup));
        }
    }
    return settings;
}

// The list is copied through iterators because a vector of ScriptableInitializer pointers does not
// convert to a vector of IInitializer pointers. Each call gives a separate pipeline, but all of
// them share the same initializer objects.
std::shared_ptr<Initialization::InitializationPipeline> AppHostSettings::Initializer() const {
    return std::make_shared<Initialization::InitializationPipeline>(
        std::vector<std::shared_ptr<Initialization::IInitializer>>(initializers.begin(),
                                                                   initializers.end()));
}

}  // namespace Quorvel::Foundation
