/*
 * Checks that text written to the log has control characters such as newline, NUL and DEL, and
 * bytes that are not valid UTF-8, replaced by \x and two hex digits, while tabs and valid UTF-8
 * pass unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

using Engine::Log::Capture;

// Messages quote what bad files hold; the log must stay one readable line per message.
TEST(Log, BytesThatCouldGarbleOrForgeALineAreEscaped) {
    const struct {
        std::string raw;
        std::string written;
    } cases[] = {
        {"plain ASCII, kept", "plain ASCII, kept"},
        {"tab\tkept", "tab\tkept"},
        {"two\nlines", "two\\x0alines"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"escape \x1b[31mred", "escape \\x1b[31mred"},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae"},
        {"lone \xff and \xc3", "lone \\xff and \\xc3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"del \x7f", "del \\x7f"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps earlier lines out of the count of one.
        Capture log;
        Engine::Log::Write(Engine::Log::Level::Warning, c.raw);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.written) << c.written;
        EXPECT_EQ(Engine::Log::Escape(c.raw), c.written);
    }
    Capture log;
    // Arguments put in by formatting are escaped as well, not just a ready-made message.
    Engine::Log::Error("file {}: {}", "Levels.json", std::string("bad \x01 byte"));
    EXPECT_TRUE(log.Contains("file Levels.json: bad \\x01 byte"));
}

}  // namespace
