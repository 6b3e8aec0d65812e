// The saved time format ("HealthLossTime"): any text. A time that parses writes back in the
// saved form and reads back the same; any second from year 1 to 9999 round-trips.

#include <chrono>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "game/UtcTimeText.h"

using GameScripts::DateTime;

namespace {

// The last value accepted, itself included: the whole days up to 31 December 9999 plus the time of
// day.
const DateTime LastSecond =
    std::chrono::sys_days{std::chrono::year{9999} / std::chrono::December / 31} +
    std::chrono::hours{23} + std::chrono::minutes{59} + std::chrono::seconds{59};

// The positions follow from the fixed widths: two characters, a slash, two, a slash, four, a space
// at index 10, then eight for the time, 19 in all.
void CheckRoundTrip(DateTime time) {
    const std::string text = GameScripts::FormatUtcTime(time);
    FUZZ_CHECK(text.size() == 19 && text[2] == '/' && text[5] == '/' && text[10] == ' ',
               "\"{}\" is not in the saved form", Engine::Log::Escape(text));
    const std::optional<DateTime> back = GameScripts::ParseUtcTime(text);
    FUZZ_CHECK(back && *back == time, "\"{}\" does not read back as {} s", text,
               time.time_since_epoch().count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    if (const std::optional<DateTime> parsed = GameScripts::ParseUtcTime(text)) {
        FUZZ_CHECK(*parsed >= GameScripts::MinDateTime && *parsed <= LastSecond,
                   "\"{}\" read as {} s", Engine::Log::Escape(text),
                   parsed->time_since_epoch().count());
        // Compares times and not texts, so the input may be written differently from the form the
        // formatter produces.
        CheckRoundTrip(*parsed);
    }
    if (size >= 8) {
        std::int64_t raw = 0;
        // Copied because `data` need not be aligned for a 64-bit read.
        std::memcpy(&raw, data, sizeof raw);
        const std::int64_t first = GameScripts::MinDateTime.time_since_epoch().count();
        // The 1 is added because both end seconds belong to the range.
        const std::int64_t span = LastSecond.time_since_epoch().count() - first + 1;
        // `%` keeps the sign of `raw`, so `span` is added and the remainder taken again to land in
        // 0 to `span` - 1. A `raw` of 0 gives the first second; -1 becomes `span` - 1, which is
        // `LastSecond`.
        const std::int64_t offset = ((raw % span) + span) % span;
        CheckRoundTrip(DateTime{std::chrono::seconds{first + offset}});
    }
    return 0;
}
