/*
 * Tests the step from script text to a list of commands, before anything is played. Good scripts
 * are checked field by field, and bad ones by the message they produce, which names the script and
 * the line. Cheat lines get a closer check when the caller passes the list of known cheats, here
 * taken from the game itself. The last tests cover scripts with no commands and a file that cannot
 * be read.
 */
#include <gtest/gtest.h>

#include "app/Script.h"
#include "game/Cheats.h"

namespace App {
namespace {

using Kind = ScriptCommand::Kind;

// The text also covers layout the parser has to accept: spaces around a command, a Windows line
// ending and a last line without a line break.
TEST(ScriptTest, ParsesEveryCommandWithItsLine) {
    const auto parsed = ParseScript(
        "# warm up\n"
        "wait 0.5\n"
        "frames 3\n"
        "\n"
        "tap 540 960\n"
        "down 1 10.5 20\n"
        "  move 1 30 -4  \n"
        "up 1 30 40\r\n"
        "key AC Back\n"
        "screenshot out/My Shot.png\n"
        "quit",
        "demo.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.ErrorMessage();
    const std::vector<ScriptCommand>& c = *parsed;
    // Eleven lines give nine commands, since the comment and the blank line give none. This is an
    // ASSERT because the checks below index up to c[8].
    ASSERT_EQ(c.size(), 9u);

    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Frames);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].kind, Kind::Tap);
    EXPECT_EQ(c[2].line, 5);
    EXPECT_FLOAT_EQ(c[2].x, 540);
    EXPECT_FLOAT_EQ(c[2].y, 960);
    EXPECT_EQ(c[3].kind, Kind::Down);
    EXPECT_EQ(c[3].pointerId, 1);
    EXPECT_FLOAT_EQ(c[3].x, 10.5f);
    EXPECT_EQ(c[4].kind, Kind::Move);
    EXPECT_FLOAT_EQ(c[4].y, -4);
    EXPECT_EQ(c[5].kind, Kind::Up);
    EXPECT_EQ(c[6].kind, Kind::Key);
    // The argument is the rest of the line, so names and paths may contain spaces without quotes.
    EXPECT_EQ(c[6].argument, "AC Back");
    EXPECT_EQ(c[7].kind, Kind::Screenshot);
    EXPECT_EQ(c[7].argument, "out/My Shot.png");
    EXPECT_EQ(c[8].kind, Kind::Quit);
    EXPECT_EQ(c[8].line, 11);
}

// The faults are missing, extra or malformed arguments, numbers out of range and an unknown
// command. Messages are matched by part of their text, so only some cases spell out the script
// name and line number.
TEST(ScriptTest, AFaultyLineIsNamedWithWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"tapp 1 2", "s.txt: line 1: unknown command 'tapp'"},
        {"wait\n", "s.txt: line 1: expected 'wait SECONDS'"},
        {"wait -1", "expected 'wait SECONDS'"},
        {"wait soon", "expected 'wait SECONDS'"},
        {"wait nan", "expected 'wait SECONDS'"},
        {"frames 2.5", "expected 'frames N'"},
        {"frames -3", "expected 'frames N'"},
        {"\n\ntap 1", "s.txt: line 3: expected 'tap X Y'"},
        {"tap 1 2 3", "expected 'tap X Y'"},
        {"tap 1 2x", "expected 'tap X Y'"},
        {"tap 1e300 5", "expected 'tap X Y'"},  // no float holds it
        {"move 1 5 -1e39", "expected 'move ID X Y'"},
        {"down 1 2", "expected 'down ID X Y'"},
        {"move a 1 2", "expected 'move ID X Y'"},
        {"up 1.5 1 2", "expected 'up ID X Y'"},
        {"key", "expected 'key NAME'"},
        {"screenshot   ", "expected 'screenshot PATH'"},
        {"quit now", "expected 'quit'"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseScript(c.text, "s.txt");
        ASSERT_FALSE(parsed.Ok()) << c.text;
        EXPECT_NE(parsed.ErrorMessage().find(c.message), std::string::npos)
            << c.text << " gave: " << parsed.ErrorMessage();
    }
}

