#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ConsoleArgument.h"
#include "engine/core/Result.h"

namespace Engine {

// The testers' debug commands: registered by name with a description, a group and typed
// argument places; listed by group; parsed from words and run. The console overlay and the
// automation script's `cheat` line both come through here, so a command behaves the same
// whichever way a tester reaches it.
//
// Main thread only. The registry must outlive every Registration it hands out.
class ConsoleRegistry {
public:
    // Runs the command with its parsed arguments and returns what it did, in a few words for
    // the tester (empty: "done"), or why it did nothing (a warning). A handler that throws
    // fails the call with its message (an error).
    using Handler = std::function<Result<std::string>(const ConsoleArguments&)>;

    struct Command {
        std::string name;
        std::string description;
        std::string group;
        std::vector<ConsoleParameter> parameters;
        Handler handler;

        // `"Add Hint" count: int`: the name and its argument places.
        std::string Usage() const;
    };

    struct Group {
        std::string name;
        std::vector<const Command*> commands;  // in registration order
    };

    // Keeps a command registered while it lives; its owner (a scene object) drops it when it
    // goes, so the console never calls into a destroyed scene.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration();

    private:
        friend class ConsoleRegistry;
        Registration(ConsoleRegistry* registry, std::uint64_t id) : _registry(registry), _id(id) {}
        void Release();

        ConsoleRegistry* _registry = nullptr;
        std::uint64_t _id = 0;
    };

    ConsoleRegistry() = default;
    ConsoleRegistry(const ConsoleRegistry&) = delete;
    ConsoleRegistry& operator=(const ConsoleRegistry&) = delete;

    // Registers a command. Throws std::invalid_argument for an empty name, a name already
    // registered, a missing handler or an enumeration place without members.
    [[nodiscard]] Registration Add(Command command);

    // The command called `name` (exactly), or null. The pointer lives until it is removed.
    const Command* Find(std::string_view name) const;
    std::size_t Count() const { return _commands.size(); }
    // Changes whenever a command is added or removed (a scene reload registers new ones).
    std::uint64_t Revision() const { return _revision; }

    // Every command by group: groups sorted by name, commands in registration order.
    std::vector<Group> Groups() const;

    // Checks the words against the command's places: their number, then each word's kind.
    // The error says which place is wrong and what it expects.
    static Result<ConsoleArguments> Parse(const Command& command,
                                          const std::vector<std::string>& words);

    // Parses and runs a command; the outcome is the handler's text, or the error. Every call is
    // logged with its outcome.
    Result<std::string> Run(std::string_view name, const std::vector<std::string>& words);
    // The same from one typed line: the command's name (quoted when it has spaces) and its
    // words, e.g. `"Add Hint" 10`.
    Result<std::string> RunLine(std::string_view line);

    // Splits a line at white space, keeping double-quoted runs together (\" and \\ inside
    // quotes stand for themselves). An unclosed quote is an error.
    static Result<std::vector<std::string>> SplitLine(std::string_view line);

private:
    struct Entry {
        std::uint64_t id;
        std::unique_ptr<Command> command;
    };
    void Remove(std::uint64_t id);

    std::vector<Entry> _commands;
    std::uint64_t _nextId = 1;
    std::uint64_t _revision = 0;
};

}  // namespace Engine
