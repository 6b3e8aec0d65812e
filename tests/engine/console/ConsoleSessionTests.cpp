/*
 * Drives a ConsoleSession from the outside, through its input line, keys, history, output list and
 * open state. Each test builds its own Fixture, whose two commands either record an int or give
 * back a word, so a test can tell what really ran. Text gets into the line by Select, Type,
 * SetInput or AppendWord and runs through Submit or the Return key. What came of it is then read
 * from Output, or from the Result that Submit returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ConsoleSession.h"
#include "engine/core/Log.h"

namespace {

using Engine::ConsoleArguments;
using Engine::ConsoleParameter;
using Engine::ConsoleRegistry;
using Engine::ConsoleSession;

// The member order matters: registry comes before the session and registrations built from it, so
// it is destroyed after them. hints likewise outlives addHint, whose handler captures this; a
// Fixture must therefore stay at its address.
struct Fixture {
    ConsoleRegistry registry;
    ConsoleSession session{registry};
    std::vector<int> hints;
    ConsoleRegistry::Registration addHint = registry.Add({"Add Hint",
                                                          "",
                                                          "Cheat",
                                                          {ConsoleParameter::Int("count")},
                                                          [this](const ConsoleArguments& a) {
                                                              hints.push_back(a.Int(0));
                                                              return std::string("added");
                                                          }});
    ConsoleRegistry::Registration pick =
        registry.Add({"Pick",
                      "",
                      "Config",
                      {ConsoleParameter::Enumeration("window", {"Standard", "Scroll"})},
                      [](const ConsoleArguments& a) { return a.Text(0); }});
    Engine::Log::Capture log;
};

TEST(ConsoleSession, TypesSelectsAndRunsALine) {
    Fixture f;
    f.session.SetOpen(true);
    f.session.Select(*f.registry.Find("Add Hint"));
    // The name holds a space, so Select puts it in quotes, and the trailing space lets the
    // argument be typed straight after it.
    EXPECT_EQ(f.session.Input(), "\"Add Hint\" ");
    EXPECT_EQ(f.session.SelectedCommand(), f.registry.Find("Add Hint"));
    f.session.Type("1`0");  // the toggle key never lands in the line
    EXPECT_TRUE(f.session.HandleKey("Return"));
    // The backquote between the digits was dropped, so the argument reads as 10.
    ASSERT_EQ(f.hints, std::vector<int>{10});
    EXPECT_EQ(f.session.Input(), "");
    ASSERT_EQ(f.session.Output().size(), 2u);
    EXPECT_EQ(f.session.Output()[0].text, "> \"Add Hint\" 10");
    EXPECT_EQ(f.session.Output()[1].text, "added");
    EXPECT_TRUE(f.session.Output()[1].ok);
}

TEST(ConsoleSession, ShowsErrorsAndKeepsTheGameRunning) {
    Fixture f;
    f.session.SetOpen(true);
    f.session.SetInput("\"Add Hint\" lots");
    // Submit is called directly here because HandleKey gives back a bool, not the error.
    Engine::Result<std::string> outcome = f.session.Submit();
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(f.hints.empty());
    EXPECT_FALSE(f.session.Output().back().ok);
    EXPECT_NE(f.session.Output().back().text.find("count must be an int"), std::string::npos);
    EXPECT_FALSE(f.session.Submit());  // empty line: nothing run, nothing shown
    // Still the echo and the error of the failed command. That failure also emptied the line, or
    // the second Submit would have run it again and added more output.
    EXPECT_EQ(f.session.Output().size(), 2u);
}

TEST(ConsoleSession, EnumerationMembersAreAppendedAsWords) {
    Fixture f;
    // The session is not opened in this test: selecting, appending and submitting work while it is
    // closed.
    f.session.Select(*f.registry.Find("Pick"));
    f.session.AppendWord("Scroll");
    EXPECT_EQ(f.session.Input(), "Pick Scroll ");
    Engine::Result<std::string> outcome = f.session.Submit();
    ASSERT_TRUE(outcome) << outcome.ErrorMessage();
    EXPECT_EQ(*outcome, "Scroll");
}

TEST(ConsoleSession, BackspaceRemovesWholeCharacters) {
    Fixture f;
    // The last character is two bytes; removing one of them would leave broken UTF-8 in the line.
    f.session.Type("a\xC3\xA9");  // "aé"
    f.session.Backspace();
    EXPECT_EQ(f.session.Input(), "a");
    f.session.Backspace();
    // The line is already empty here, and one more Backspace must do no harm.
    f.session.Backspace();
    EXPECT_EQ(f.session.Input(), "");
}

TEST(ConsoleSession, HistoryWalksBackAndForward) {
    Fixture f;
    f.session.SetOpen(true);
    for (const char* line : {"\"Add Hint\" 1", "\"Add Hint\" 2", "\"Add Hint\" 2"}) {
        f.session.SetInput(line);
        (void)f.session.Submit();
    }
    f.session.HandleKey("Up");
    EXPECT_EQ(f.session.Input(), "\"Add Hint\" 2");
    f.session.HandleKey("Up");
    EXPECT_EQ(f.session.Input(), "\"Add Hint\" 1");  // a repeated line is kept once
    // Already at the oldest entry, so Up stays there instead of wrapping or clearing the line.
    f.session.HandleKey("Up");
    EXPECT_EQ(f.session.Input(), "\"Add Hint\" 1");
    f.session.HandleKey("Down");
    // The first Down returns to the newest entry, the second steps past it to an empty line.
    f.session.HandleKey("Down");
    EXPECT_EQ(f.session.Input(), "");
}

TEST(ConsoleSession, OpenAndCloseAreReportedOnceAndAClosedConsoleTakesNoKeys) {
    Fixture f;
    std::vector<bool> changes;
    f.session.OpenChanged.Add([&](bool open) { changes.push_back(open); });
    EXPECT_FALSE(f.session.HandleKey("Return"));
    f.session.Toggle();
    // Toggle has already opened the console, so this changes nothing and must not raise
    // OpenChanged again.
    f.session.SetOpen(true);
    EXPECT_TRUE(f.session.HandleKey("x"));
    EXPECT_TRUE(f.session.HandleKey("Escape"));
    EXPECT_FALSE(f.session.IsOpen());
    f.session.Toggle();
    EXPECT_TRUE(f.session.HandleKey("F1"));
    // Toggle opens, Escape closes, Toggle opens again and F1 closes: four changes, with the
    // repeated SetOpen(true) absent.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST(ConsoleSession, OutputKeepsOnlyTheLatestLines) {
    Fixture f;
    // Five lines more than the limit are shown, numbered from 0, so 0 to 4 drop off the front and
    // "5" becomes the oldest.
    for (std::size_t i = 0; i < ConsoleSession::MaxOutputLines + 5; ++i)
        f.session.Show(std::to_string(i), true);
    ASSERT_EQ(f.session.Output().size(), ConsoleSession::MaxOutputLines);
    EXPECT_EQ(f.session.Output().front().text, "5");
}

}  // namespace
