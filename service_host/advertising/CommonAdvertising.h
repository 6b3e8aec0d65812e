/*
 * Turns each non-template advertising call into the template of the same name, instantiated with
 * the default service abstraction. The templates come from the base class and reach the container
 * through the protected hooks below, which read the host's current state.
 */
#pragma once

#include "service_host/advertising/IAdvertising.h"

namespace Quorvel::Foundation::Advertising {

// The host's default advertising: no state; every call asks the host's container.
class CommonAdvertising final : public IAdvertising {
public:
    using IAdvertising::HideBanner;
    using IAdvertising::IsBannerAvailable;
    using IAdvertising::IsBannerDisplaying;
    using IAdvertising::IsInterstitialAvailable;
    using IAdvertising::IsRewardedVideoAvailable;
    using IAdvertising::ShowBanner;
    using IAdvertising::ShowInterstitial;
    using IAdvertising::ShowRewardedVideo;

    // The explicit template argument picks the inherited template rather than this override, so
    // the call does not recurse. It relies on the using-declarations above, because an override
    // would otherwise hide the base overloads of its name.
    bool IsBannerAvailable() override { return IsBannerAvailable<IBannerService>(); }
    bool IsBannerDisplaying(BannerSize& size, BannerPosition& position) override {
        return IsBannerDisplaying<IBannerService>(size, position);
    }
    void ShowBanner() override { ShowBanner<IBannerService>(); }
    void HideBanner() override { HideBanner<IBannerService>(); }
    bool IsInterstitialAvailable() override {
        return IsInterstitialAvailable<IInterstitialService>();
    }
    void ShowInterstitial(std::function<void(InterstitialResult)> onResult) override {
        // The callback is taken by value and moved on, which spares a copy of whatever it
        // captured.
        ShowInterstitial<IInterstitialService>(std::move(onResult));
    }
    bool IsRewardedVideoAvailable() override {
        return IsRewardedVideoAvailable<IRewardedVideoService>();
    }
    void ShowRewardedVideo(std::function<void(RewardedVideoResult)> onResult) override {
        ShowRewardedVideo<IRewardedVideoService>(std::move(onResult));
    }

protected:
    const IoC::IServiceContainer& Services() const override;
    void LogRequest(std::string_view line) const override;
};

}  // namespace Quorvel::Foundation::Advertising
