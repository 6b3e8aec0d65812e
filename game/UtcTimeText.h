#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace GameScripts {

// A UTC date and time to the second, as the save keeps it: "MM/dd/yyyy HH:mm:ss"
// (03/07/2024 18:05:09), the same on every device whatever its locale.
using DateTime = std::chrono::sys_seconds;

// 1 January of year 1, 00:00:00: what a missing time reads as.
inline constexpr DateTime MinDateTime{
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}};

std::string FormatUtcTime(DateTime time);
// Takes the saved form (one- or two-digit month, day and time fields are accepted); nothing
// for any other text or an impossible date.
std::optional<DateTime> ParseUtcTime(std::string_view text);

// Seconds from `from` to `to`, without overflow across the whole calendar.
double SecondsBetween(DateTime from, std::chrono::system_clock::time_point to);

}  // namespace GameScripts
