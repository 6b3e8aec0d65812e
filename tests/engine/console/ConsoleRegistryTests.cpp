/*
 * Checks the registry that runs console commands from typed lines. RunLine splits a line into
 * words, finds the command by the first one, checks the number and form of the arguments, and then
 * calls the handler, whose text or failure comes back as a Result. A command stays registered as
 * long as its Registration is held, so the tests keep these in variables beside the registry. A
 * malformed registration, unlike a bad line, throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ConsoleRegistry.h"
#include "engine/core/Log.h"

namespace {

using Engine::ConsoleArguments;
using Engine::ConsoleParameter;
using Engine::ConsoleRegistry;

// The values match the places of "Standard" and "Scroll" in the choices given to the `window`
// parameter, so the two have to be kept in step.
enum class Layout { Standard = 0, Scroll = 1 };

// A registry holding the kinds of command the game registers, writing what they were called
// with into `calls`.
struct Fixture {
    ConsoleRegistry registry;
    std::vector<std::string> calls;
    // Declared last so that the registrations are dropped first, while the registry and `calls`
    // still exist. The handlers capture `this`, so a Fixture must not be copied or moved.
    std::vector<ConsoleRegistry::Registration> registrations;

    Fixture() {
        registrations.push_back(registry.Add({"Add Hint",
                                              "",
                                              "Cheat",
                                              {ConsoleParameter::Int("count")},
                                              [this](const ConsoleArguments& a) {
                                                  calls.push_back("hint " +
                                                                  std::to_string(a.Int(0)));
                                                  // An empty text means the handler has nothing to
                                                  // tell; the caller of RunLine then gets "done".
                                                  return std::string();
                                              }}));
        registrations.push_back(registry.Add(
            {"Pick Window",
             "",
             "Config",
             {ConsoleParameter::Enumeration("window", {"Standard", "Scroll"})},
             [this](const ConsoleArguments& a) {
                 // The call is noted from the enum value and the outcome from the text, so one run
                 // checks both ways of reading the argument.
                 calls.push_back(a.Enum<Layout>(0) == Layout::Scroll ? "scroll" : "standard");
                 return std::string("picked ") + a.Text(0);
             }}));
        registrations.push_back(registry.Add(
            {"Full Live", "Work only in Lobby!!!", "Cheat", {}, [this](const ConsoleArguments&) {
                 calls.push_back("live");
                 return std::string();
             }}));
        registrations.push_back(registry.Add(
            {"Speed",
             "",
             "Audio",
             {ConsoleParameter::Float("factor"), ConsoleParameter::Text("note")},
             [this](const ConsoleArguments& a) {
                 // std::to_string writes six decimals, so 1.5 is noted as "1.500000".
                 calls.push_back("speed " + std::to_string(a.Float(0)) + " " + a.Text(1));
                 return std::string();
             }}));
    }
};

// Audio is registered last but listed first, because groups go by name. Inside Cheat, Add Hint
// stays before Full Live, though Pick Window from another group was registered between them.
TEST(ConsoleRegistry, ListsGroupsByNameWithCommandsInRegistrationOrder) {
    Fixture f;
    const std::vector<ConsoleRegistry::Group> groups = f.registry.Groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, "Audio");
    EXPECT_EQ(groups[1].name, "Cheat");
    EXPECT_EQ(groups[2].name, "Config");
    ASSERT_EQ(groups[1].commands.size(), 2u);
    EXPECT_EQ(groups[1].commands[0]->name, "Add Hint");
    EXPECT_EQ(groups[1].commands[1]->name, "Full Live");
    EXPECT_EQ(groups[1].commands[1]->description, "Work only in Lobby!!!");
    EXPECT_EQ(groups[2].commands[0]->Usage(), "\"Pick Window\" window: Standard|Scroll");
}

TEST(ConsoleRegistry, RunsCommandsFromTypedLines) {
    struct Case {
        const char* line;
        const char* call;
        const char* outcome;
    };
    // Spaces and tabs around words are dropped, and quotes keep "two words" as one argument. In
    // the last case the typed line holds \"hi\" inside a quoted word, and the backslashes are gone
    // from what the handler receives.
    const Case cases[] = {
        {"\"Add Hint\" 10", "hint 10", "done"},
        {"\"Add Hint\" -3", "hint -3", "done"},
        {"  \"Add Hint\"\t 0 ", "hint 0", "done"},
        {"\"Pick Window\" Scroll", "scroll", "picked Scroll"},
        {"\"Pick Window\" Standard", "standard", "picked Standard"},
        {"\"Full Live\"", "live", "done"},
        {"Speed 1.5 \"two words\"", "speed 1.500000 two words", "done"},
        {"Speed -0.25 \"say \\\"hi\\\"\"", "speed -0.250000 say \"hi\"", "done"},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps earlier calls out of `calls`, so exactly one entry is
        // expected.
        Fixture f;
        Engine::Result<std::string> outcome = f.registry.RunLine(c.line);
        ASSERT_TRUE(outcome) << c.line << ": " << outcome.ErrorMessage();
        EXPECT_EQ(*outcome, c.outcome) << c.line;
        ASSERT_EQ(f.calls.size(), 1u) << c.line;
        EXPECT_EQ(f.calls[0], c.call) << c.line;
    }
}

TEST(ConsoleRegistry, RefusesBadCallsWithoutRunningThem) {
    struct Case {
        const char* line;
        const char* error;  // a part of the message
    };
    // Number checks cover the whole word, so "3x" and "1.5" are no ints, and a leading plus is
    // refused. 99999999999 is well formed but above the int limit of 2147483647, which has its own
    // message; 1e99 is beyond what a float holds. Choices are matched with their case, and an
    // unquoted Add Hint is read as a command called "Add".
    const Case cases[] = {
        {"\"Add Hint\"", "\"Add Hint\" takes 1 argument, got 0 (usage: \"Add Hint\" count: int)"},
        {"\"Add Hint\" 1 2", "takes 1 argument, got 2"},
        {"\"Add Hint\" ten", "count must be an int, got \"ten\""},
        {"\"Add Hint\" 3x", "count must be an int, got \"3x\""},
        {"\"Add Hint\" 1.5", "count must be an int"},
        {"\"Add Hint\" +4", "count must be an int"},
        {"\"Add Hint\" \"\"", "count must be an int, got \"\""},
        {"\"Add Hint\" 99999999999", "count is out of range for an int"},
        {"\"Pick Window\" Map", "window must be one of Standard, Scroll, got \"Map\""},
        {"\"Pick Window\" scroll", "must be one of"},
        {"\"Full Live\" now", "takes 0 arguments, got 1"},
        {"Speed nan x", "factor must be a finite number, got \"nan\""},
        {"Speed 1e99 x", "factor must be a finite number"},
        {"\"Add Hints\" 1", "unknown console command \"Add Hints\""},
        {"Add Hint 1", "unknown console command \"Add\""},
        {"\"Add Hint 1", "unclosed quote at column 1"},
        {"   ", "no command given"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Engine::Log::Capture log;
        Engine::Result<std::string> outcome = f.registry.RunLine(c.line);
        ASSERT_FALSE(outcome) << c.line;
        EXPECT_NE(outcome.ErrorMessage().find(c.error), std::string::npos)
            << c.line << " gave: " << outcome.ErrorMessage();
        // A refusal has to come before the handler, since a cheat that had already run could not
        // be taken back by the error.
        EXPECT_TRUE(f.calls.empty()) << c.line;
    }
}

TEST(ConsoleRegistry, RegistrationsLastAsLongAsTheirOwner) {
    ConsoleRegistry registry;
    auto handler = [](const ConsoleArguments&) { return std::string(); };
    {
        ConsoleRegistry::Registration kept = registry.Add({"A", "", "G", {}, handler});
        ConsoleRegistry::Registration moved = registry.Add({"B", "", "G", {}, handler});
        // Moving hands the command over without registering it again or dropping it: the count
        // stays at 2, and `moved` no longer owns B.
        ConsoleRegistry::Registration target = std::move(moved);
        EXPECT_EQ(registry.Count(), 2u);
        // The right side runs first, so B and C are both registered for a moment before the
        // assignment lets B go. The same name could not be replaced this way.
        target = registry.Add({"C", "", "G", {}, handler});  // drops B
        EXPECT_EQ(registry.Find("B"), nullptr);
        EXPECT_NE(registry.Find("C"), nullptr);
    }
    EXPECT_EQ(registry.Count(), 0u);
    // A name is free again once its registration is gone.
    ConsoleRegistry::Registration again = registry.Add({"A", "", "G", {}, handler});
    EXPECT_NE(registry.Find("A"), nullptr);
}

TEST(ConsoleRegistry, AHandlerMayDropItsOwnRegistrationWhileItRuns) {
    ConsoleRegistry registry;
    ConsoleRegistry::Registration self;
    // `self` is declared before this line because the handler captures it by reference. Clearing
    // it removes the command whose handler is still running, so the registry has to keep that
    // handler alive until it returns; the text returned afterwards must still arrive.
    self = registry.Add({"Reload", "", "G", {}, [&](const ConsoleArguments&) {
                             self = {};  // a scene reload tears down the command's owner
                             return std::string("reloaded");
                         }});
    Engine::Result<std::string> outcome = registry.RunLine("Reload");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, "reloaded");
    EXPECT_EQ(registry.Count(), 0u);
}

TEST(ConsoleRegistry, RefusesMalformedRegistrations) {
    ConsoleRegistry registry;
    auto handler = [](const ConsoleArguments&) { return std::string(); };
    ConsoleRegistry::Registration first = registry.Add({"Same", "", "G", {}, handler});
    // The group differs, yet the name is refused: names are unique across the whole registry,
    // which fits lines that give no group.
    EXPECT_THROW((void)registry.Add({"Same", "", "Other", {}, handler}), std::invalid_argument);
    EXPECT_THROW((void)registry.Add({"", "", "G", {}, handler}), std::invalid_argument);
    EXPECT_THROW((void)registry.Add({"NoHandler", "", "G", {}, {}}), std::invalid_argument);
    EXPECT_THROW(
        (void)registry.Add({"E", "", "G", {ConsoleParameter::Enumeration("e", {})}, handler}),
        std::invalid_argument);
    // Only the first command is left, so the refused ones added nothing before they threw.
    EXPECT_EQ(registry.Count(), 1u);
}

TEST(ConsoleRegistry, AHandlerThatDeclinesIsAWarning) {
    ConsoleRegistry registry;
    ConsoleRegistry::Registration r =
        registry.Add({"Full Live", "", "Cheat", {}, [](const ConsoleArguments&) {
                          // A handler may return a Result instead of a plain string, which lets it
                          // decline without throwing. The message gets the call in front of it,
                          // and the log entry is a warning, not an error.
                          return Engine::Result<std::string>::Failure("no lobby is open");
                      }});
    Engine::Log::Capture log;
    Engine::Result<std::string> outcome = registry.RunLine("\"Full Live\"");
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.ErrorMessage(), "Full Live(): no lobby is open");
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Warning, "Full Live(): no lobby is open"));
    EXPECT_FALSE(log.Contains(Engine::Log::Level::Error, "no lobby"));
}

TEST(ConsoleRegistry, AThrowingHandlerFailsTheCallAndIsLogged) {
    ConsoleRegistry registry;
    ConsoleRegistry::Registration r =
        registry.Add({"Boom", "", "G", {}, [](const ConsoleArguments&) -> std::string {
                          throw std::runtime_error("no lobby");
                      }});
    Engine::Log::Capture log;
    Engine::Result<std::string> outcome = registry.RunLine("Boom");
    ASSERT_FALSE(outcome);
    // The exception stops inside RunLine: its what() text becomes the failure. The word "failed"
    // sets it apart from a handler that declined, and it is logged as an error.
    EXPECT_EQ(outcome.ErrorMessage(), "Boom() failed: no lobby");
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "Boom() failed: no lobby"));
}

}  // namespace
