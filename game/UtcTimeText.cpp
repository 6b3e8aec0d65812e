/*
 * Turns UTC times into text of a fixed form and back, and measures the gap between two times.
 * Parsing eats the text from the front: TakeNumber and TakeChar shorten the view only when they
 * succeed, and ParseUtcTime gives up at the first field that does not fit. Ranges are checked once
 * all six fields are read.
 */
#include "game/UtcTimeText.h"

#include <fmt/format.h>

namespace GameScripts {
namespace {

// Reads 1..maxDigits decimal digits from the front of `text`.
std::optional<int> TakeNumber(std::string_view& text, std::size_t minDigits,
                              std::size_t maxDigits) {
    std::size_t n = 0;
    int value = 0;
    // Signs and inner spaces are not digits and end the number. The callers ask for at most 4
    // digits, so the value stays within 9999.
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9') {
        value = value * 10 + (text[n] - '0');
        ++n;
    }
    if (n < minDigits) return std::nullopt;
    text.remove_prefix(n);
    return value;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FormatUtcTime(DateTime time) {
    using namespace std::chrono;
    // Rounds towards the past, which keeps the time of day from going negative before 1970: one
    // second before the epoch is 12/31/1969 23:59:59.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

std::optional<DateTime> ParseUtcTime(std::string_view text) {
    using namespace std::chrono;
    text = Trim(text);
    const auto monthNumber = TakeNumber(text, 1, 2);
    if (!monthNumber || !TakeChar(text, '/')) return std::nullopt;
    const auto dayOfMonth = TakeNumber(text, 1, 2);
    if (!dayOfMonth || !TakeChar(text, '/')) return std::nullopt;
    // A five-digit year fails too, because its last digit stands where the space is expected.
    const auto yearNumber = TakeNumber(text, 4, 4);
    if (!yearNumber || !TakeChar(text, ' ')) return std::nullopt;
    const auto hour = TakeNumber(text, 1, 2);
    if (!hour || !TakeChar(text, ':')) return std::nullopt;
    const auto minute = TakeNumber(text, 1, 2);
    if (!minute || !TakeChar(text, ':')) return std::nullopt;
    const auto second = TakeNumber(text, 1, 2);
    // Text left over after the seconds refuses the whole string.
    if (!second || !text.empty()) return std::nullopt;

    const year_month_day date{year{*yearNumber}, month{static_cast<unsigned>(*monthNumber)},
                              day{static_cast<unsigned>(*dayOfMonth)}};
    // The calendar check knows month lengths and leap years, so 02/30 fails. It accepts year 0,
    // which therefore needs its own test.
    if (*yearNumber < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
}

double SecondsBetween(DateTime from, std::chrono::system_clock::time_point to) {
    // The clock's own ticks cannot reach year 1, so go through whole seconds first.
    using namespace std::chrono;
    const DateTime toSeconds = floor<seconds>(to);
    // Whole seconds and the fraction are added apart: from 4 to 10.75 gives 6 + 0.75 = 6.75. If
    // `from` is later the result is negative, as 12 to 10.75 gives -2 + 0.75 = -1.25.
    const double whole = static_cast<double>((toSeconds - from).count());
    return whole + duration<double>(to - toSeconds).count();
}

}  // namespace GameScripts
