#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics_modules/amplitude/AmplitudeServiceSettings.h"
#include "analytics_modules/amplitude/IAmplitudeClient.h"
#include "service_host/analytics/IAnalyticsService.h"
#include "service_host/analytics/IAnalyticsUserPropertiesService.h"

namespace Quorvel::Modules::AmplitudeSDK {

// Forwards every analytics event unchanged, and user properties by their kind, to the
// Amplitude client.
class AmplitudeService final : public Foundation::Analytics::IAnalyticsService,
                               public Foundation::Analytics::IAnalyticsUserPropertiesService {
public:
    static constexpr std::string_view LogPrefix = "[AmplitudeService]";

    // Fixes the user ID: the identification facade's when `isCustomUserID` (possibly none).
    explicit AmplitudeService(AmplitudeServiceSettings settings,
                              std::shared_ptr<IAmplitudeClient> client = nullptr);

    // Debug logging on, the client initialized with the key, then the user ID when there is one.
    void Initialize();

    void SendEvent(const Foundation::Analytics::IAnalyticsEvent& analyticsEvent) override;

    using IAnalyticsUserPropertiesService::AddUserProperty;
    using IAnalyticsUserPropertiesService::SetUserProperty;
    void SetUserProperty(std::string_view key,
                         const Foundation::Analytics::AnalyticsPropertyValue& value) override;
    void AddUserProperty(std::string_view key,
                         const Foundation::Analytics::AnalyticsPropertyValue& value) override;

    const std::optional<std::string>& UserID() const { return userID; }

private:
    AmplitudeServiceSettings settings;
    std::optional<std::string> userID;
    std::shared_ptr<IAmplitudeClient> client;
};

}  // namespace Quorvel::Modules::AmplitudeSDK
