/*
 * Turns the app's start and its analytics events into signed upload requests. StartSdk and
 * SendEvent only put items in the outbox; TakeHanded empties it on the worker, where Serialize
 * makes each item a "<kind>\n<body>" text. Build later splits that text again, the kind choosing
 * the path and the body being signed. InitSdk has to come before StartSdk, which hands the key and
 * the app id to the upload format.
 */
#include "analytics_modules/appsflyer/AppsFlyerClient.h"

#include <fmt/format.h>

#include <fstream>

#include "analytics_modules/delivery/DeviceInfo.h"
#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/delivery/JsonValue.h"
#include "analytics_modules/delivery/Sha256.h"
#include "engine/core/Log.h"

namespace Quorvel::Modules::AppsFlyer {

using Delivery::ClientEnvironment;
using Delivery::InstallIdentity;
using nlohmann::ordered_json;

namespace {

constexpr std::string_view Service = "AppsFlyer";
// The file's presence in the "analytics" folder is what counts, not its content. Under another
// name, installs that already have it would report a first open again.
constexpr std::string_view FirstOpenMarker = "appsflyer_first_open";

// An app id goes into the path: anything but letters, digits, '.', '_' and '-' is escaped.
std::string PathSegment(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            // Works byte by byte, so "my app/1" becomes "my%20app%2F1" and a two-byte UTF-8 letter
            // becomes two escapes. The unsigned char in the loop keeps bytes above 0x7F from
            // turning negative here.
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// The service takes letters, digits and `allowed` in a field, up to `limit` characters.
std::string Restricted(const std::string& text, std::string_view allowed, std::size_t limit) {
    std::string out;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || allowed.find(c) != std::string_view::npos;
        // A character that is not taken is replaced, not dropped: with ".-" and a limit of 12,
        // "10.0.19045_1" becomes "10.0.19045-1". Each byte of a multi-byte letter becomes its own
        // '-', so the cut below cannot split a letter.
        out += ok ? c : '-';
    }
    return out.substr(0, limit);
}

// Maps the kind to a fixed literal, so the queued text itself never enters the URL. An unknown
// kind goes to "inapp".
std::string_view PathOf(std::string_view kind) {
    if (kind == "first_open") return "first_open";
    if (kind == "session") return "session";
    return "inapp";
}

}  // namespace

AppsFlyerUploadFormat::AppsFlyerUploadFormat(std::string base, std::string appID,
                                             std::string devKey)
    : base(std::move(base)), appID(std::move(appID)), devKey(std::move(devKey)) {}

Delivery::HttpRequest AppsFlyerUploadFormat::Build(const std::vector<std::string>& events) const {
    Delivery::HttpRequest request;
    // MaxBatch is 1, so only the first event is read; an empty list gives an empty body.
    const std::string& event = events.empty() ? std::string() : events.front();
    // Only the first newline separates: "session\n{...}" gives the kind "session" and the body
    // "{...}", and later newlines stay in the body. A text without one is sent whole as "inapp".
    const std::size_t split = event.find('\n');
    const std::string_view kind = split == std::string::npos
                                      ? std::string_view("inapp")
                                      : std::string_view(event).substr(0, split);
    request.body = split == std::string::npos ? event : event.substr(split + 1);
    request.url =
        fmt::format("{}/v1.0/c2s/{}/app/{}/{}", base, PathOf(kind), Platform, PathSegment(appID));
    // The signature covers the exact bytes of the body, so nothing may change the body after this.
    request.headers.push_back("authorization: " +
                              Delivery::Hex(Delivery::HmacSha256(devKey, request.body)));
    return request;
}

std::shared_ptr<IAppsFlyerClient> IAppsFlyerClient::CreateDefault() {
    return std::make_shared<AppsFlyerClient>();
}

// Accepts the 8-4-4-4-12 UUID form in lower case only: "123e4567-e89b-12d3-a456-426614174000"
// passes, the same id with "E89B" does not. The constructor gives it to Kept together with
// NewUuid, so the two must agree on the form.
bool AppsFlyerClient::IsAppsFlyerId(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

AppsFlyerClient::AppsFlyerClient(std::optional<Delivery::Deliverer::Options> options,
                                 bool startWorker)
    : QueuedClient(std::move(options), startWorker),
      appsFlyerId(InstallIdentity::Kept(ClientEnvironment::DataFolder(), "appsflyer_id",
                                        &InstallIdentity::NewUuid, &IsAppsFlyerId)) {}

AppsFlyerClient::~AppsFlyerClient() {
    // Has to happen here and not in the base: the worker calls TakeHanded, which uses the outbox
    // and other members that are gone once this destructor ends.
    Stop();
}

void AppsFlyerClient::InitSdk(const std::string& key, const std::string& id) {
    // Only remembered until StartSdk. The upload format holds its own copies, so a later change
    // does not reach one already made.
    devKey = key;
    appID = id;
}

void AppsFlyerClient::SetIsDebug(bool enabled) {
    debug = enabled;
    // Before the start there is no deliverer, and StartSdk passes the remembered flag on instead.
    if (deliverer) deliverer->SetDebugLogging(enabled);
}

void AppsFlyerClient::StartSdk() {
    // Once there is a deliverer, another call reports no second session.
    if (deliverer) return;
    // Installs are attributed by the first open, which goes before everything else.
    const auto folder = ClientEnvironment::DataFolder();
    // Without a data folder there is no marker to find, so the start counts as a first open.
    const bool opened = folder && std::filesystem::exists(*folder / "analytics" / FirstOpenMarker);
    // Put in before delivery starts, so that it is already waiting when the worker first looks.
    // The time is taken now because the item is serialized later.
    Handed(outbox.Put({opened ? Kind::Session : Kind::FirstOpen, nullptr,
                       Foundation::Analytics::UnixMillisecondsNow()}));
    StartDelivery("appsflyer", Service, !devKey.empty() && !appID.empty(), debug,
                  [&](const std::string& base) {
                      return std::make_shared<AppsFlyerUploadFormat>(base, appID, devKey);
                  });
    if (debug) {
        Engine::Log::Info("[{}] started for app '{}' as {}", Service, appID, appsFlyerId);
    }
}

void AppsFlyerClient::SendEvent(Foundation::Analytics::SharedAnalyticsEvent event) {
    // The time stays 0 because Serialize reads the event's own. It also dereferences the event,
    // which therefore must not be null.
    Handed(outbox.Put({Kind::Event, std::move(event), 0}));
}

void AppsFlyerClient::TakeHanded(std::vector<std::string>& bodies) {
    outbox.Take(taken);
    for (const Item& item : taken) {
        bodies.push_back(Serialize(item));
        // The marker is written only after the first open has been taken from the outbox. If the
        // app quits before that, or the file cannot be written, the next start reports a first
        // open again.
        if (item.kind != Kind::FirstOpen) continue;
        if (const auto folder = ClientEnvironment::DataFolder()) {
            std::error_code ignored;
            std::filesystem::create_directories(*folder / "analytics", ignored);
            std::ofstream(*folder / "analytics" / FirstOpenMarker) << "1\n";
        }
    }
    taken.clear();
}

// "<kind>\n<body>": the kind picks the path (Build).
std::string AppsFlyerClient::Serialize(const Item& item) const {
    const Delivery::DeviceInfo& device = Delivery::DeviceInfo::Get();
    ordered_json body = ordered_json::object();
    // Made once, before the text is queued, so a retried upload repeats the same id and timestamp.
    body["request_id"] = InstallIdentity::NewUuid();
    body["timestamp"] = item.kind == Kind::Event ? item.event->unixMilliseconds : item.time;
    body["device_ids"] = ordered_json::array({{{"type", "custom"}, {"value", appsFlyerId}}});
    body["device_model"] = Restricted(device.deviceModel, ".()- ", 50);
    body["device_os_version"] = Restricted(device.osVersion, ".-", 12);
    body["limit_ad_tracking"] = true;  // no advertising id on this platform
    body["app_version"] = Restricted(device.appVersion, ".-", 24);
    std::string_view kind = "first_open";
    if (item.kind == Kind::Session) kind = "session";
    if (item.kind == Kind::Event) {
        kind = "inapp";
        body["event_name"] = item.event->key.substr(0, 64);
        // Our values are the game's own: custom parameters, a JSON object as text, each value
        // as its text.
        if (!item.event->parameters.empty()) {
            ordered_json values = ordered_json::object();
            for (const auto& [name, value] : item.event->parameters) {
                // If a name occurs twice, the last value wins.
                values[name] = AppsFlyerEventValues::Text(value);
            }
            // The object is dumped to a string of its own, so level 3 and mode "hard" travel as
            // the text {"level":"3","mode":"hard"} inside the body, not as a nested object.
            body["event_custom_parameters"] = Delivery::Dump(values);
        }
    }
    return std::string(kind) + "\n" + Delivery::Dump(body);
}

}  // namespace Quorvel::Modules::AppsFlyer
