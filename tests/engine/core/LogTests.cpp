/*
 * Covers the two forms of a log message: the escaped text that goes to the sinks and the untouched
 * text that a Capture keeps. Escape rewrites a single piece of text, while SinkText also splits it
 * at line breaks and indents what follows, so that quoted data cannot pass for a new entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

using Engine::Log::Capture;

// Messages quote what bad files hold; what the sinks write must not garble a terminal, forge
// a line or read as something else.
TEST(Log, BytesThatCouldGarbleForgeOrDisguiseALineAreEscaped) {
    const struct {
        std::string raw;
        std::string escaped;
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
        {"C1 CSI \xc2\x9b"
         "31m and NEL \xc2\x85",
         "C1 CSI \\u009b31m and NEL \\u0085"},
        {"no-break space \xc2\xa0 kept", "no-break space \xc2\xa0 kept"},
        {"override \xe2\x80\xae"
         "txt.exe",
         "override \\u202etxt.exe"},
        {"embedding \xe2\x80\xaa and isolate \xe2\x81\xa7",
         "embedding \\u202a and isolate \\u2067"},
        {"en dash \xe2\x80\x93 kept", "en dash \xe2\x80\x93 kept"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::Log::Escape(c.raw), c.escaped);
        // One line in, one escaped line out to the sinks.
        if (c.raw.find('\n') == std::string::npos) {
            // The newline case is left out because Escape spells the break as \x0a, where SinkText
            // starts a new line.
            EXPECT_EQ(Engine::Log::SinkText(c.raw), c.escaped);
        }
    }
}

TEST(Log, AMessageOfSeveralLinesIsItsFirstLineAndIndentedContinuations) {
    // A pair such as \r\n or \n\r counts as one break, while \n\n is two and leaves an indented
    // empty line. A break at the end adds nothing.
    const struct {
        std::string raw;
        std::string written;
    } cases[] = {
        {"sending event 'open_screen' with parameters:\n\rscreen_id - Splash\n\r",
         "sending event 'open_screen' with parameters:\n    screen_id - Splash"},
        {"a\nb\r\nc\rd", "a\n    b\n    c\n    d"},
        {"a\n\nb", "a\n    \n    b"},
        {"first\nforged [error] \x1b[2Jline", "first\n    forged [error] \\x1b[2Jline"},
        {"\nstarts with a break", "\n    starts with a break"},
        {"ends with one\n", "ends with one"},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::Log::SinkText(c.raw), c.written) << c.written;
}

TEST(Log, CapturesHoldTheTextAsGiven) {
    // Holds a control byte, a newline and a direction override, all of which the sinks would
    // rewrite.
    const std::string raw = "bad \x01 byte\nand a second line \xe2\x80\xae";
    Capture log;
    Engine::Log::Error("file {}: {}", "Levels.json", raw);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "file Levels.json: " + raw);
    EXPECT_EQ(log.Lines()[0].level, Engine::Log::Level::Error);
}

}  // namespace
