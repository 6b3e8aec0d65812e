/*
 * Checks the default advertising service, which picks among the banner, interstitial and rewarded
 * video services registered in the host's container. The fixture builds and configures a host with
 * the Advertising log bit on, and tests register their doubles afterwards, so services are looked
 * up after configuration. With no usable service the calls must still answer: queries give
 * fallback values and show requests report NotAvailable to their callback.
 */
#include <gtest/gtest.h>

#include "service_host/AppHost.h"
#include "service_host/advertising/CommonAdvertising.h"
#include "service_host/ioc/ServiceContainerExtension.h"
#include "tests/service_host/HostTestSupport.h"

namespace Quorvel::Foundation::Advertising {
namespace {

// Availability and display are set independently, so a test can tell which of the two a call goes
// by. The size and position differ from the fallbacks of 0 x 0 and Bottom.
struct Banner final : IBannerService {
    Banner(bool available, bool displaying) : available(available), displaying(displaying) {}
    BannerSize GetBannerSize() const override { return {320, 50}; }
    BannerPosition GetBannerPosition() const override { return BannerPosition::Top; }
    bool IsBannerDisplaying() const override { return displaying; }
    bool IsBannerAvailable() const override { return available; }
    void ShowBanner() override { ++shown; }
    void HideBanner() override { ++hidden; }
    bool available;
    bool displaying;
    int shown = 0;
    int hidden = 0;
};

class CommonAdvertisingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: rebuilding the host discards its slots, and Configure freezes them,
        // so the logger has to be set between the two. Mask 8 is the Advertising bit alone.
        Testing::FreshHost(8);
        AppHost::SetLogging(log);
        AppHost::Configure();
    }
    // Binds the service under the named abstraction only. The container may still be changed after
    // Configure; only the host's slots are frozen.
    template <class TAbstraction, class T>
    void Register(const std::shared_ptr<T>& service) {
        IoC::ServiceContainerExtension::CreateServiceDescriptor(*AppHost::ServiceContainer(),
                                                                service)
            .template BindTo<TAbstraction>()
            .Add();
    }
    std::shared_ptr<Testing::RecordingLogging> log = std::make_shared<Testing::RecordingLogging>();
};

TEST_F(CommonAdvertisingTest, WithNoServiceEverythingFallsBack) {
    IAdvertising& ads = *AppHost::Advertising();
    // Starts from values that are not the fallbacks, so the checks below prove that both output
    // arguments are overwritten even when the answer is false.
    BannerSize size{1, 1};
    BannerPosition position = BannerPosition::Top;
    EXPECT_FALSE(ads.IsBannerDisplaying(size, position));
    EXPECT_EQ(size, (BannerSize{0, 0}));
    EXPECT_EQ(position, BannerPosition::Bottom);
    EXPECT_FALSE(ads.IsBannerAvailable());
    EXPECT_FALSE(ads.IsInterstitialAvailable());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());

    std::vector<InterstitialResult> interstitials;
    std::vector<RewardedVideoResult> videos;
    ads.ShowInterstitial([&](InterstitialResult r) { interstitials.push_back(r); });
    ads.ShowRewardedVideo([&](RewardedVideoResult r) { videos.push_back(r); });
    ads.ShowBanner();
    ads.ShowInterstitial(nullptr);  // no callback: nothing to call
    EXPECT_EQ(interstitials, std::vector<InterstitialResult>{InterstitialResult::NotAvailable});
    EXPECT_EQ(videos, std::vector<RewardedVideoResult>{RewardedVideoResult::NotAvailable});
    // Each request is logged, whether or not anyone serves it, including the one without a
    // callback. The four queries above write nothing.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"[Foundation.Advertising] interstitial requested",
                                        "[Foundation.Advertising] rewarded video requested",
                                        "[Foundation.Advertising] banner show requested",
                                        "[Foundation.Advertising] interstitial requested"}));
}

TEST_F(CommonAdvertisingTest, TheFirstAvailableBannerServiceIsUsed) {
    // The first double is displaying but unavailable, the second is the reverse. Show and hide
    // must skip the first despite its earlier registration.
    auto first = std::make_shared<Banner>(false, true);
    auto second = std::make_shared<Banner>(true, false);
    Register<IBannerService>(first);
    Register<IBannerService>(second);
    IAdvertising& ads = *AppHost::Advertising();

    ads.ShowBanner();
    ads.HideBanner();
    // Neither counter ever goes down, so a sum of 0 means both are 0.
    EXPECT_EQ(first->shown + first->hidden, 0);
    EXPECT_EQ(second->shown, 1);
    EXPECT_EQ(second->hidden, 1);
    EXPECT_TRUE(ads.IsBannerAvailable());

    // Display, not availability, answers IsBannerDisplaying.
    BannerSize size;
    BannerPosition position = BannerPosition::Bottom;
    // Only the unavailable first service is displaying, yet the answer is true and both output
    // arguments are filled.
    EXPECT_TRUE(ads.IsBannerDisplaying(size, position));
    EXPECT_EQ(size, (BannerSize{320, 50}));
    EXPECT_EQ(position, BannerPosition::Top);
}

// The double answers within the call. A single Succeeded shows that the callback was passed on and
// that no NotAvailable was added to it.
TEST_F(CommonAdvertisingTest, AnAvailableInterstitialServiceGetsTheCallback) {
    struct Interstitial final : IInterstitialService {
        bool IsInterstitialAvailable() const override { return true; }
        void ShowInterstitial(std::function<void(InterstitialResult)> onResult) override {
            onResult(InterstitialResult::Succeeded);
        }
    };
    Register<IInterstitialService>(std::make_shared<Interstitial>());
    std::vector<InterstitialResult> results;
    AppHost::Advertising()->ShowInterstitial([&](InterstitialResult r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<InterstitialResult>{InterstitialResult::Succeeded});
}

}  // namespace
}  // namespace Quorvel::Foundation::Advertising
