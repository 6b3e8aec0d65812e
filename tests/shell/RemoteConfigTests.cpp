/*
 * Checks a settings store that loads a JSON resource, becomes readable two seconds of frame time
 * after Init, and converts values according to their JSON kind. Before it is ready, or when a
 * value is missing or cannot be converted, a getter returns the default passed by the caller. Load
 * writes the text to a temporary folder, calls Init and advances the frame loop past the delay.
 * Time moves only through the frame driver, so the tests do not wait in real time.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "shell/sdk/RemoteConfig.h"
#include "tests/engine/core/TempDirectory.h"

using Core::SDK::RemoteConfig;

namespace {

struct Record {
    int a = 0;
    std::string b;
    friend bool operator==(const Record&, const Record&) = default;
};
// Found by the JSON library through argument-dependent lookup, so it has to stay in Record's
// namespace. at() and get_to() throw when a member is missing or of the wrong kind, and GetObject
// turns such a failure into the default.
void from_json(const nlohmann::json& json, Record& record) {
    json.at("a").get_to(record.a);
    json.at("b").get_to(record.b);
}

// One key for each kind of value the getters must tell apart. 4294967296 is 2^32, one more than a
// 32-bit unsigned integer holds; 1e300 fits a double but not a float.
constexpr const char* SampleConfig = R"({
    "int": 3, "half_down": 2.5, "half_up": 3.5, "negative_half": -2.5,
    "int_text": " 7 ", "signed_text": "+12", "negative_text": "-4", "bad_text": "seven",
    "float_text": "2.5", "big": 4294967296, "huge_float": 1e300,
    "nothing": null, "yes": true, "no": false, "zero": 0, "two": 2,
    "true_text": "true", "false_text": " FALSE ", "yes_text": "yes",
    "color": "#FF000080", "color_name": "teal", "color_number": 255, "color_bad": "#XYZ",
    "record": {"a": 1, "b": "x"}, "record_text": "{\"a\": 1, \"b\": \"x\"}",
    "list": [1, 2]
})";

class RemoteConfigTest : public ::testing::Test {
protected:
    // Loads `text` as the RemoteConfig resource (or no resource at all) and waits out the delay.
    RemoteConfig& Load(const char* text) {
        if (text) assets.Write("RemoteConfig.json", text);
        config.Init();
        frames.driver.AdvanceSeconds(2.0);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // yields a value.
        EXPECT_TRUE(config.Initialized());
        return config;
    }

    // The order of these members matters: the resources are built from the folder's path and the
    // store from the resources. Destruction runs in reverse, so the store goes first and the frame
    // loop last.
    Engine::TestFrameContext frames;
    Engine::Testing::TempDirectory assets;
    Engine::Resources resources{assets.Path()};
    RemoteConfig config{resources};
};

TEST_F(RemoteConfigTest, BecomesReadyOnlyWhenTheTwoSecondDelayHasRunOut) {
    assets.Write("RemoteConfig.json", R"({"max_health": 5})");
    config.Init();
    // Taken before the delay ends, so the same task can be seen changing from pending to complete.
    Engine::Task<bool> ready = config.InitializeTask();
    EXPECT_EQ(config.GetInt("max_health", -1), -1) << "values must not show before the delay";
    frames.driver.AdvanceSeconds(1.98);
    EXPECT_FALSE(ready.IsCompleted());
    EXPECT_FALSE(config.Initialized());
    // 1.98 + 0.03 = 2.01 seconds, just past the delay.
    frames.driver.AdvanceSeconds(0.03);
    ASSERT_TRUE(ready.IsCompleted());
    EXPECT_TRUE(ready.Result());
    EXPECT_EQ(config.GetInt("max_health", -1), 5);
}

TEST_F(RemoteConfigTest, WithoutTheResourceEveryGetterGivesItsDefault) {
    Load(nullptr);
    // A missing resource still counts as a successful start: the task yields true and the getters
    // fall back to their defaults.
    EXPECT_TRUE(config.InitializeTask().Result());
    EXPECT_EQ(config.GetInt("max_health", 0), 0);
    EXPECT_EQ(config.GetString("local_levels_config", "x"), "x");
}

TEST_F(RemoteConfigTest, TextThatIsNotAnObjectIsLoggedAndReadAsEmpty) {
    // An array, an object cut short, plain text and a bare number. The first and the last are
    // valid JSON, so parsing without an error is not enough.
    for (const char* text : {"[1, 2, 3]", "{\"max_health\": ", "not json", "3"}) {
        RemoteConfig other{resources};
        assets.Write("RemoteConfig.json", text);
        // Must exist before the load runs, since it has to catch what the load logs.
        Engine::Log::Capture log;
        other.Init();
        frames.driver.AdvanceSeconds(2.0);
        EXPECT_TRUE(other.Initialized()) << text;
        EXPECT_EQ(other.GetInt("max_health", 9), 9) << text;
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "RemoteConfig.json")) << text;
    }
}

// One bad number must not cost the player the whole tuning: the settings read whole before the
// fault stay, the rest come from the built-in table, and the line says where the fault is.
TEST_F(RemoteConfigTest, ADamagedFileKeepsWhatWasReadWholeOverTheBuiltInTable) {
    constexpr const char* builtIn = R"({"max_health": 5, "default_hints": 3,
        "timer_parameters": {"level_time_length": 90, "time_penalty": 5},
        "local_levels_config": "LevelsConfig"})";
    struct Case {
        // Empty means that no file is written at all.
        std::optional<std::string> text;
        int maxHealth;
        int hints;
        float timePenalty;
        const char* logged;
    };
    // In the first row 1e400 fills columns 44 to 48, so the fault is reported at its last
    // character. The 100000 brackets go far past the 64-level limit, but default_hints was read
    // before them and is kept. An array has no members to keep, so that row shows the built-in
    // values alone.
    const Case cases[] = {
        // The fault in the last member: everything before it is kept.
        {R"({"max_health": 4, "default_hints": 7, "x": 1e400})", 4, 7, 5.0f,
         "RemoteConfig.json: line 1, column 48: number overflow"},
        // The fault inside a nested member: that member comes from the built-in table whole.
        {R"({"max_health": 2, "timer_parameters": {"time_penalty": 9, "level_time_length": 9x}})",
         2, 3, 5.0f, "Kept from the file: max_health;"},
        // A value cut short by the fault ("4x") is not taken for the number before it.
        {R"({"default_hints": 6, "max_health": 4x, "y": 1})", 5, 6, 5.0f,
         "Kept from the file: default_hints;"},
        {"[1, 2]", 5, 3, 5.0f, "expected a JSON object"},
        {"{\"default_hints\": 6, \"deep\": " + std::string(100000, '[') + "}", 5, 6, 5.0f,
         "nest deeper than 64 levels"},
        {std::nullopt, 5, 3, 5.0f, "plays on its built-in tuning"},
    };
    for (const Case& c : cases) {
        // A folder for each case, so the row without a file does not find one left by the row
        // before.
        Engine::Testing::TempDirectory folder;
        Engine::Resources files{folder.Path()};
        if (c.text) folder.Write("RemoteConfig.json", *c.text);
        RemoteConfig other{files, builtIn};
        Engine::Log::Capture log;
        other.Init();
        frames.driver.AdvanceSeconds(2.0);
        EXPECT_EQ(other.GetInt("max_health", -1), c.maxHealth) << c.logged;
        EXPECT_EQ(other.GetInt("default_hints", -1), c.hints) << c.logged;
        EXPECT_EQ(other.GetString("local_levels_config", ""), "LevelsConfig") << c.logged;
        const nlohmann::json timer = other.GetObject<nlohmann::json>("timer_parameters", {});
        // Expected to be 5 in each row. In the second row the file's 9 was read before the fault,
        // but its enclosing member was damaged, and members are replaced whole at the top level.
        EXPECT_EQ(timer.value("time_penalty", -1.0f), c.timePenalty) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

// A file that reads is the tuning as it stands: the built-in table fills nothing in.
TEST_F(RemoteConfigTest, AGoodFileIsReadAsItIsWhateverTheBuiltInTable) {
    assets.Write("RemoteConfig.json", R"({"max_health": 1})");
    RemoteConfig other{resources, R"({"max_health": 5, "default_hints": 3})"};
    other.Init();
    frames.driver.AdvanceSeconds(2.0);
    EXPECT_EQ(other.GetInt("max_health", -1), 1);
    // The caller's -1 and not the built-in 3, although the table has this key.
    EXPECT_EQ(other.GetInt("default_hints", -1), -1);
}

TEST_F(RemoteConfigTest, GetIntConvertsNumbersTextAndBooleans) {
    Load(SampleConfig);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text has to
    // be a whole integer, spaces around it allowed, so "2.5" gives the default where the number
    // 2.5 does not. Null reads as 0, and 2^32 gives the default instead of wrapping to 0.
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"int", 3},         {"half_down", 2},    {"half_up", 4},        {"negative_half", -2},
        {"int_text", 7},    {"signed_text", 12}, {"negative_text", -4}, {"bad_text", -1},
        {"float_text", -1}, {"big", -1},         {"huge_float", -1},    {"nothing", 0},
        {"yes", 1},         {"no", 0},           {"record", -1},        {"list", -1},
        {"missing", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(config.GetInt(c.key, -1), c.expected) << c.key;
}

TEST_F(RemoteConfigTest, GetFloatReadsTextTheSameWhateverTheLocale) {
    // A locale whose decimal separator is a comma must not turn "2.5" into 25.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // Returns null and changes nothing when the locale is not installed; the checks then run under
    // the current one.
    const bool haveCommaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    Load(SampleConfig);
    EXPECT_FLOAT_EQ(config.GetFloat("float_text", -1), 2.5f);
    EXPECT_FLOAT_EQ(config.GetFloat("half_down", -1), 2.5f);
    EXPECT_FLOAT_EQ(config.GetFloat("int_text", -1), 7.0f);
    EXPECT_FLOAT_EQ(config.GetFloat("yes", -1), 1.0f);
    EXPECT_FLOAT_EQ(config.GetFloat("nothing", -1), 0.0f);
    EXPECT_FLOAT_EQ(config.GetFloat("bad_text", -1), -1.0f);
    EXPECT_FLOAT_EQ(config.GetFloat("record", -1), -1.0f);
    // The locale belongs to the whole process, so it must be put back for later tests. The checks
    // above are non-fatal, which ensures that this line is reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!haveCommaLocale) GTEST_LOG_(INFO) << "de_DE locale not installed; ran under C";
}

TEST_F(RemoteConfigTest, GetFloatOfA64BitIntegerIsTheNearestFloat) {
    // 2^60 + 2^36 + 1 lies just above the midpoint of two floats; through a double it loses the
    // 1, lands on the midpoint and rounds to even, down to 2^60. The nearest float is 2^60 + 2^37.
    Load(R"({"signed": 1152921573326323713, "negative": -1152921573326323713,
             "unsigned": 9223372586610589697, "exact": 16777216})");
    struct Case {
        const char* key;
        float expected;
    };
    // Floats just above 2^60 lie 2^37 apart and those above 2^63 lie 2^40 apart, so each large
    // input sits 1 past a midpoint. The third exceeds the signed 64-bit range and is held as
    // unsigned, a separate conversion. The last is 2^24, which a float holds exactly.
    const Case cases[] = {
        {"signed", 1152921642045800448.0f},
        {"negative", -1152921642045800448.0f},
        {"unsigned", 9223373136366403584.0f},  // 2^63 + 2^39 + 1 -> 2^63 + 2^40
        {"exact", 16777216.0f},
    };
    // Exact comparison is needed: EXPECT_FLOAT_EQ tolerates a few neighbouring floats and would
    // accept the wrongly rounded one.
    for (const Case& c : cases) EXPECT_EQ(config.GetFloat(c.key, -1), c.expected) << c.key;
}

TEST_F(RemoteConfigTest, GetBoolAndGetStringFollowTheValueKinds) {
    Load(SampleConfig);
    EXPECT_TRUE(config.GetBool("true_text", false));
    // Spaces and letter case are ignored. The default is the opposite of the expected result, so
    // the answer must come from the value.
    EXPECT_FALSE(config.GetBool("false_text", true));
    // Asked with both defaults, because getting each one back shows that "yes" is not understood
    // as a boolean.
    EXPECT_TRUE(config.GetBool("yes_text", true));
    EXPECT_FALSE(config.GetBool("yes_text", false));
    EXPECT_TRUE(config.GetBool("two", false));
    EXPECT_FALSE(config.GetBool("zero", true));
    EXPECT_FALSE(config.GetBool("nothing", true));
    EXPECT_TRUE(config.GetBool("list", true));
    EXPECT_FALSE(config.GetBool("list", false));

    // Text comes back untrimmed, unlike in the numeric and boolean getters.
    EXPECT_EQ(config.GetString("int_text", "d"), " 7 ");
    EXPECT_EQ(config.GetString("nothing", "d"), "") << "null is an empty text, not the default";
    // A number is not turned into text.
    EXPECT_EQ(config.GetString("int", "d"), "d");
}

TEST_F(RemoteConfigTest, GetColorTakesOnlyColourText) {
    Load(SampleConfig);
    const Engine::UI::Color fallback{0.1f, 0.2f, 0.3f, 0.4f};
    const Engine::UI::Color color = config.GetColor("color", fallback);
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 0.0f);
    // The alpha byte 80 is 128 of 255, about 0.502, hence the tolerance around 0.5.
    EXPECT_NEAR(color.a, 0.5f, 0.003f);
    EXPECT_FLOAT_EQ(config.GetColor("color_name", fallback).b, 128.0f / 255.0f);
    // The number 255 is refused even though it could be read as a colour value; null gives the
    // fallback here, not a zero colour.
    for (const char* key : {"color_number", "color_bad", "nothing", "missing"}) {
        EXPECT_EQ(config.GetColor(key, fallback), fallback) << key;
    }
}

TEST_F(RemoteConfigTest, GetObjectConvertsNestedObjectsButNotJsonHeldInText) {
    Load(SampleConfig);
    const Record fallback{-1, "default"};
    EXPECT_EQ(config.GetObject("record", fallback), (Record{1, "x"}));
    // The text holds the same JSON as "record", but it is not parsed a second time.
    EXPECT_EQ(config.GetObject("record_text", fallback), fallback);
    EXPECT_EQ(config.GetObject("list", fallback), fallback);
    EXPECT_EQ(config.GetObject("missing", fallback), fallback);
}

// Numbers read as numbers convert like the library's get, but a value outside the type's range
// (whose conversion would be undefined) gives the default, as any other failure does.
TEST_F(RemoteConfigTest, GetObjectOfANumberTypeGivesTheDefaultOutsideItsRange) {
    Load(SampleConfig);
    EXPECT_EQ(config.GetObject<int>("int", -1), 3);
    EXPECT_EQ(config.GetObject<int>("half_up", -1), 3) << "truncated, like the library";
    EXPECT_EQ(config.GetObject<int>("huge_float", -1), -1);
    EXPECT_EQ(config.GetObject<int>("big", -1), -1);
    EXPECT_EQ(config.GetObject<std::int64_t>("big", -1), 4294967296);
    // -2.5 truncates to -2, which an unsigned type cannot hold, so the default 7 comes back.
    EXPECT_EQ(config.GetObject<unsigned>("negative_half", 7u), 7u);
    // 1e300 is beyond the largest float, about 3.4e38, but within a double, so the requested type
    // decides.
    EXPECT_EQ(config.GetObject<float>("huge_float", -1.0f), -1.0f);
    EXPECT_EQ(config.GetObject<double>("huge_float", -1.0), 1e300);
    EXPECT_EQ(config.GetObject<float>("half_down", -1.0f), 2.5f);
    EXPECT_EQ(config.GetObject<bool>("yes", false), true);
    EXPECT_EQ(config.GetObject<int>("int_text", -1), -1) << "text is not a number here";
    // Null gives the default here, whereas GetInt reads it as 0.
    EXPECT_EQ(config.GetObject<int>("nothing", -1), -1);
}

TEST_F(RemoteConfigTest, DestroyingTheStoreWhileItLoadsResumesNothing) {
    assets.Write("RemoteConfig.json", R"({"max_health": 5})");
    // Declared outside the block so that the task outlives the store it came from.
    Engine::Task<bool> ready;
    {
        RemoteConfig shortLived{resources};
        shortLived.Init();
        ready = shortLived.InitializeTask();
    }
    // Nobody can complete the wait for a store that is gone: its waiters are cancelled.
    EXPECT_TRUE(ready.IsCanceled());
    // Runs past the point where the two-second delay would have ended, so a continuation still
    // tied to the destroyed store would show itself here.
    frames.driver.AdvanceSeconds(3.0);
    EXPECT_EQ(frames.scheduler.PendingDelayCount(), 0u);
}

}  // namespace
