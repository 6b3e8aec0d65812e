/*
 * Turns logged app events into JSON and uploads them in batches to the Graph API. LogAppEvent puts
 * the shared record into the outbox; TakeHanded later moves the waiting records out and writes
 * each as one JSON text. FacebookUploadFormat::Build wraps a batch of those texts into a request,
 * and Judge decides from the answer whether the batch is done, retried, split or refused. Init has
 * to run for delivery to start, and it reads the app id and token from FacebookServiceInitializer
 * at that moment.
 */
#include "analytics_modules/facebook/FacebookClient.h"

#include <fmt/format.h>
#include <sys/statvfs.h>

#include <cstdlib>

#include "analytics_modules/delivery/DeviceInfo.h"
#include "analytics_modules/delivery/InstallIdentity.h"
#include "analytics_modules/delivery/JsonValue.h"
#include "analytics_modules/facebook/FacebookServiceInitializer.h"
#include "service_host/analytics/GenericAnalyticsEvent.h"

namespace Quorvel::Modules::Facebook {

using Delivery::ClientEnvironment;
using Delivery::Verdict;
using nlohmann::ordered_json;

namespace {

constexpr std::string_view Service = "Facebook";

// Percent-encodes everything but ASCII letters and digits, so an id cannot add a slash or query to
// the URL: "a/b" gives "a%2Fb". The loop variable is unsigned because a negative char would not
// format as two hex digits.
std::string PathSegment(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

// The Graph API's throttling codes: the app, the user, the account or the call rate.
bool IsThrottling(int code) {
    return code == 1 || code == 2 || code == 4 || code == 17 || code == 32 || code == 341 ||
           code == 368 || code == 613;
}

// The local zone's name ("Europe/Berlin"), from TZ or the system's link.
std::string ZoneName() {
    // An empty TZ counts as unset. POSIX allows a leading colon, so ":Europe/Berlin" gives
    // "Europe/Berlin".
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? tz + 1 : tz;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) {
        const std::string text = target.string();
        const std::size_t at = text.find("zoneinfo/");
        // "zoneinfo/" is 9 characters long: "/usr/share/zoneinfo/Europe/Berlin" leaves
        // "Europe/Berlin". A path that is no link, or a target without that folder, falls through
        // to UTC.
        if (at != std::string::npos) return text.substr(at + 9);
    }
    return "UTC";
}

}  // namespace

// The app id is escaped in the URL but goes unescaped into the token, which travels in the JSON
// body and is quoted there by Dump.
FacebookUploadFormat::FacebookUploadFormat(std::string base, std::string appID,
                                           std::string clientToken, std::string anonymousId)
    : url(base + "/" + std::string(GraphVersion) + "/" + PathSegment(appID) + "/activities"),
      accessToken(appID + "|" + clientToken),
      anonymousId(std::move(anonymousId)) {}

ordered_json FacebookUploadFormat::ExtInfo() {
    const Delivery::DeviceInfo& device = Delivery::DeviceInfo::Get();
    double totalGb = 0;
    double freeGb = 0;
    struct statvfs disk {};
    const auto folder = ClientEnvironment::DataFolder();
    // Block counts are in units of f_frsize, and a GB is 10^9 bytes here: 62,500,000 blocks of
    // 4096 bytes give "256". If the call fails, both sizes stay 0.
    if (::statvfs(folder ? folder->c_str() : "/", &disk) == 0) {
        totalGb = static_cast<double>(disk.f_blocks) * disk.f_frsize / 1e9;
        freeGb = static_cast<double>(disk.f_bavail) * disk.f_frsize / 1e9;
    }
    std::string locale = device.language;
    // Turns a language tag such as "en-US" into the locale form "en_US".
    for (char& c : locale) {
        if (c == '-') c = '_';
    }
    // Version ("i2" for iOS, "a2" otherwise: the API knows no other), package, short and
    // long version, OS version, device model, locale, zone abbreviation, carrier, screen
    // width, height and density, CPU cores, total and free storage (GB), zone name.
    return ordered_json::array({
        device.platform == "iOS" ? "i2" : "a2",
        std::string(PackageName),
        device.appVersion,
        device.appVersion,
        device.osVersion,
        device.deviceModel,
        locale,
        device.timezone,
        "",
        "0",
        "0",
        "1",
        std::to_string(device.cpuCores),
        fmt::format("{:.0f}", totalGb),
        fmt::format("{:.0f}", freeGb),
        ZoneName(),
    });
}

Delivery::HttpRequest FacebookUploadFormat::Build(const std::vector<std::string>& events) const {
    // Computed at the first Build and kept for the process, so later changes of free storage or
    // time zone do not show up in requests.
    static const std::string extinfo = Delivery::Dump(ExtInfo());
    Delivery::HttpRequest request;
    request.url = url;
    request.body =
        "{\"event\":\"CUSTOM_APP_EVENTS\",\"advertiser_tracking_enabled\":0,"
        "\"application_tracking_enabled\":0,\"anon_id\":" +
        Delivery::Dump(anonymousId) + ",\"extinfo\":" + extinfo + ",\"custom_events\":[";
    // Events are already JSON text and are spliced in unparsed, so each must be one complete JSON
    // value; a broken one would spoil the whole body.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) request.body += ',';
        request.body += events[i];
    }
    request.body += "],\"access_token\":" + Delivery::Dump(accessToken) + "}";
    return request;
}

