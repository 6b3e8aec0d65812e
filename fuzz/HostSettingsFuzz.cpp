// The service host's settings asset: any bytes as AppHostSettings.json, next to the shipped
// initializer assets (of the analytics modules too). A text that is not one JSON object gives no
// settings and a line naming the file; otherwise the settings hold only initializers that exist,
// and a mask that was written as a 32-bit integer.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "analytics_modules/AnalyticsModules.h"
#include "fuzz/FuzzSupport.h"
#include "service_host/AppHostSettings.h"

namespace {

// The shipped initializer assets, by name, and the analytics modules' types registered.
Fuzz::Assets ShippedInitializers() {
    Quorvel::Modules::RegisterInitializers();
    Fuzz::Assets assets;
    const std::filesystem::path folder =
        std::filesystem::path(SPOTDIFF_ASSETS_SOURCE) / "Initializers";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        assets["Initializers/" + entry.path().stem().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fuzz::Assets shipped = ShippedInitializers();
    const std::string text(Fuzz::AsText(data, size));
    Fuzz::Assets assets = shipped;
    assets["AppHostSettings"] = text;
    Fuzz::EscapedLogCheck log;
    const auto settings = Quorvel::Foundation::AppHostSettings::Load(
        [&assets](std::string_view name) { return Fuzz::Find(assets, name); });

    const nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
    if (!reference.is_object()) {
        FUZZ_CHECK(settings == nullptr, "settings from a text that is not an object");
        FUZZ_CHECK(log.Capture().Contains(Engine::Log::Level::Error, "AppHostSettings.json"),
                   "bad settings were not named in the log");
        return 0;
    }
    FUZZ_CHECK(settings != nullptr, "no settings from an object");
    for (const auto& initializer : settings->Initializers()) {
        FUZZ_CHECK(initializer != nullptr, "an empty initializer slot");
    }
    if (auto mask = reference.find("debugLoggingMask");
        mask != reference.end() && mask->is_number_integer() &&
        *mask >= std::numeric_limits<std::int32_t>::min() &&
        *mask <= std::numeric_limits<std::int32_t>::max()) {
        FUZZ_CHECK(settings->DebugLoggingMask() == mask->get<std::int32_t>(), "mask {} read as {}",
                   mask->dump(), settings->DebugLoggingMask());
    } else {
        FUZZ_CHECK(settings->DebugLoggingMask() == 0, "mask {} without a valid one",
                   settings->DebugLoggingMask());
    }
    return 0;
}
