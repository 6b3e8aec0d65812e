/*
 * Answers a localization request by asking the registered services in turn and returning the first
 * success. Services that do not know the text are passed over, and the outputs stay empty if none
 * knows it.
 */
#include "service_host/localization/CommonLocalization.h"

#include "service_host/AppHost.h"
#include "service_host/ioc/IServiceContainer.h"
#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Foundation::Localization {

bool CommonLocalization::TryGetValue(const CultureInfo& cultureInfo, std::string_view id,
                                     bool isBold, std::optional<std::string>& value,
                                     std::optional<std::string>& font) {
    using Logging::LoggingExtensions;
    using Logging::LoggingModules;
    LoggingExtensions::Log(
        AppHost::Logging(), LoggingModules::Localization,
        "[Foundation.Localization] trying to get value for ID '" + std::string(id) + "'");
    // Cleared before any early return, so a caller's old text and font never survive a failed
    // lookup.
    value.reset();
    font.reset();
    auto services = AppHost::ServiceContainer()->GetServices<ILocalizationService>();
    // No list at all is treated like a list in which no service answers.
    if (!services) return false;
    for (ILocalizationService& service : *services) {
        // Fresh for each service, so whatever a failing one wrote is dropped.
        std::optional<std::string> text;
        std::optional<std::string> face;
        if (!service.TryGetValue(cultureInfo, id, isBold, text, face)) continue;
        value = std::move(text);
        font = std::move(face);
        // Reads `value`, not `text`, which has been moved from; a service may succeed without
        // giving any text, hence the fallback.
        LoggingExtensions::Log(AppHost::Logging(), LoggingModules::Localization,
                               "[Foundation.Localization] retrived value '" + value.value_or("") +
                                   "' for ID '" + std::string(id) + "'");
        return true;
    }
    return false;
}

}  // namespace Quorvel::Foundation::Localization
