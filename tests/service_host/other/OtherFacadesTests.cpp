// The remote-configuration and localization facades.

#include <gtest/gtest.h>

#include "service_host/AppHost.h"
#include "service_host/ioc/ServiceContainerExtension.h"
#include "service_host/localization/CommonLocalization.h"
#include "service_host/remote_config/CommonRemoteConfig.h"
#include "service_host/remote_config/IRemoteConfigService.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation {
namespace {

// Answers from a JSON object and hands the stored value over whatever its type. A value of the
// wrong type is therefore found here and has to be turned down by the typed lookup.
struct Remote final : RemoteConfig::IRemoteConfigService {
    explicit Remote(Engine::Json::Value values) : values(std::move(values)) {}
    using IRemoteConfigService::TryGetValue;
    // Declaring this overload hides the base class's others of the same name, so the using
    // declaration above brings them back.
    bool TryGetValue(std::string_view key, Engine::Json::Value& value) override {
        auto found = values.find(key);
        if (found == values.end()) return false;
        value = *found;
        return true;
    }
    Engine::Json::Value values;
};

// Knows the single id "play" and ignores the culture. The font shows whether isBold was passed
// through.
struct Texts final : Localization::ILocalizationService {
    bool TryGetValue(const Localization::CultureInfo&, std::string_view id, bool isBold,
                     std::optional<std::string>& value, std::optional<std::string>& font) override {
        // Both outputs are left as they were, so clearing stale values is not done here.
        if (id != "play") return false;
        value = "Play";
        font = isBold ? "DejaVuSans-Bold" : "DejaVuSans";
        return true;
    }
};

class OtherFacadesTest : public ::testing::Test {
protected:
    // The host is reached through static calls and outlives a test, so each one starts from a
    // fresh host. The log is put in place before Configure runs.
    void SetUp() override {
        Testing::FreshHost(32 | 128);
        AppHost::SetLogging(log);
        AppHost::Configure();
    }
    // The abstraction is named by the caller and T is deduced. The descriptor's type depends on T,
    // which is why the call to BindTo needs the template keyword.
    template <class TAbstraction, class T>
    void Register(std::shared_ptr<T> service) {
        IoC::ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(),
                                                                std::move(service))
            .template BindTo<TAbstraction>()
            .Add();
    }
    // The test keeps its own reference to the log, so it can read the lines the host wrote.
    std::shared_ptr<Testing::RecordingLogging> log = std::make_shared<Testing::RecordingLogging>();
};

TEST_F(OtherFacadesTest, WithNoServiceNothingIsFound) {
    int number = 7;
    EXPECT_FALSE(AppHost::RemoteConfig()->TryGetValue("level_time", number));
    // A failed lookup overwrites the caller's 7 with 0, so the old content must not be relied on
    // as a default.
    EXPECT_EQ(number, 0);
    std::optional<std::string> value = "stale";
    std::optional<std::string> font = "stale";
    EXPECT_FALSE(AppHost::Localization()->TryGetValue({"en", "US"}, "play", false, value, font));
    EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(font, std::nullopt);
    // The whole list is compared: a miss logs the request and nothing more, and setting up the
    // host adds no lines of its own.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{
                  "[Foundation.RemoteConfig] requesting remote value for key 'level_time'",
                  "[Foundation.Localization] trying to get value for ID 'play'"}));
}

TEST_F(OtherFacadesTest, TheFirstServiceWithAnAnswerOfTheTypeWins) {
    // Services are asked in registration order. For "level_time" as an int the first holds text
    // and is passed over, so the second gives 60. For "hints" the first has no entry, the second
    // gives 3, and the 9 of the third is not used.
    Register<RemoteConfig::IRemoteConfigService>(
        std::make_shared<Remote>(Engine::Json::Value{{"level_time", "sixty"}}));
    Register<RemoteConfig::IRemoteConfigService>(
        std::make_shared<Remote>(Engine::Json::Value{{"level_time", 60}, {"hints", 3}}));
    Register<RemoteConfig::IRemoteConfigService>(
        std::make_shared<Remote>(Engine::Json::Value{{"hints", 9}}));
    int number = 0;
    EXPECT_TRUE(AppHost::RemoteConfig()->TryGetValue("level_time", number));
    EXPECT_EQ(number, 60);
    EXPECT_TRUE(AppHost::RemoteConfig()->TryGetValue("hints", number));
    EXPECT_EQ(number, 3);
    std::string text;
    // The same key read as text stops at the first service, so the winner depends on the type
    // asked for.
    EXPECT_TRUE(AppHost::RemoteConfig()->TryGetValue("level_time", text));
    EXPECT_EQ(text, "sixty");
}

TEST_F(OtherFacadesTest, LocalizationReturnsTheServicesTextAndFont) {
    Register<Localization::ILocalizationService>(std::make_shared<Texts>());
    std::optional<std::string> value;
    std::optional<std::string> font;
    EXPECT_TRUE(AppHost::Localization()->TryGetValue({"en", "US"}, "play", true, value, font));
    EXPECT_EQ(value, "Play");
    EXPECT_EQ(font, "DejaVuSans-Bold");
    // Only the last line is checked, as the request line comes before it. The wording is compared
    // letter for letter.
    EXPECT_EQ(log->lines.back(), "[Foundation.Localization] retrived value 'Play' for ID 'play'");
}

}  // namespace
}  // namespace Quorvel::Foundation