// Reads the command names out of the error message and feeds each back to the parser, so the help
// text cannot name a command that does not exist.
TEST(ScriptTest, TheUnknownCommandMessageListsExactlyTheCommandsThatParse) {
    const auto unknown = ParseScript("dance", "s.txt");
    ASSERT_FALSE(unknown.Ok());
    const std::string& message = unknown.ErrorMessage();
    const std::string lead = "(known: ";
    const auto open = message.find(lead);
    ASSERT_NE(open, std::string::npos) << message;
    std::string list = message.substr(open + lead.size());
    list = list.substr(0, list.find(')'));
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= list.size();) {
        // After the last name find returns npos, which min turns into the end of the list; start
        // then lands past the end and the loop stops.
        const std::size_t comma = std::min(list.find(", ", start), list.size());
        names.push_back(list.substr(start, comma - start));
        start = comma + 2;
    }
    // The loop below cannot notice a command missing from the list, so the count does. It has to
    // change when a command is added or removed.
    EXPECT_EQ(names.size(), 12u) << list;
    for (const std::string& name : names) {
        const auto parsed = ParseScript(name, "s.txt");
        // A bare name is enough: quit parses, while a command that needs arguments fails with its
        // own "expected" message and still counts as known.
        const bool known =
            parsed.Ok() || parsed.ErrorMessage().find("unknown command") == std::string::npos;
        EXPECT_TRUE(known) << name << ": " << parsed.ErrorMessage();
    }
}

TEST(ScriptTest, CheatLinesAreCheckedAgainstTheKnownCommandsBeforeTheRun) {
    const KnownCheats cheats = GameScripts::Cheats::Commands();
    const auto parsed =
        ParseScript("cheat \"Add Hint\" -3\ncheat \"Pick Window\" Scroll\ncheat \"Full Live\"",
                    "s.txt", cheats);
    ASSERT_TRUE(parsed.Ok()) << parsed.ErrorMessage();
    ASSERT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)[0].kind, Kind::Cheat);
    // Quotes group words and are then removed. Arguments stay text even after being checked as
    // numbers, so -3 is kept as "-3".
    EXPECT_EQ((*parsed)[0].words, (std::vector<std::string>{"Add Hint", "-3"}));
    EXPECT_EQ((*parsed)[2].words, (std::vector<std::string>{"Full Live"}));

    // Without quotes, Add Hint 3 splits into three words and only "Add" is taken as the name. The
    // column of an unclosed quote counts from the text after the command word, so it is 1 here.
    struct Case {
        const char* text;
        const char* message;
    } const cases[] = {
        {"cheat", "s.txt: line 1: expected 'cheat NAME [ARGUMENTS]'"},
        {"cheat \"Add Hint 3", "s.txt: line 1: unclosed quote at column 1"},
        {"\ncheat \"Add Hints\" 3",
         "s.txt: line 2: unknown cheat \"Add Hints\" (cheats: \"Add Hint\", \"Set Level\""},
        {"cheat Add Hint 3", "unknown cheat \"Add\""},
        {"cheat \"Add Hint\" ten",
         "s.txt: line 1: \"Add Hint\": count must be an int, got \"ten\""},
        {"cheat \"Set Level\"", "\"Set Level\" takes 1 argument, got 0"},
        {"cheat \"Pick Window\" Map", "window must be one of Standard, Scroll, got \"Map\""},
    };
    for (const Case& c : cases) {
        const auto bad = ParseScript(c.text, "s.txt", cheats);
        ASSERT_FALSE(bad.Ok()) << c.text;
        EXPECT_NE(bad.ErrorMessage().find(c.message), std::string::npos)
            << c.text << " gave: " << bad.ErrorMessage();
    }
    // Without a list, only the quoting is checked before the run.
    EXPECT_TRUE(ParseScript("cheat \"Anything\" at all", "s.txt").Ok());
}

// A script without commands is a success with an empty list, not an error.
TEST(ScriptTest, EmptyScriptsAndCommentsHaveNoCommands) {
    for (const char* text : {"", "\n\n", "# only a comment\n   \n"}) {
        const auto parsed = ParseScript(text, "s.txt");
        ASSERT_TRUE(parsed.Ok());
        EXPECT_TRUE(parsed->empty());
    }
}

// A file that cannot be opened comes back as a failed result with a message, the same way as a
// parse error.
TEST(ScriptTest, AMissingFileIsAnError) {
    const auto loaded = LoadScript("/nonexistent/script.txt");
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.ErrorMessage().find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace App
