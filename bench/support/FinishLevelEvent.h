#pragma once

// The event the analytics benchmarks send: a played level's "finish_level" with an integer, an
// enumeration and a float, through the host's facade as the game sends its events. Both the
// facade's benchmark and the modules' one send this, so their figures are of the same event.

#include <string_view>

#include "service_host/AppHost.h"
#include "service_host/analytics/IAnalytics.h"

namespace Engine::Bench {

enum class LevelResult { Won, Lost };
constexpr std::string_view EnumMemberName(LevelResult value) {
    return value == LevelResult::Won ? "Won" : "Lost";
}

// Not inlined, so that the timed loop makes the call as the game does.
[[gnu::noinline]] inline void SendFinishLevel(int level) {
    Quorvel::Foundation::AppHost::Analytics()
        ->CreateEvent("finish_level")
        ->AddParameter("level_id", level)
        .AddParameter("result", LevelResult::Won)
        .AddParameter("time_left", 12.5f)
        .Send();
}

}  // namespace Engine::Bench
