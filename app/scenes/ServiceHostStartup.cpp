#include "app/scenes/ServiceHostStartup.h"

#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Task.h"
#include "service_host/AppHost.h"
#include "service_host/AppHostSettings.h"

namespace App {

namespace {

using Quorvel::Foundation::AppHost;
using Quorvel::Foundation::AppHostSettings;

// The settings text with the mask put in; a settings asset that is missing or broken gives
// way to one that holds only the mask (the host then runs no initializer).
std::string WithMask(const std::optional<std::string>& text, std::uint32_t mask) {
    const std::string file = std::string(AppHostSettings::AssetName) + ".json";
    Engine::Json::Value settings = Engine::Json::Value::object();
    if (text) {
        auto parsed = Engine::Json::ParseObject(*text, file);
        if (parsed) {
            settings = std::move(*parsed);
        } else {
            Engine::Log::Warning("{}; running with only the logging mask of the command line",
                                 parsed.ErrorMessage());
        }
    } else {
        Engine::Log::Warning(
            "{} is missing from the assets; running with only the logging "
            "mask of the command line",
            file);
    }
    // The host reads the mask as a signed 32-bit value: keep the bits, not the number.
    settings["debugLoggingMask"] = static_cast<std::int32_t>(mask);
    return settings.dump();
}

}  // namespace

void StartServiceHost(const std::filesystem::path& assetsRoot,
                      std::optional<std::uint32_t> loggingMask) {
    // The settings source must be in place before the host is first touched (even asking
    // for its state builds it, and it reads its settings then). Only the first call sets it.
    static bool settingsSourceSet = false;
    if (!settingsSourceSet) {
        settingsSourceSet = true;
        // Kept by the host's settings for the whole process: the loader owns what it reads.
        auto resources = std::make_shared<const Engine::Resources>(assetsRoot);
        AppHostSettings::UseResources(
            [resources, loggingMask](std::string_view name) -> std::optional<std::string> {
                std::optional<std::string> text = resources->LoadText(name);
                if (!loggingMask || name != AppHostSettings::AssetName) return text;
                return WithMask(text, *loggingMask);
            });
    }
    if (AppHost::State() != Quorvel::Foundation::AppHostState::NotConfigured) return;
    AppHost::Configure();
    Engine::Forget(AppHost::Initialize(), "the service host's initialization");
}

}  // namespace App
