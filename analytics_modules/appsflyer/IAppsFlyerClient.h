#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "service_host/analytics/IAnalyticsEvent.h"

namespace Quorvel::Modules::AppsFlyer {

// An event's values as the service receives them: in order, each parameter's name with its
// value's text (Text). A view of the event's own parameters; the client makes the texts when it
// needs them (ours does on its worker).
class AppsFlyerEventValues {
public:
    using Entry = Foundation::Analytics::AnalyticsParameters::Entry;

    AppsFlyerEventValues() = default;
    explicit AppsFlyerEventValues(std::span<const Entry> entries) : entries(entries) {}

    std::span<const Entry> Entries() const { return entries; }
    bool Empty() const { return entries.empty(); }

    // A value's text: an integer in decimal digits, a text as is, an enumeration value by its
    // member name, and an empty value as an empty text.
    static std::string Text(const Foundation::Analytics::AnalyticsValue& value) {
        std::string text;
        value.AppendText(text);
        return text;
    }
    // The names with their texts, in order.
    std::vector<std::pair<std::string, std::string>> Texts() const {
        std::vector<std::pair<std::string, std::string>> texts;
        texts.reserve(entries.size());
        for (const auto& [name, value] : entries) texts.emplace_back(name, Text(value));
        return texts;
    }

private:
    std::span<const Entry> entries;
};

// The AppsFlyer client library as the module uses it: one shared instance per process
// (SharedClient<IAppsFlyerClient>). Calls come from the main thread and never wait on a file
// or the network; the ID answers at once.
class IAppsFlyerClient {
public:
    virtual ~IAppsFlyerClient() = default;

    virtual void InitSdk(const std::string& devKey, const std::string& appID) = 0;
    virtual void SetIsDebug(bool enabled) = 0;
    virtual void StartSdk() = 0;
    // The event's key is its name; its values go as texts (AppsFlyerEventValues). The client
    // keeps the record itself (no copy).
    virtual void SendEvent(Foundation::Analytics::SharedAnalyticsEvent event) = 0;
    virtual std::string GetAppsFlyerId() = 0;

    // The real client (AppsFlyerClient).
    static std::shared_ptr<IAppsFlyerClient> CreateDefault();
};

}  // namespace Quorvel::Modules::AppsFlyer
