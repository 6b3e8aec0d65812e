#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "analytics_modules/amplitude/IAmplitudeClient.h"
#include "analytics_modules/delivery/QueuedClient.h"
#include "analytics_modules/delivery/UploadFormat.h"

namespace Quorvel::Modules::AmplitudeSDK {

// Amplitude's HTTP V2 batch upload: {"api_key": ..., "events": [...]} to <base>/2/httpapi.
// A 400 that names events drops those and sends the rest again; a 429 waits at least the
// 30 s the service asks for.
class AmplitudeUploadFormat final : public Delivery::IUploadFormat {
public:
    static constexpr std::chrono::milliseconds ThrottledWait{30000};

    AmplitudeUploadFormat(std::string base, std::string apiKey)
        : base(std::move(base)), apiKey(std::move(apiKey)) {}
    std::size_t MaxBatch() const override { return 100; }
    Delivery::HttpRequest Build(const std::vector<std::string>& events) const override;
    Delivery::Verdict Judge(const Delivery::HttpResponse& response,
                            std::size_t count) const override;

private:
    std::string base;
    std::string apiKey;
};

// Our Amplitude client: each event (and each $set or $add of a user property, as an $identify
// event) becomes one JSON event of the upload API, with the install's device id, the user id
// once set, the time, the session, the platform, OS, app version and language, and an insert
// id (kept on every resend) that lets the service drop a repeat.
//
// A session starts at launch and again when the app comes back after more than five minutes
// in the background; a shorter pause keeps it. Its id is the time it started (ms since 1970).
class AmplitudeClient final : public IAmplitudeClient, public Delivery::QueuedClient {
public:
    static constexpr std::int64_t SessionBreakMilliseconds = 5 * 60 * 1000;

    // `options` (tests) replaces what the environment says; the worker starts unless told not.
    explicit AmplitudeClient(std::optional<Delivery::Deliverer::Options> options = std::nullopt,
                             bool startWorker = true);
    ~AmplitudeClient() override;

    void SetDebugLogging(bool enabled) override;
    void Initialize(const std::string& apiKey) override;
    void SetUserId(const std::string& userId) override;
    void LogEvent(Foundation::Analytics::SharedAnalyticsEvent event) override;
    void SetUserProperty(const std::string& key, const AmplitudeProperty& value) override;
    void AddUserProperty(const std::string& key, const AmplitudeProperty& value) override;
    bool Pending() override { return outbox.Empty() == false; }

    const std::string& DeviceId() const { return deviceId; }
    std::int64_t SessionId() const { return sessionId; }
    // The app went to the background (true) or came back (false) at `unixMilliseconds`.
    void OnPause(bool paused, std::int64_t unixMilliseconds);

private:
    // What an item is: an event, or a $set or $add of a user property.
    enum class Kind : std::uint8_t { Event, Set, Add };
    struct Item {
        Foundation::Analytics::SharedAnalyticsEvent event;  // Event
        Kind kind = Kind::Event;
        std::int64_t sessionId = -1;
        std::int64_t time = 0;  // Set, Add
        std::string key;        // Set, Add
        std::string json;       // Set, Add: the value as JSON text
    };

    void HandProperty(Kind kind, const std::string& key, const AmplitudeProperty& value);
    void TakeHanded(std::vector<std::string>& bodies) override;
    std::string Serialize(const Item& item);

    std::atomic<bool> debug{false};
    std::string deviceId;
    std::mutex userMutex;
    std::string userId;
    // The main thread's.
    std::int64_t sessionId = -1;
    std::int64_t pausedAt = -1;
    Engine::Event<bool>::Token sessionToken = 0;
    Delivery::Outbox<Item> outbox;
    std::vector<Item> taken;  // the worker's
};

}  // namespace Quorvel::Modules::AmplitudeSDK
