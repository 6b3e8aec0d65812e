/*
 * Gathers facts about the device and the app on the first Get and returns the same object from
 * then on. The system values come from uname, the locale variables and the C time functions, the
 * version from ClientEnvironment. Configure must run before the first Get, or the version stays
 * "0.0.0" for the whole run.
 */
#include "analytics_modules/delivery/DeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "analytics_modules/delivery/DeliverySettings.h"

namespace Quorvel::Modules::Delivery {

namespace {

std::string Platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "iOS";
#elif defined(__EMSCRIPTEN__)
    return "Web";
#else
    return "Linux";
#endif
}

// "en_US.UTF-8" -> "en-US"; "C" and "POSIX" say nothing.
std::string LanguageTag() {
    // The first usable variable wins: with LC_ALL=C and LANG=de_DE@euro the loop skips LC_ALL and
    // returns "de-DE".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string tag(value);
        tag = tag.substr(0, tag.find_first_of(".@"));
        if (tag == "C" || tag == "POSIX" || tag.empty()) continue;
        for (char& c : tag) {
            if (c == '_') c = '-';
        }
        return tag;
    }
    return "en-US";
}

// Keeps only the leading run, so "6.1.0-18-amd64" gives "6.1.0" and "rc1" gives "0".
std::string DigitsAndDots(const std::string& text) {
    std::string out;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '.') {
            out += c;
        } else {
            break;
        }
    }
    return out.empty() ? "0" : out;
}

}  // namespace

const DeviceInfo& DeviceInfo::Get() {
    // Threads that arrive during the first call wait until the lambda has finished.
    static const DeviceInfo info = [] {
        DeviceInfo d;
        d.platform = Platform();
        utsname names{};
        if (::uname(&names) == 0) {
            d.osName = names.sysname;
            d.osVersion = DigitsAndDots(names.release);
            d.deviceModel = names.machine;
        } else {
            d.osName = d.platform;
            d.osVersion = "0";
            d.deviceModel = "unknown";
        }
        d.language = LanguageTag();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        char zone[16] = "UTC";
        if (localtime_r(&now, &local)) std::strftime(zone, sizeof zone, "%Z", &local);
        d.timezone = zone;
        d.appVersion = ClientEnvironment::AppVersion();
        // hardware_concurrency may return 0 when the count is unknown.
        d.cpuCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        return d;
    }();
    return info;
}

}  // namespace Quorvel::Modules::Delivery
