/*
 * Keeps one process-wide set of service slots and a state that decides what may be done with them.
 * Setters work only while the state is NotConfigured and getters only after it, so services cannot
 * be swapped through the setters once code has started using them. Configure checks the slots and
 * makes that switch; Initialize configures if necessary, runs the initializer slot and marks the
 * host Initialized when the first run succeeds. All static methods go through Instance, which
 * builds the host with default services on first use.
 */
#include "service_host/AppHost.h"

#include "service_host/AppHostSettings.h"
#include "service_host/InvalidOperationException.h"
#include "service_host/advertising/CommonAdvertising.h"
#include "service_host/analytics/CommonAnalytics.h"
#include "service_host/events/EventBus.h"
#include "service_host/identification/CommonIdentification.h"
#include "service_host/initialization/InitializationPipeline.h"
#include "service_host/ioc/ServiceContainer.h"
#include "service_host/localization/CommonLocalization.h"
#include "service_host/logging/EngineLogging.h"
#include "service_host/logging/LoggingExtensions.h"
#include "service_host/remote_config/CommonRemoteConfig.h"

namespace Quorvel::Foundation {

namespace {

// Asks the settings for a pipeline while the host is being constructed. The result stays in the
// slot, so settings resources chosen after the host is first touched do not change which
// initializers it runs; only SetInitializer does.
std::shared_ptr<Initialization::IInitializer> DefaultInitializer() {
    if (const AppHostSettings* settings = AppHostSettings::Instance()) {
        return settings->Initializer();
    }
    // The settings asset could not be read (the log says why): run no initializer.
    return std::make_shared<Initialization::InitializationPipeline>();
}

}  // namespace

// Fills every slot with a default, so Configure finds an empty one only if a setter stored an
// empty pointer.
AppHost::AppHost()
    : eventBus(std::make_shared<Events::EventBus>()),
      serviceContainer(std::make_shared<IoC::ServiceContainer>()),
      initializer(DefaultInitializer()),
      analytics(std::make_shared<Analytics::CommonAnalytics>()),
      advertising(std::make_shared<Advertising::CommonAdvertising>()),
      remoteConfig(std::make_shared<RemoteConfig::CommonRemoteConfig>()),
      identification(std::make_shared<Identification::CommonIdentification>()),
      logging(std::make_shared<Logging::EngineLogging>()),
      localization(std::make_shared<Localization::CommonLocalization>()) {}

AppHost::~AppHost() = default;

// The first call from anywhere, even State, constructs the host and thereby reads the settings.
// Nothing that runs during construction may call back into AppHost, because re-entering the
// initialization of a local static is undefined behaviour.
AppHost& AppHost::Instance() {
    // Never destroyed: services may still be used while other statics are torn down.
    static AppHost* instance = new AppHost();
    return *instance;
}

AppHost& AppHost::UsageChecked() {
    AppHost& host = Instance();
    if (host.state == AppHostState::NotConfigured) {
        throw InvalidOperationException("Cannot use AppHost. AppHost is not configured");
    }
    return host;
}

AppHost& AppHost::ConfigureChecked() {
    AppHost& host = Instance();
    // Configured and Initialized are both refused, so replacing a service has to happen before the
    // first Configure or Initialize.
    if (host.state != AppHostState::NotConfigured) {
        throw InvalidOperationException("Cannot change AppHost. AppHost already configured");
    }
    return host;
}

AppHostState AppHost::State() {
    return Instance().state;
}

// Every service property reads its slot through Read and every setter writes it through
// Write, so the checks live in one place.
template <auto Slot>
const auto& AppHost::Read() {
    // Slot is a pointer to member, so each getter names its field at compile time. The result
    // refers to the slot itself, with no shared_ptr copy; a caller that needs its own share of
    // ownership must copy it.
    return UsageChecked().*Slot;
}

template <auto Slot, class TValue>
AppHost& AppHost::Write(TValue value) {
    // The check comes before the assignment, so a refused write throws with the old service still
    // in place.
    AppHost& host = ConfigureChecked();
    host.*Slot = std::move(value);
    return host;
}

const std::shared_ptr<Events::IEventBus>& AppHost::EventBus() {
    return Read<&AppHost::eventBus>();
}
const std::shared_ptr<IoC::IServiceContainer>& AppHost::ServiceContainer() {
    return Read<&AppHost::serviceContainer>();
}
const std::shared_ptr<Initialization::IInitializer>& AppHost::Initializer() {
    return Read<&AppHost::initializer>();
}
const std::shared_ptr<Analytics::IAnalytics>& AppHost::Analytics() {
    return Read<&AppHost::analytics>();
}
const std::shared_ptr<Advertising::IAdvertising>& AppHost::Advertising() {
    return Read<&AppHost::advertising>();
}
const std::shared_ptr<RemoteConfig::IRemoteConfig>& AppHost::RemoteConfig() {
    return Read<&AppHost::remoteConfig>();
}
const std::shared_ptr<Identification::IIdentification>& AppHost::Identification() {
    return Read<&AppHost::identification>();
}
const std::shared_ptr<Logging::ILogging>& AppHost::Logging() {
    return Read<&AppHost::logging>();
}
const std::shared_ptr<Localization::ILocalizationService>& AppHost::Localization() {
    return Read<&AppHost::localization>();
}

AppHost& AppHost::SetEventBus(std::shared_ptr<Events::IEventBus> value) {
    return Write<&AppHost::eventBus>(std::move(value));
}
AppHost& AppHost::SetServiceContainer(std::shared_ptr<IoC::IServiceContainer> value) {
    return Write<&AppHost::serviceContainer>(std::move(value));
}
AppHost& AppHost::SetInitializer(std::shared_ptr<Initialization::IInitializer> value) {
    return Write<&AppHost::initializer>(std::move(value));
}
AppHost& AppHost::SetAnalytics(std::shared_ptr<Analytics::IAnalytics> value) {
    return Write<&AppHost::analytics>(std::move(value));
}
AppHost& AppHost::SetAdvertising(std::shared_ptr<Advertising::IAdvertising> value) {
    return Write<&AppHost::advertising>(std::move(value));
}
AppHost& AppHost::SetRemoteConfig(std::shared_ptr<RemoteConfig::IRemoteConfig> value) {
    return Write<&AppHost::remoteConfig>(std::move(value));
}
AppHost& AppHost::SetIdentification(std::shared_ptr<Identification::IIdentification> value) {
    return Write<&AppHost::identification>(std::move(value));
}
AppHost& AppHost::SetLogging(std::shared_ptr<Logging::ILogging> value) {
    return Write<&AppHost::logging>(std::move(value));
}
AppHost& AppHost::SetLocalization(std::shared_ptr<Localization::ILocalizationService> value) {
    return Write<&AppHost::localization>(std::move(value));
}

// Empty event bus, container, initializer or logging slots throw; the other five only produce a
// log line. The state changes on the last line, so after a throw the host is still NotConfigured:
// the caller can fill the slot with a setter and call Configure again.
void AppHost::Configure() {
    AppHost& host = Instance();
    if (host.state != AppHostState::NotConfigured) return;

    if (!host.eventBus)
        throw InvalidOperationException("Cannot initialize AppHost without EventBus");
    if (!host.serviceContainer) {
        throw InvalidOperationException("Cannot initialize AppHost without ServiceContainer");
    }
    if (!host.initializer) {
        throw InvalidOperationException("Cannot initialize AppHost without Initializator");
    }
    if (!host.logging) throw InvalidOperationException("Cannot initialize AppHost without Logging");

    // Through the slot itself: the Logging property refuses reads until the host is configured.
    using Logging::LoggingExtensions;
    using Logging::LoggingModules;
    Logging::ILogging& log = *host.logging;
    // From here on an empty slot is accepted. Its getter will then return an empty pointer, so
    // code using one of these five services has to allow for null if the app cleared it.
    if (!host.analytics) {
        LoggingExtensions::Log(log, LoggingModules::AppHost,
                               "[Foundation.AppHost] Analytics handler not set");
    }
    if (!host.advertising) {
        LoggingExtensions::Log(log, LoggingModules::AppHost,
                               "[Foundation.AppHost] Advertising handler not set");
    }
    if (!host.remoteConfig) {
        LoggingExtensions::Log(log, LoggingModules::AppHost,
                               "[Foundation.AppHost] RemoteConfig handler not set");
    }
    if (!host.identification) {
        LoggingExtensions::Log(log, LoggingModules::AppHost,
                               "[Foundation.AppHost] Identification handler not set");
    }
    if (!host.localization) {
        LoggingExtensions::Log(log, LoggingModules::AppHost,
                               "[Foundation AppHost] Localization handler not set");
    }
    host.state = AppHostState::Configured;
}

// This is a plain function, not a coroutine, so an exception from Configure leaves the call
// directly instead of arriving through the returned task.
Engine::Task<> AppHost::Initialize() {
    AppHost& host = Instance();
    if (host.state == AppHostState::Initialized) return Engine::Task<>::CompletedTask();
    if (host.state == AppHostState::NotConfigured) Configure();
    if (host.runStarted) {
        // A run is still going or has failed: the initializer answers (the pipeline logs its
        // refusal), and whatever it returns is no proof of success.
        return Initializer()->Initialize();
    }
    // Set before the initializer is called, so an Initialize call made from inside an initializer
    // takes the branch above and does not start a second tracked run.
    host.runStarted = true;
    return host.RunInitializer(Initializer()->Initialize());
}

// Takes the task by value so that it lives in the coroutine frame for the whole wait. Using the
// member state after the wait is valid because the host is never destroyed.
Engine::Task<> AppHost::RunInitializer(Engine::Task<> initialization) {
    // Initialized once the first run has succeeded; a failed run leaves the state alone.
    co_await initialization;
    state = AppHostState::Initialized;
}

}  // namespace Quorvel::Foundation
