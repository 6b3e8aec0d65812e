#include "analytics_modules/amplitude/AmplitudeService.h"

#include "analytics_modules/SharedClient.h"
#include "service_host/AppHost.h"
#include "service_host/analytics/AnalyticsLoggingExtensions.h"
#include "service_host/identification/IIdentification.h"
#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Modules::AmplitudeSDK {

using Foundation::AppHost;
using Foundation::Analytics::AnalyticsLoggingExtensions;
using Foundation::Analytics::AnalyticsPropertyKind;
using Foundation::Analytics::AnalyticsPropertyValue;
using Foundation::Analytics::AnalyticsValue;
using Foundation::Logging::LoggingExtensions;
using Foundation::Logging::LoggingModules;

namespace {

// Returns a variant holding exactly T, or nothing when the value is not a scalar or holds another
// type. Array relies on that exactness.
template <class T>
std::optional<AmplitudeProperty> Scalar(const AnalyticsPropertyValue& value) {
    const AnalyticsValue* scalar = value.AsValue();
    if (!scalar) return std::nullopt;
    if constexpr (std::is_same_v<T, std::int32_t>) {
        // A 32-bit integer is fetched through its 64-bit form and then narrowed, so the kind
        // chosen by the caller must really be a 32-bit one.
        if (const auto* number = scalar->Get<std::int64_t>()) {
            return static_cast<std::int32_t>(*number);
        }
        return std::nullopt;
    } else {
        if (const T* typed = scalar->Get<T>()) return *typed;
        return std::nullopt;
    }
}

// Converts a list all or nothing: one element of another type rejects the whole array, so no
// shortened list is ever sent. An empty list gives an empty array.
template <class T>
std::optional<AmplitudeProperty> Array(const AnalyticsPropertyValue& value) {
    const AnalyticsPropertyValue::List* list = value.AsList();
    if (!list) return std::nullopt;
    std::vector<T> items;
    items.reserve(list->size());
    for (const AnalyticsValue& item : *list) {
        // Wrapping the element lets Scalar do the same type check and narrowing as for a single
        // value.
        AnalyticsPropertyValue one(item);
        std::optional<AmplitudeProperty> converted = Scalar<T>(one);
        if (!converted) return std::nullopt;
        // This std::get cannot throw, since Scalar<T> puts only a T into the variant.
        items.push_back(std::get<T>(*converted));
    }
    return items;
}

// Requires text keys: a single key of another type rejects the whole dictionary. Values are taken
// over unconverted, in their given order; the client turns them into JSON.
std::optional<AmplitudeProperty> Dictionary(const AnalyticsPropertyValue& value) {
    const AnalyticsPropertyValue::Dictionary* entries = value.AsDictionary();
    if (!entries) return std::nullopt;
    AmplitudeDictionary dictionary;
    dictionary.reserve(entries->size());
    for (const auto& [key, item] : *entries) {
        const std::string* text = key.Get<std::string>();
        if (!text) return std::nullopt;
        dictionary.emplace_back(*text, item);
    }
    return dictionary;
}

// The value as the client's set operation takes it, by its kind in the client's order.
std::optional<AmplitudeProperty> ForSet(const AnalyticsPropertyValue& value) {
    switch (value.Kind()) {
        case AnalyticsPropertyKind::Boolean:
            return Scalar<bool>(value);
        case AnalyticsPropertyKind::Int32:
            return Scalar<std::int32_t>(value);
        case AnalyticsPropertyKind::Int64:
            return Scalar<std::int64_t>(value);
        case AnalyticsPropertyKind::Float32:
            return Scalar<float>(value);
        case AnalyticsPropertyKind::Float64:
            return Scalar<double>(value);
        case AnalyticsPropertyKind::Text:
            return Scalar<std::string>(value);
        case AnalyticsPropertyKind::BooleanArray:
            return Array<bool>(value);
        case AnalyticsPropertyKind::Int32Array:
            return Array<std::int32_t>(value);
        case AnalyticsPropertyKind::Int64Array:
            return Array<std::int64_t>(value);
        case AnalyticsPropertyKind::Float32Array:
            return Array<float>(value);
        case AnalyticsPropertyKind::Float64Array:
            return Array<double>(value);
        case AnalyticsPropertyKind::TextDictionary:
            return Dictionary(value);
        case AnalyticsPropertyKind::Other:
            break;
    }
    return std::nullopt;
}

// The same for the add operation, which takes numbers, texts and dictionaries.
std::optional<AmplitudeProperty> ForAdd(const AnalyticsPropertyValue& value) {
    // The accepted kinds share ForSet, so a value is converted the same way for both operations.
    // Booleans and arrays end in the default branch: they can be set but not added.
    switch (value.Kind()) {
        case AnalyticsPropertyKind::Int32:
        case AnalyticsPropertyKind::Int64:
        case AnalyticsPropertyKind::Float32:
        case AnalyticsPropertyKind::Float64:
        case AnalyticsPropertyKind::Text:
        case AnalyticsPropertyKind::TextDictionary:
            return ForSet(value);
        default:
            return std::nullopt;
    }
}

void Warn(std::string_view verb, const AnalyticsPropertyValue& value) {
    LoggingExtensions::Log(*AppHost::Logging(), LoggingModules::Custom,
                           std::string(AmplitudeService::LogPrefix) + " cannot " +
                               std::string(verb) + " user property of type '" +
                               value.DeclaredType() + "'");
}

}  // namespace

