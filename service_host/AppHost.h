#pragma once

#include <memory>

#include "engine/core/Task.h"
#include "service_host/AppHostState.h"

namespace Quorvel::Foundation {

namespace Events {
class IEventBus;
}
namespace IoC {
class IServiceContainer;
}
namespace Initialization {
class IInitializer;
}
namespace Analytics {
class IAnalytics;
}
namespace Advertising {
class IAdvertising;
}
namespace RemoteConfig {
class IRemoteConfig;
}
namespace Identification {
class IIdentification;
}
namespace Logging {
class ILogging;
}
namespace Localization {
class ILocalizationService;
}

struct AppHostTestAccess;

// The process-wide host of the app's cross-cutting services. Every service is reached through
// its static property (AppHost::Analytics()), never constructed by its users.
//
// Calling order: replace slots with the Set... calls (optional), then Configure() (optional:
// Initialize() configures when needed), then read services. Reading a service before the host
// is configured, or writing one after, throws Foundation::InvalidOperationException.
class AppHost {
public:
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // The current state; never throws.
    static AppHostState State();

    // Service properties: each read checks that the host is configured.
    static const std::shared_ptr<Events::IEventBus>& EventBus();
    static const std::shared_ptr<IoC::IServiceContainer>& ServiceContainer();
    static const std::shared_ptr<Initialization::IInitializer>& Initializer();
    static const std::shared_ptr<Analytics::IAnalytics>& Analytics();
    static const std::shared_ptr<Advertising::IAdvertising>& Advertising();
    static const std::shared_ptr<RemoteConfig::IRemoteConfig>& RemoteConfig();
    static const std::shared_ptr<Identification::IIdentification>& Identification();
    static const std::shared_ptr<Logging::ILogging>& Logging();
    static const std::shared_ptr<Localization::ILocalizationService>& Localization();

    // Slot replacements: each checks that the host is not configured yet, stores the value
    // (an empty one too; Configure reports it) and returns the host, so calls chain.
    static AppHost& SetEventBus(std::shared_ptr<Events::IEventBus> eventBus);
    static AppHost& SetServiceContainer(std::shared_ptr<IoC::IServiceContainer> serviceContainer);
    static AppHost& SetInitializer(std::shared_ptr<Initialization::IInitializer> initializator);
    static AppHost& SetAnalytics(std::shared_ptr<Analytics::IAnalytics> analytics);
    static AppHost& SetAdvertising(std::shared_ptr<Advertising::IAdvertising> advertising);
    static AppHost& SetRemoteConfig(std::shared_ptr<RemoteConfig::IRemoteConfig> remoteConfig);
    static AppHost& SetIdentification(
        std::shared_ptr<Identification::IIdentification> identification);
    static AppHost& SetLogging(std::shared_ptr<Logging::ILogging> logging);
    static AppHost& SetLocalization(
        std::shared_ptr<Localization::ILocalizationService> localization);

    // Validates the slots and moves the host to Configured; does nothing once configured.
    static void Configure();
    // Configures when needed, then runs the initializer. The task completes when it has
    // finished (and fails when it fails). Once initialized, returns a completed task.
    static Engine::Task<> Initialize();

private:
    friend struct AppHostTestAccess;

    AppHost();
    ~AppHost();
    static AppHost& Instance();
    static AppHost& UsageChecked();
    static AppHost& ConfigureChecked();
    Engine::Task<> RunInitializer(Engine::Task<> initialization);
    template <auto Slot>
    static const auto& Read();
    template <auto Slot, class TValue>
    static AppHost& Write(TValue value);

    std::shared_ptr<Events::IEventBus> eventBus;
    std::shared_ptr<IoC::IServiceContainer> serviceContainer;
    std::shared_ptr<Initialization::IInitializer> initializer;
    std::shared_ptr<Analytics::IAnalytics> analytics;
    std::shared_ptr<Advertising::IAdvertising> advertising;
    std::shared_ptr<RemoteConfig::IRemoteConfig> remoteConfig;
    std::shared_ptr<Identification::IIdentification> identification;
    std::shared_ptr<Logging::ILogging> logging;
    std::shared_ptr<Localization::ILocalizationService> localization;
    AppHostState state = AppHostState::NotConfigured;
    // Set by the first Initialize(): only that run can make the host Initialized.
    bool runStarted = false;
};

}  // namespace Quorvel::Foundation
