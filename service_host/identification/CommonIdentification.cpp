/*
 * Answers identification queries by asking the host's service container for a provider on each
 * call. Nothing is kept between calls, so a provider registered later is picked up by the next
 * query.
 */
#include "service_host/identification/CommonIdentification.h"

#include "service_host/AppHost.h"
#include "service_host/identification/IIdentificationService.h"
#include "service_host/ioc/IServiceContainer.h"
#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Foundation::Identification {

namespace {
void Log(std::string_view line) {
    Logging::LoggingExtensions::Log(AppHost::Logging(), Logging::LoggingModules::Identification,
                                    line);
}
}  // namespace

bool CommonIdentification::IsAvailable() const {
    const bool available =
        AppHost::ServiceContainer()->GetService<IIdentificationService>() != nullptr;
    Log(available ? "[Foundation.Identification] availability: True"
                  : "[Foundation.Identification] availability: False");
    return available;
}

std::optional<std::string> CommonIdentification::UserID() const {
    Log("[Foundation.Identification] trying to get user ID");
    // Holding the shared_ptr keeps the provider alive through the UserID call, even if it is
    // unregistered meanwhile.
    auto provider = AppHost::ServiceContainer()->GetService<IIdentificationService>();
    // No provider gives an empty optional; a provider whose ID is empty still gives a string.
    if (!provider) return std::nullopt;
    std::string id = provider->UserID();
    Log("[Foundation.Identification] user ID: '" + id + "'");
    return id;
}

}  // namespace Quorvel::Foundation::Identification
