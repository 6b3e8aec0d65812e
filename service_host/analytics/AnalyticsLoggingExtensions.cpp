/*
 * Builds the analytics log lines and writes them through the shared logging helper. The Log
 * methods check the Analytics bit first and only then call the text builders, which depend on
 * their arguments alone and can be used without a logger. The two user property methods share one
 * builder and differ only in the verb they pass.
 */
#include "service_host/analytics/AnalyticsLoggingExtensions.h"

#include "service_host/logging/LoggingExtensions.h"

namespace Quorvel::Foundation::Analytics {

using Logging::LoggingExtensions;
using Logging::LoggingModules;

std::string AnalyticsLoggingExtensions::EventText(std::string_view prefix,
                                                  const IAnalyticsEvent& analyticsEvent) {
    std::string text;
    text += prefix;
    text += " sending event '";
    text += analyticsEvent.Key();
    text += "' with parameters:";
    text += NewLine;
    // Parameters appear in the order the event yields them, each closed by its own line break:
    // level = 3 gives "level - 3". An event without parameters ends after the header line.
    for (const auto& [name, value] : analyticsEvent.Parameters()) {
        text += name;
        text += " - ";
        value.AppendText(text);
        text += NewLine;
    }
    return text;
}

// Lays the value out by its shape: a single value stays on the header line, while a list or
// dictionary starts on the next line with one entry per line.
std::string AnalyticsLoggingExtensions::UserPropertyText(std::string_view prefix,
                                                         std::string_view verb,
                                                         std::string_view key,
                                                         const AnalyticsPropertyValue& value) {
    std::string text;
    text += prefix;
    text += ' ';
    text += verb;
    text += " user property '";
    text += key;
    text += "' with value: ";
    // The value holds one of three alternatives, so at most one of these pointers is non-null and
    // the order of the tests does not affect the result.
    if (const auto* dictionary = value.AsDictionary()) {
        text += NewLine;
        for (const auto& [entryKey, entryValue] : *dictionary) {
            entryKey.AppendText(text);
            text += " - ";
            entryValue.AppendText(text);
            text += NewLine;
        }
    } else if (const auto* list = value.AsList()) {
        text += NewLine;
        // A list of 1 and 2 gives the header, a break, "1", a break, "2" and a final break; an
        // empty list leaves just the break after the header.
        for (const AnalyticsValue& item : *list) {
            item.AppendText(text);
            text += NewLine;
        }
    } else if (const auto* single = value.AsValue()) {
        // No line break follows a single value, and an empty one appends nothing, so the text then
        // ends at "with value: ".
        single->AppendText(text);
    }
    return text;
}

void AnalyticsLoggingExtensions::LogAnalyticEvent(Logging::ILogging& logger,
                                                  std::string_view prefix,
                                                  const IAnalyticsEvent& analyticsEvent) {
    // The line is only built when someone reads it.
    if (!LoggingExtensions::IsEnabled(LoggingModules::Analytics)) return;
    LoggingExtensions::Log(logger, LoggingModules::Analytics, EventText(prefix, analyticsEvent));
}

void AnalyticsLoggingExtensions::LogSetUserProperty(Logging::ILogging& logger,
                                                    std::string_view prefix, std::string_view key,
                                                    const AnalyticsPropertyValue& value) {
    // Checked before the call below because its arguments are evaluated first: without this, the
    // whole text would be built even with the bit off.
    if (!LoggingExtensions::IsEnabled(LoggingModules::Analytics)) return;
    LoggingExtensions::Log(logger, LoggingModules::Analytics,
                           UserPropertyText(prefix, "setting", key, value));
}

void AnalyticsLoggingExtensions::LogAddUserProperty(Logging::ILogging& logger,
                                                    std::string_view prefix, std::string_view key,
                                                    const AnalyticsPropertyValue& value) {
    if (!LoggingExtensions::IsEnabled(LoggingModules::Analytics)) return;
    LoggingExtensions::Log(logger, LoggingModules::Analytics,
                           UserPropertyText(prefix, "adding", key, value));
}

}  // namespace Quorvel::Foundation::Analytics
