#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "service_host/AppHost.h"
#include "service_host/AppHostSettings.h"
#include "service_host/initialization/DelayInitializer.h"
#include "service_host/logging/LoggingExtensions.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation {
namespace {

using Logging::LoggingModules;
using Testing::UseTextResources;

// The mask and the backup flag differ from their defaults of 0 and true, so the values found must
// come from the asset. The second initializer leaves out "delay" and must still be accepted.
TEST(AppHostSettingsTest, ReadsTheAssetAndTheInitializersItLists) {
    UseTextResources({{"AppHostSettings",
                       R"({"initializers": ["Initializers/Short", "Initializers/Long"],
              "debugLoggingMask": 6, "isBuildBackupEnabled": false})"},
                      {"Initializers/Short", R"({"type": "DelayInitializer", "delay": 0.25})"},
                      {"Initializers/Long", R"({"type": "DelayInitializer"})"}});
    const AppHostSettings* settings = AppHostSettings::Instance();
    ASSERT_NE(settings, nullptr);
    // The second read gives the very same object, so the settings are not rebuilt on each call.
    EXPECT_EQ(settings, AppHostSettings::Instance());
    EXPECT_EQ(settings->DebugLoggingMask(), 6);
    EXPECT_FALSE(settings->IsBuildBackupEnabled());
    // A fatal check, because the next statement indexes the list.
    ASSERT_EQ(settings->Initializers().size(), 2u);
    // The list holds initializers by their interface. The cast gives null if the "type" text had
    // produced some other class.
    auto* first =
        dynamic_cast<Initialization::DelayInitializer*>(settings->Initializers()[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Delay(), 0.25f);
    // 6 is 2 + 4: the AppHost bit and the Analytics bit. Custom has its bit outside the mask and
    // stays off.
    EXPECT_TRUE(settings->IsModuleLoggingEnabled(LoggingModules::AppHost));
    EXPECT_TRUE(settings->IsModuleLoggingEnabled(LoggingModules::Analytics));
    EXPECT_FALSE(settings->IsModuleLoggingEnabled(LoggingModules::Custom));
    // Each pipeline is new and holds a copy of the list.
    EXPECT_NE(settings->Initializer(), settings->Initializer());
}

// An empty object is a valid asset, unlike a missing one, so Instance() is not null and each
// absent field takes its default.
TEST(AppHostSettingsTest, DefaultsWhenFieldsAreAbsent) {
    UseTextResources({{"AppHostSettings", "{}"}});
    const AppHostSettings* settings = AppHostSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->DebugLoggingMask(), 0);
    EXPECT_TRUE(settings->IsBuildBackupEnabled());
    EXPECT_TRUE(settings->Initializers().empty());
}

TEST(AppHostSettingsTest, BadAssetsAreLoggedByFileAndTheHostStillRuns) {
    struct Case {
        std::map<std::string, std::string, std::less<>> texts;
        // False where the asset as a whole is unusable and Instance() is null; true where only a
        // part of it was dropped.
        bool hasSettings;
        // The number of initializers that survive, compared only when there are settings.
        std::size_t initializers;
        std::string logged;
    };
    // Two number limits are at work. 1e400 is beyond a double, so parsing itself fails, and the
    // reported column is that of the number's last digit: 26 in the settings text, 43 in the
    // initializer text. 1e300 fits a double but not a float, so it parses and is refused later, by
    // the check on "delay". The cases listing Initializers/Ok after a bad entry show that loading
    // goes on past the failure.
    const Case cases[] = {
        {{}, false, 0, "AppHostSettings.json is missing"},
        {{{"AppHostSettings", "{ \"initializers\": [ "}}, false, 0, "AppHostSettings.json"},
        {{{"AppHostSettings", "[1, 2]"}}, false, 0, "AppHostSettings.json"},
        {{{"AppHostSettings", R"({"debugLoggingMask": 1e400})"}},
         false,
         0,
         "AppHostSettings.json: line 1, column 26: number overflow"},
        {{{"AppHostSettings", R"({"initializers": ["Initializers/Big", "Initializers/Ok"]})"},
          {"Initializers/Big", R"({"type": "DelayInitializer", "delay": 1e400})"},
          {"Initializers/Ok", R"({"type": "DelayInitializer", "delay": 0})"}},
         true,
         1,
         "Initializers/Big.json: line 1, column 43: number overflow"},
        // As a float 1e300 is infinity: an endless wait.
        {{{"AppHostSettings", R"({"initializers": ["Initializers/Far"]})"},
          {"Initializers/Far", R"({"type": "DelayInitializer", "delay": 1e300})"}},
         true,
         0,
         "Initializers/Far.json: \"delay\" must be a number of seconds"},
        {{{"AppHostSettings", R"({"initializers": ["Initializers/Gone"]})"}},
         true,
         0,
         "initializer asset Initializers/Gone.json is missing"},
        {{{"AppHostSettings", R"({"initializers": ["Initializers/Odd", "Initializers/Ok"]})"},
          {"Initializers/Odd", R"({"type": "Teleporter"})"},
          {"Initializers/Ok", R"({"type": "DelayInitializer", "delay": 0})"}},
         true,
         1,
         "Initializers/Odd.json: unknown initializer type \"Teleporter\""},
        {{{"AppHostSettings", R"({"debugLoggingMask": "all"})"}},
         true,
         0,
         "\"debugLoggingMask\" must be a 32-bit integer"},
    };
    for (const Case& c : cases) {
        // The capture and the frame context are made anew for each case, so an error logged by an
        // earlier case cannot satisfy this one.
        Engine::Log::Capture log;
        Engine::TestFrameContext frames;
        UseTextResources(c.texts);
        const AppHostSettings* settings = AppHostSettings::Instance();
        EXPECT_EQ(settings != nullptr, c.hasSettings) << c.logged;
        if (settings) {
            EXPECT_EQ(settings->Initializers().size(), c.initializers) << c.logged;
            // No case supplies a usable mask, so the default of 0 holds, also where the field was
            // the text "all".
            EXPECT_EQ(settings->DebugLoggingMask(), 0);
        }
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, c.logged)) << c.logged;

        // The host comes up regardless, with what could be read.
        Utils::EngineCancellationTokenSourceTestAccess::Reset();
        // The host is rebuilt only after this case's texts are in place, the same order FreshHost
        // keeps.
        AppHostTestAccess::Reset();
        Engine::Task<> initialized = AppHost::Initialize();
        // One advance must be enough: the surviving initializers have a delay of 0, and the
        // refused ones must not hold the host up.
        frames.driver.Advance(1);
        EXPECT_TRUE(initialized.IsCompletedSuccessfully()) << c.logged;
        // Asking about a module must also work when Instance() is null; the answer is then that it
        // is off.
        EXPECT_FALSE(Logging::LoggingExtensions::IsEnabled(LoggingModules::Analytics));
    }
}

