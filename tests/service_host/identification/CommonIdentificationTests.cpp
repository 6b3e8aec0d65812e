/*
 * Registers up to two user-ID providers in a freshly configured host and checks what
 * AppHost::Identification() answers, including the exact lines it logs when the call succeeds.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "service_host/AppHost.h"
#include "service_host/identification/CommonIdentification.h"
#include "service_host/identification/IIdentificationService.h"
#include "service_host/ioc/ServiceContainerExtension.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation::Identification {
namespace {

// An empty id stands for a provider that is not ready: UserID throws instead of returning an empty
// string.
struct Provider final : IIdentificationService {
    explicit Provider(std::string id) : id(std::move(id)) {}
    std::string UserID() const override {
        if (id.empty()) throw std::logic_error("not initialized yet");
        return id;
    }
    std::string id;
};

class CommonIdentificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::FreshHost(64);
        AppHost::SetLogging(log);
        AppHost::Configure();
    }
    // Runs after SetUp has configured the host, so identification must also find providers that
    // are added later.
    void Register(std::string id) {
        IoC::ServiceContainerExtension::CreateServiceDescriptor(
            *AppHost::ServiceContainer(), std::make_shared<Provider>(std::move(id)))
            .BindTo<IIdentificationService>()
            .Add();
    }
    std::shared_ptr<Testing::RecordingLogging> log = std::make_shared<Testing::RecordingLogging>();
};

TEST_F(CommonIdentificationTest, WithoutAProvider) {
    EXPECT_FALSE(AppHost::Identification()->IsAvailable());
    EXPECT_EQ(AppHost::Identification()->UserID(), std::nullopt);
    // The whole list is compared, so an extra or reordered line fails too. Without a provider
    // there is no line reporting an ID.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"[Foundation.Identification] availability: False",
                                        "[Foundation.Identification] trying to get user ID"}));
}

TEST_F(CommonIdentificationTest, TheLatestProviderAnswers) {
    Register("1650000000000-1234567");
    Register("1650000000000-7654321");
    EXPECT_TRUE(AppHost::Identification()->IsAvailable());
    // Both providers are registered for the same interface, and the one added last wins.
    EXPECT_EQ(AppHost::Identification()->UserID(), "1650000000000-7654321");
    EXPECT_EQ(log->lines, (std::vector<std::string>{
                              "[Foundation.Identification] availability: True",
                              "[Foundation.Identification] trying to get user ID",
                              "[Foundation.Identification] user ID: '1650000000000-7654321'"}));
}

TEST_F(CommonIdentificationTest, AProviderErrorReachesTheCaller) {
    Register("");
    // The exception passes through unchanged. It is not turned into nullopt, which is the answer
    // when no provider exists.
    EXPECT_THROW(AppHost::Identification()->UserID(), std::logic_error);
}

}  // namespace
}  // namespace Quorvel::Foundation::Identification
