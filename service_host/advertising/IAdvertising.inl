// Template members of IAdvertising; included at the end of IAdvertising.h.

namespace Quorvel::Foundation::Advertising {

template <class TService>
bool IAdvertising::IsBannerAvailable() {
    auto services = Services().GetServices<TService>();
    if (!services) return false;
    for (TService& service : *services) {
        if (service.IsBannerAvailable()) return true;
    }
    return false;
}

template <class TService>
bool IAdvertising::IsBannerDisplaying(BannerSize& size, BannerPosition& position) {
    size = BannerSize{};
    position = BannerPosition::Bottom;
    auto services = Services().GetServices<TService>();
    if (!services) return false;
    for (TService& service : *services) {
        if (!service.IsBannerDisplaying()) continue;
        size = service.GetBannerSize();
        position = service.GetBannerPosition();
        return true;
    }
    return false;
}

template <class TService>
void IAdvertising::ShowBanner() {
    LogRequest("[Foundation.Advertising] banner show requested");
    auto services = Services().GetServices<TService>();
    if (!services) return;
    for (TService& service : *services) {
        if (service.IsBannerAvailable()) {
            service.ShowBanner();
            return;
        }
    }
}

template <class TService>
void IAdvertising::HideBanner() {
    LogRequest("[Foundation.Advertising] banner hide requested");
    auto services = Services().GetServices<TService>();
    if (!services) return;
    // Availability, not display, picks the service.
    for (TService& service : *services) {
        if (service.IsBannerAvailable()) {
            service.HideBanner();
            return;
        }
    }
}

template <class TService>
bool IAdvertising::IsInterstitialAvailable() {
    auto services = Services().GetServices<TService>();
    if (!services) return false;
    for (TService& service : *services) {
        if (service.IsInterstitialAvailable()) return true;
    }
    return false;
}

template <class TService>
void IAdvertising::ShowInterstitial(std::function<void(InterstitialResult)> onResult) {
    LogRequest("[Foundation.Advertising] interstitial requested");
    if (auto services = Services().GetServices<TService>()) {
        for (TService& service : *services) {
            if (service.IsInterstitialAvailable()) {
                service.ShowInterstitial(std::move(onResult));
                return;
            }
        }
    }
    if (onResult) onResult(InterstitialResult::NotAvailable);
}

template <class TService>
bool IAdvertising::IsRewardedVideoAvailable() {
    auto services = Services().GetServices<TService>();
    if (!services) return false;
    for (TService& service : *services) {
        if (service.IsRewardedVideoAvailable()) return true;
    }
    return false;
}

template <class TService>
void IAdvertising::ShowRewardedVideo(std::function<void(RewardedVideoResult)> onResult) {
    LogRequest("[Foundation.Advertising] rewarded video requested");
    if (auto services = Services().GetServices<TService>()) {
        for (TService& service : *services) {
            if (service.IsRewardedVideoAvailable()) {
                service.ShowRewardedVideo(std::move(onResult));
                return;
            }
        }
    }
    if (onResult) onResult(RewardedVideoResult::NotAvailable);
}

}  // namespace Quorvel::Foundation::Advertising