// A hostile file neither overflows the stack nor floods the log: too deep a value is refused
// by the parser, and a huge wrong-typed one is quoted by a short prefix.
TEST(AppHostSettingsTest, DeepOrHugeValuesAreRefusedWithShortLines) {
    struct Case {
        std::string text;
        bool hasSettings;
        std::string logged;
    };
    const Case cases[] = {
        {"{\"debugLoggingMask\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         false, "nest deeper than"},
        {"{\"initializers\": [" + std::string(80000, '[') + std::string(80000, ']') + "]}", false,
         "nest deeper than"},
        {"{\"debugLoggingMask\": \"" + std::string(50'000'000, '7') + "\"}", true,
         "\"debugLoggingMask\" must be a 32-bit integer, not \"777"},
        {"{\"isBuildBackupEnabled\": [" + std::string(20, '[') + "\"" +
             std::string(1'000'000, 'x') + "\"" + std::string(20, ']') + "]}",
         true, "\"isBuildBackupEnabled\" must be true or false, not [[[["},
    };
    for (const Case& c : cases) {
        Engine::Log::Capture log;
        UseTextResources({{"AppHostSettings", c.text}});
        EXPECT_EQ(AppHostSettings::Instance() != nullptr, c.hasSettings) << c.logged;
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, c.logged)) << c.logged;
        for (const Engine::Log::Line& line : log.Lines()) {
            EXPECT_LT(line.text.size(), 200u) << line.text.substr(0, 200);
        }
    }
}

// Mask 4 has the Analytics bit alone. The other six modules are tried one by one, so an overlap
// between their bits and 4 would show up as an extra line.
TEST(AppHostSettingsTest, TheMaskPicksTheModulesWhoseLinesAreWritten) {
    Testing::RecordingLogging log;
    Testing::UseMask(4);
    Logging::LoggingExtensions::Log(log, LoggingModules::Analytics, "analytics line");
    for (LoggingModules other : {LoggingModules::Custom, LoggingModules::AppHost,
                                 LoggingModules::Advertising, LoggingModules::RemoteConfig,
                                 LoggingModules::Identification, LoggingModules::Localization}) {
        Logging::LoggingExtensions::Log(log, other, "other line");
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{"analytics line"});

    // The same logger is kept while the mask changes, so the count staying at 1 shows that the new
    // mask applies from the next call.
    Testing::UseMask(0);
    Logging::LoggingExtensions::Log(log, LoggingModules::Analytics, "analytics line");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AppHostSettingsTest, AMaskOverrideReplacesTheAssetsMaskAndKeepsItsInitializers) {
    Engine::Log::Capture log;
    Testing::UseTextResources(
        {{"AppHostSettings",
          R"({"initializers": ["Initializers/DelayInitializer"], "debugLoggingMask": 2})"},
         {"Initializers/DelayInitializer", R"({"type": "DelayInitializer", "delay": 0})"}});
    ASSERT_NE(AppHostSettings::Instance(), nullptr);
    // Counted before the override, so that the later comparison shows the list was carried over
    // and not emptied.
    const std::size_t initializers = AppHostSettings::Instance()->Initializers().size();
    EXPECT_EQ(AppHostSettings::Instance()->DebugLoggingMask(), 2);

    AppHostSettings::OverrideDebugLoggingMask(0xff);
    ASSERT_NE(AppHostSettings::Instance(), nullptr);
    EXPECT_EQ(AppHostSettings::Instance()->DebugLoggingMask(), 0xff);
    EXPECT_EQ(AppHostSettings::Instance()->Initializers().size(), initializers);

    // A missing asset still gets the tester's mask, with no initializer.
    Testing::UseTextResources({});
    // Without an override a missing asset gives a null Instance(). With one there must be an
    // object to carry the mask, so 0xff survives the change of resources.
    ASSERT_NE(AppHostSettings::Instance(), nullptr);
    EXPECT_EQ(AppHostSettings::Instance()->DebugLoggingMask(), 0xff);
    EXPECT_TRUE(AppHostSettings::Instance()->Initializers().empty());

    // The override outlasts a change of resources, so it has to be withdrawn here or it would hide
    // the masks of later tests. The mask 2 read back below proves that it is gone.
    AppHostSettings::OverrideDebugLoggingMask(std::nullopt);
    Testing::UseMask(2);
    EXPECT_EQ(AppHostSettings::Instance()->DebugLoggingMask(), 2);
}

}  // namespace
}  // namespace Quorvel::Foundation
