#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "analytics_modules/amplitude/IAmplitudeClient.h"
#include "analytics_modules/delivery/QueuedClient.h"
#include "analytics_modules/delivery/UploadFormat.h"

namespace Quorvel::Modules::AmplitudeSDK {

// Amplitude's HTTP V2 batch upload: {"api_key": ..., "events": [...]} to <base>/2/httpapi.
class AmplitudeUploadFormat final : public Delivery::IUploadFormat {
public:
    AmplitudeUploadFormat(std::string base, std::string apiKey)
        : base(std::move(base)), apiKey(std::move(apiKey)) {}
    std::size_t MaxBatch() const override { return 100; }
    Delivery::HttpRequest Build(const std::vector<std::string>& events) const override;

private:
    std::string base;
    std::string apiKey;
};

// Our Amplitude client: each event (and each $set or $add of a user property, as an $identify
// event) becomes one JSON event of the upload API, with the install's device id, the user id
// once set, the time and an insert id that lets the service drop a repeat.
class AmplitudeClient final : public IAmplitudeClient, public Delivery::QueuedClient {
public:
    // `options` (tests) replaces what the environment says; the worker starts unless told not.
    explicit AmplitudeClient(std::optional<Delivery::Deliverer::Options> options = std::nullopt,
                             bool startWorker = true);
    ~AmplitudeClient() override;

    void SetDebugLogging(bool enabled) override;
    void Initialize(const std::string& apiKey) override;
    void SetUserId(const std::string& userId) override;
    void LogEvent(const std::string& eventType,
                  const Foundation::Analytics::AnalyticsParameters& properties) override;
    void SetUserProperty(const std::string& key, const AmplitudeProperty& value) override;
    void AddUserProperty(const std::string& key, const AmplitudeProperty& value) override;

    const std::string& DeviceId() const { return deviceId; }

private:
    // What a record is: an event, or a $set or $add of a user property.
    enum class Kind : std::uint8_t { Event, Set, Add };

    void HandProperty(Kind kind, const std::string& key, const AmplitudeProperty& value);
    std::string Serialize(Delivery::RecordReader& record) override;

    std::atomic<bool> debug{false};
    std::string deviceId;
    std::mutex userMutex;
    std::string userId;
};

}  // namespace Quorvel::Modules::AmplitudeSDK
