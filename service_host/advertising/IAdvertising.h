#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "service_host/advertising/BannerPosition.h"
#include "service_host/advertising/BannerSize.h"
#include "service_host/advertising/IBannerService.h"
#include "service_host/advertising/IInterstitialService.h"
#include "service_host/advertising/IRewardedVideoService.h"
#include "service_host/advertising/InterstitialResult.h"
#include "service_host/advertising/RewardedVideoResult.h"
#include "service_host/ioc/IServiceContainer.h"

namespace Quorvel::Foundation::Advertising {

// Advertising over the services the host's container holds. Each operation exists for the
// default service abstraction and, as a template, for any abstraction with the same members.
class IAdvertising {
public:
    virtual ~IAdvertising() = default;

    virtual bool IsBannerAvailable() = 0;
    // Size (0, 0) and Bottom unless a service is displaying a banner.
    virtual bool IsBannerDisplaying(BannerSize& size, BannerPosition& position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    // Calls `onResult` with NotAvailable when no service can show one.
    virtual void ShowInterstitial(std::function<void(InterstitialResult)> onResult) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(std::function<void(RewardedVideoResult)> onResult) = 0;

    template <class TService>
    bool IsBannerAvailable();
    template <class TService>
    bool IsBannerDisplaying(BannerSize& size, BannerPosition& position);
    template <class TService>
    void ShowBanner();
    template <class TService>
    void HideBanner();
    template <class TService>
    bool IsInterstitialAvailable();
    template <class TService>
    void ShowInterstitial(std::function<void(InterstitialResult)> onResult);
    template <class TService>
    bool IsRewardedVideoAvailable();
    template <class TService>
    void ShowRewardedVideo(std::function<void(RewardedVideoResult)> onResult);

protected:
    // The container the templates read; the host's, for the common facade.
    virtual const IoC::IServiceContainer& Services() const = 0;
    virtual void LogRequest(std::string_view line) const = 0;
};

}  // namespace Quorvel::Foundation::Advertising

#include "service_host/advertising/IAdvertising.inl"
