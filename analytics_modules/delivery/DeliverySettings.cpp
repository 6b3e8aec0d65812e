/*
 * Keeps the delivery configuration of the whole process in one record behind one mutex. Configure
 * and SetDelivery write it, and the getters return copies, so a value already read does not follow
 * a later write. Writers therefore have to run before the readers that depend on them.
 */
#include "analytics_modules/delivery/DeliverySettings.h"

#include <map>

namespace Quorvel::Modules::Delivery {

namespace {

struct Environment {
    std::mutex mutex;
    std::optional<std::filesystem::path> dataFolder;
    std::string endpointOverride;
    std::string appVersion;
    // The transparent comparator lets Delivery look up a string_view without building a string.
    std::map<std::string, DeliverySettings, std::less<>> services;
};

Environment& TheEnvironment() {
    // Built on the first call, so it does not depend on the initialization order of other statics.
    static Environment environment;
    return environment;
}

}  // namespace

void ClientEnvironment::Configure(std::filesystem::path dataFolder, std::string endpointOverride,
                                  std::string appVersion) {
    Environment& e = TheEnvironment();
    std::lock_guard lock(e.mutex);
    // All three values are replaced under one lock; an argument left out arrives empty and clears
    // the earlier value.
    e.dataFolder = std::move(dataFolder);
    e.endpointOverride = std::move(endpointOverride);
    e.appVersion = std::move(appVersion);
}

std::string ClientEnvironment::AppVersion() {
    Environment& e = TheEnvironment();
    std::lock_guard lock(e.mutex);
    return e.appVersion.empty() ? std::string("0.0.0") : e.appVersion;
}

std::optional<std::filesystem::path> ClientEnvironment::DataFolder() {
    Environment& e = TheEnvironment();
    std::lock_guard lock(e.mutex);
    return e.dataFolder;
}

std::string ClientEnvironment::EndpointOverride() {
    Environment& e = TheEnvironment();
    std::lock_guard lock(e.mutex);
    return e.endpointOverride;
}

void ClientEnvironment::SetDelivery(std::string_view service, DeliverySettings settings) {
    Environment& e = TheEnvironment();
    std::lock_guard lock(e.mutex);
    e.services[std::string(service)] = std::move(settings);
}

DeliverySettings ClientEnvironment::Delivery(std::string_view service) {
    Environment& e = TheEnvironment();
    std::lock_guard lock(e.mutex);
    auto found = e.services.find(service);
    // An unknown service gets the defaults and is not added to the map.
    return found == e.services.end() ? DeliverySettings{} : found->second;
}

void ClientEnvironment::ResetForTests() {
    Environment& e = TheEnvironment();
    std::lock_guard lock(e.mutex);
    e.dataFolder.reset();
    e.endpointOverride.clear();
    e.appVersion.clear();
    e.services.clear();
}

}  // namespace Quorvel::Modules::Delivery
