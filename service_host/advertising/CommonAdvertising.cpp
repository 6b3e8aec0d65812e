/*
 * Binds the advertising facade to the host: container and logger are fetched from AppHost at each
 * call, so no copy is held here.
 */
#include "service_host/advertising/CommonAdvertising.h"

#include "service_host/AppHost.h"
#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Foundation::Advertising {

const IoC::IServiceContainer& CommonAdvertising::Services() const {
    return *AppHost::ServiceContainer();
}

void CommonAdvertising::LogRequest(std::string_view line) const {
    Logging::LoggingExtensions::Log(AppHost::Logging(), Logging::LoggingModules::Advertising, line);
}

}  // namespace Quorvel::Foundation::Advertising
