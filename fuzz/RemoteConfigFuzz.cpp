// The config store's JSON: any bytes as RemoteConfig.json. The load always completes; a text
// that is not one JSON object is a named error and every getter gives its default; otherwise
// the getters agree with the values and never do anything undefined with them.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "fuzz/FuzzSupport.h"
#include "game/configs/TimerParameters.h"
#include "shell/sdk/RemoteConfig.h"

namespace {

// The defaults are unusual values, so a getter that fell back can be told from one that read
// something. The colour's components lie between 0 and 1, so the range check in CheckValue holds
// for the default too.
constexpr int DefaultInt = -123456;
const Engine::UI::Color DefaultColor{0.1f, 0.2f, 0.3f, 0.4f};

void CheckValue(const Core::SDK::RemoteConfig& config, const std::string& key,
                const nlohmann::json& value) {
    const int asInt = config.GetInt(key, DefaultInt);
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        // An integer outside int must give the default and not a wrapped value: 3000000000 is
        // expected to read as -123456.
        const bool fits =
            n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        FUZZ_CHECK(asInt == (fits ? static_cast<int>(n) : DefaultInt), "GetInt({}) = {} for {}",
                   key, asInt, n);
    }
    if (value.is_string()) {
        FUZZ_CHECK(config.GetString(key, "default") == value.get<std::string>(),
                   "GetString({}) changed the text", key);
    } else if (value.is_null()) {
        // A null counts as a present value: it reads as an empty string and as 0, not as the
        // caller's default.
        FUZZ_CHECK(config.GetString(key, "default").empty(), "GetString of null");
        FUZZ_CHECK(asInt == 0, "GetInt of null is {}", asInt);
    } else {
        // Numbers, booleans, arrays and objects are not turned into text; GetString gives its
        // default for them.
        FUZZ_CHECK(config.GetString(key, "default") == "default", "GetString of a {}",
                   value.type_name());
    }
    if (value.is_object() || value.is_array()) FUZZ_CHECK(asInt == DefaultInt, "GetInt of a tree");

    const float asFloat = config.GetFloat(key, 0.5f);
    if (value.is_number()) {
        const double d = value.get<double>();
        // Infinity is accepted only when the number itself is beyond float's range, as 1e39 is;
        // for a smaller one the result must be finite.
        FUZZ_CHECK(std::isfinite(asFloat) || std::fabs(d) > std::numeric_limits<float>::max(),
                   "GetFloat({}) = {} for {}", key, asFloat, d);
    }
    (void)config.GetBool(key, true);
    const Engine::UI::Color color = config.GetColor(key, DefaultColor);
    // A string may or may not name a colour, so only the other kinds are held to the default.
    if (!value.is_string())
        FUZZ_CHECK(color == DefaultColor, "GetColor of a {}", value.type_name());
    for (float c : {color.r, color.g, color.b, color.a}) {
        FUZZ_CHECK(c >= 0.0f && c <= 1.0f, "colour component {} of {}", c, key);
    }
    // Arithmetic and record conversions must never be undefined; UBSan watches these.
    (void)config.GetObject<int>(key, 0);
    (void)config.GetObject<unsigned>(key, 0u);
    (void)config.GetObject<std::int64_t>(key, 0);
    (void)config.GetObject<float>(key, 0.0f);
    (void)config.GetObject<bool>(key, false);
    const auto timer = config.TryGetObject<GameScripts::Configs::TimerParameters>(key);
    // Having no timer parameters is a valid answer for any value; when there are some, both times
    // must be finite.
    if (timer) {
        FUZZ_CHECK(std::isfinite(timer->LevelTimeLength) && std::isfinite(timer->TimePenalty),
                   "timer parameters of {} are not finite", key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The folder and the resources are made once and serve every input; each run overwrites the
    // same file. The folder is declared first because the resources are built on its path.
    static Fuzz::ScratchDir dir("remote-config");
    static Engine::Resources resources(dir.Path());
    const std::string_view text = Fuzz::AsText(data, size);
    Fuzz::WriteFile(dir.Path() / "RemoteConfig.json", text);

    // Made before the load so that it captures the load's messages. Its destructor checks them on
    // every return below, the early one included.
    Fuzz::EscapedLogCheck log;
    Engine::TestFrameContext frames;
    Core::SDK::RemoteConfig config(resources);
    config.Init();
    // The file is written before Init, and the load is judged only after the frame driver has
    // moved two seconds on.
    frames.driver.AdvanceSeconds(2.0);
    FUZZ_CHECK(config.Initialized(), "the load did not complete");
    // Asked for after the load, the task must be complete at once, with no further frames, and its
    // result is true even when the config text was bad.
    Engine::Task<bool> ready = config.InitializeTask();
    FUZZ_CHECK(ready.IsCompleted() && ready.Result(), "InitializeTask did not complete with true");

    // With exceptions off, a syntax error gives a discarded value, which is not an object. The
    // branch below therefore covers broken text and valid JSON such as [1] alike.
    const nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
    if (!reference.is_object()) {
        FUZZ_CHECK(log.Capture().Contains(Engine::Log::Level::Error, "RemoteConfig.json"),
                   "a bad config was not named in the log");
        FUZZ_CHECK(config.GetInt("max_health", DefaultInt) == DefaultInt,
                   "a bad config gave a value");
        return 0;
    }
    // When a key occurs twice, nlohmann's object keeps the last value, so that is the one the
    // getters must agree with.
    for (const auto& [key, value] : reference.items()) CheckValue(config, key, value);
    FUZZ_CHECK(config.GetInt("\x01 missing key", DefaultInt) == DefaultInt, "a missing key");
    return 0;
}
