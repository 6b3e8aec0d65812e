#pragma once

#include <string_view>

namespace Core::SDK {

// The tuning the game ships with (assets/RemoteConfig.json as it was at build time), compiled
// in so that a missing or damaged file still leaves a game that plays.
extern const std::string_view BuiltInTuning;

}  // namespace Core::SDK
