// An initializer asset named by the host settings: any bytes as Initializers/Fuzzed.json, with
// every initializer type the game registers.
// Either the host gets one initializer from it, or it is skipped with a line naming the file.

#include "analytics_modules/AnalyticsModules.h"
#include "fuzz/FuzzSupport.h"
#include "service_host/AppHostSettings.h"
#include "service_host/initialization/DelayInitializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The types the game knows: the delay and the analytics modules' initializers.
    static const bool registered = (Quorvel::Modules::RegisterInitializers(), true);
    (void)registered;
    const Fuzz::Assets assets = {
        {"AppHostSettings", R"({"initializers": ["Initializers/Fuzzed"]})"},
        {"Initializers/Fuzzed", std::string(Fuzz::AsText(data, size))},
    };
    Fuzz::EscapedLogCheck log;
    const auto settings = Quorvel::Foundation::AppHostSettings::Load(
        [&assets](std::string_view name) { return Fuzz::Find(assets, name); });
    FUZZ_CHECK(settings != nullptr, "the settings themselves are fine");
    if (settings->Initializers().empty()) {
        FUZZ_CHECK(log.Capture().Contains(Engine::Log::Level::Error, "Initializers/Fuzzed.json"),
                   "a skipped initializer was not named in the log");
        return 0;
    }
    FUZZ_CHECK(settings->Initializers().size() == 1, "{} initializers from one asset",
               settings->Initializers().size());
    if (auto* delay = dynamic_cast<Quorvel::Foundation::Initialization::DelayInitializer*>(
            settings->Initializers()[0].get())) {
        FUZZ_CHECK(delay->Delay() >= 0.0f && std::isfinite(delay->Delay()), "a delay of {} s",
                   delay->Delay());
    }
    return 0;
}