Verdict FacebookUploadFormat::Judge(const Delivery::HttpResponse& response,
                                    std::size_t count) const {
    // These statuses speak for themselves; the remaining 4xx answers need the error body to tell
    // throttling from a real refusal.
    if (response.status < 400 || response.status == 413 || response.status == 429 ||
        response.status >= 500) {
        return JudgeByStatus(response, count);
    }
    // {"error": {"message": ..., "code": 4, "is_transient": true, ...}}
    const nlohmann::json answer = Delivery::ParseAnswer(response.body);
    // Points into `answer`, so it stays null for a body that has no error object. The contains
    // check must come first, since a const lookup of a missing key is undefined.
    const nlohmann::json* error = nullptr;
    if (answer.is_object() && answer.contains("error") && answer["error"].is_object()) {
        error = &answer["error"];
    }
    int code = 0;
    std::string message;
    bool transient = false;
    if (error) {
        code = error->value("code", 0);
        message = error->value("message", std::string()).substr(0, 200);
        transient = error->value("is_transient", false);
    }
    const std::string why = fmt::format("status {}, code {}: {}", response.status, code,
                                        message.empty() ? "no message" : message);
    // A 400 with code 4 is retried on the backoff, as no wait is passed; a 400 with code 100 and
    // no transient mark drops the whole batch.
    if (transient || IsThrottling(code)) return Verdict::RetryLater(why);
    return Verdict::RefuseAll(count, why);
}

std::shared_ptr<IFacebookClient> IFacebookClient::CreateDefault() {
    return std::make_shared<FacebookClient>();
}

FacebookClient::FacebookClient(std::optional<Delivery::Deliverer::Options> options,
                               bool startWorker)
    : QueuedClient(std::move(options), startWorker),
      deviceId(Delivery::InstallIdentity::DeviceId(ClientEnvironment::DataFolder())) {}

// Stops here because the outbox, `taken` and the TakeHanded override are gone by the time the base
// destructor runs.
FacebookClient::~FacebookClient() {
    Stop();
}

void FacebookClient::Init(std::function<void()> onInitComplete) {
    // A repeated call leaves the running delivery alone but still runs its callback.
    if (!initialized) {
        const FacebookClientSettings settings = FacebookServiceInitializer::ClientSettings();
        StartDelivery("facebook", Service, !settings.appID.empty() && !settings.clientToken.empty(),
                      false, [&](const std::string& base) {
                          return std::make_shared<FacebookUploadFormat>(
                              base, settings.appID, settings.clientToken, "XZ" + deviceId);
                      });
        initialized = true;
    }
    if (onInitComplete) onInitComplete();
}

void FacebookClient::ActivateApp() {
    Foundation::Analytics::GenericAnalyticsEvent activation(ActivateAppEvent);
    LogAppEvent(activation.Share(), std::nullopt);
}

void FacebookClient::LogAppEvent(Foundation::Analytics::SharedAnalyticsEvent event,
                                 std::optional<float> valueToSum) {
    // No JSON is made on the caller's thread; that waits for TakeHanded.
    Handed(outbox.Put({std::move(event), valueToSum}));
}

void FacebookClient::TakeHanded(std::vector<std::string>& bodies) {
    outbox.Take(taken);
    for (const Item& item : taken) {
        ordered_json event = Delivery::ToJson(item.event->parameters);
        // The service's own fields win over a parameter of the same name.
        event["_eventName"] = item.event->key;
        event["_logTime"] = item.event->unixMilliseconds / 1000;
        // Without a value the field is left out rather than sent as null.
        if (item.valueToSum) event["_valueToSum"] = *item.valueToSum;
        bodies.push_back(Delivery::Dump(event));
    }
    // Lets go of the shared event records now instead of at the next round; the vector's capacity
    // stays for reuse.
    taken.clear();
}

}  // namespace Quorvel::Modules::Facebook