// A null client means the process-wide shared one. The user ID is read once, here, so a later
// change in the identification facade does not reach this service.
AmplitudeService::AmplitudeService(AmplitudeServiceSettings settings,
                                   std::shared_ptr<IAmplitudeClient> client)
    : settings(std::move(settings)),
      client(client ? std::move(client) : SharedClient<IAmplitudeClient>::Get()) {
    // The parameter `settings` hides the member and has been moved from, hence the explicit this.
    if (this->settings.isCustomUserID) userID = AppHost::Identification()->UserID();
}

void AmplitudeService::Initialize() {
    // Debug logging comes first because the client writes its start line during Initialize, and
    // only if the flag is already set.
    client->SetDebugLogging(true);
    client->Initialize(settings.apiKey);
    if (userID) client->SetUserId(*userID);
}

void AmplitudeService::SendEvent(const Foundation::Analytics::IAnalyticsEvent& analyticsEvent) {
    if (LoggingExtensions::IsEnabled(LoggingModules::Analytics)) {
        AnalyticsLoggingExtensions::LogAnalyticEvent(*AppHost::Logging(), LogPrefix,
                                                     analyticsEvent);
    }
    client->LogEvent(analyticsEvent.Share());
}

// The attempt is logged before the conversion, so a refused value leaves both that line and the
// warning, and the client is not called.
void AmplitudeService::SetUserProperty(std::string_view key, const AnalyticsPropertyValue& value) {
    AnalyticsLoggingExtensions::LogSetUserProperty(*AppHost::Logging(), LogPrefix, key, value);
    std::optional<AmplitudeProperty> typed = ForSet(value);
    if (!typed) {
        Warn("set", value);
        return;
    }
    client->SetUserProperty(std::string(key), *typed);
}

// Works like SetUserProperty but converts through ForAdd, which accepts fewer kinds.
void AmplitudeService::AddUserProperty(std::string_view key, const AnalyticsPropertyValue& value) {
    AnalyticsLoggingExtensions::LogAddUserProperty(*AppHost::Logging(), LogPrefix, key, value);
    std::optional<AmplitudeProperty> typed = ForAdd(value);
    if (!typed) {
        Warn("add", value);
        return;
    }
    client->AddUserProperty(std::string(key), *typed);
}

}  // namespace Quorvel::Modules::AmplitudeSDK
