#pragma once

#include <string>

namespace Quorvel::Modules::Delivery {

// What the services are told about the device and the app, found once.
struct DeviceInfo {
    std::string platform;     // "Linux", "Android", "iOS", ...
    std::string osName;       // the kernel's name ("Linux")
    std::string osVersion;    // its release, digits and dots only ("6.1.0")
    std::string deviceModel;  // the machine ("x86_64")
    std::string language;     // the user's locale as a tag ("en-US"), "en-US" when unset
    std::string timezone;     // abbreviation of the local zone ("CET")
    std::string appVersion;   // the game's version (ClientEnvironment)
    int cpuCores = 1;

    static const DeviceInfo& Get();
};

}  // namespace Quorvel::Modules::Delivery
