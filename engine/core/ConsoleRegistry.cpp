/*
 * Keeps the debug console's commands and runs them from typed text. RunLine splits a line into
 * words, Run looks up the first as a name, Parse turns the rest into typed arguments, and the
 * handler receives those. Bad input comes back as a failed Result, while Add throws on a malformed
 * command. Each Registration holds a plain pointer to the registry and removes its command on
 * release, so the registry must outlive it. The revision number rises whenever the set of commands
 * changes.
 */
#include "engine/core/ConsoleRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/compat/FromChars.h"

namespace Engine {

namespace {

const char* KindName(ConsoleArgumentKind kind) {
    switch (kind) {
        case ConsoleArgumentKind::Int:
            return "int";
        case ConsoleArgumentKind::Float:
            return "float";
        case ConsoleArgumentKind::Text:
            return "text";
        case ConsoleArgumentKind::Enumeration:
            return "one of";
    }
    return "?";
}

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += separator;
        out += words[i];
    }
    return out;
}

// A whole word as a number of type T: no sign but '-', no trailing characters, in range.
template <class T>
std::errc ParseNumber(const std::string& word, T& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first == last) return std::errc::invalid_argument;
    auto [end, error] = Compat::FromChars(first, last, value);
    if (error != std::errc{}) return error;
    // The whole word has to be used up: "12abc" parses as 12 but stops at the "a", so it is
    // refused.
    if (end != last) return std::errc::invalid_argument;
    return std::errc{};
}

Result<ConsoleArgument> ParseWord(const ConsoleParameter& place, const std::string& word) {
    ConsoleArgument argument;
    argument.kind = place.kind;
    // The typed word is kept for each kind, so Text(index) works for numbers and enumeration
    // members too.
    argument.text = word;
    switch (place.kind) {
        case ConsoleArgumentKind::Int: {
            const std::errc error = ParseNumber(word, argument.intValue);
            if (error == std::errc::result_out_of_range) {
                return Result<ConsoleArgument>::Failure(
                    fmt::format("{} is out of range for an int, got \"{}\"", place.name, word));
            }
            if (error != std::errc{}) {
                return Result<ConsoleArgument>::Failure(
                    fmt::format("{} must be an int, got \"{}\"", place.name, word));
            }
            // Filling the float as well lets a handler read an int place through Float(index).
            argument.floatValue = static_cast<float>(argument.intValue);
            return argument;
        }
        case ConsoleArgumentKind::Float: {
            const std::errc error = ParseNumber(word, argument.floatValue);
            // Infinity and NaN are refused even when the parser accepts them, so handlers get only
            // finite numbers.
            if (error != std::errc{} || !std::isfinite(argument.floatValue)) {
                return Result<ConsoleArgument>::Failure(
                    fmt::format("{} must be a finite number, got \"{}\"", place.name, word));
            }
            return argument;
        }
        case ConsoleArgumentKind::Text:
            return argument;
        case ConsoleArgumentKind::Enumeration: {
            const auto it = std::find(place.members.begin(), place.members.end(), word);
            if (it == place.members.end()) {
                return Result<ConsoleArgument>::Failure(
                    fmt::format("{} must be one of {}, got \"{}\"", place.name,
                                Joined(place.members, ", "), word));
            }
            // The position in the list is the value: with members Standard and Scroll, the word
            // "Scroll" gives 1. The match is exact, case included.
            argument.intValue = static_cast<int>(it - place.members.begin());
            return argument;
        }
    }
    return Result<ConsoleArgument>::Failure("unknown argument kind");
}

// Puts quotes around a name with a space, which is how it has to be typed for SplitLine to keep it
// as one word.
std::string Quoted(std::string_view name) {
    return name.find(' ') == std::string_view::npos ? std::string(name)
                                                    : fmt::format("\"{}\"", name);
}

}  // namespace

std::string ConsoleParameter::Describe() const {
    if (kind == ConsoleArgumentKind::Enumeration)
        return fmt::format("{}: {}", name, Joined(members, "|"));
    return fmt::format("{}: {}", name, KindName(kind));
}

std::string ConsoleRegistry::Command::Usage() const {
    std::string usage = Quoted(name);
    for (const ConsoleParameter& place : parameters) usage += " " + place.Describe();
    return usage;
}

ConsoleRegistry::Registration::Registration(Registration&& other) noexcept
    : _registry(other._registry), _id(other._id) {
    // A null registry marks the moved-from registration as empty, so its destructor does not
    // remove the command that now belongs to the new one.
    other._registry = nullptr;
}

ConsoleRegistry::Registration& ConsoleRegistry::Registration::operator=(
    Registration&& other) noexcept {
    if (this != &other) {
        // The command held so far is removed first; otherwise its id would be lost and it would
        // stay registered.
        Release();
        _registry = other._registry;
        _id = other._id;
        other._registry = nullptr;
    }
    return *this;
}

ConsoleRegistry::Registration::~Registration() {
    Release();
}

void ConsoleRegistry::Registration::Release() {
    if (_registry != nullptr) _registry->Remove(_id);
    _registry = nullptr;
}

ConsoleRegistry::Registration ConsoleRegistry::Add(Command command) {
    if (command.name.empty()) throw std::invalid_argument("A console command needs a name");
    // All checks come before the command is stored, so a throw leaves the registry and its
    // revision unchanged.
    if (Find(command.name) != nullptr) {
        throw std::invalid_argument(
            fmt::format("Console command \"{}\" is already registered", command.name));
    }
    if (!command.handler) {
        throw std::invalid_argument(
            fmt::format("Console command \"{}\" has no handler", command.name));
    }
    for (const ConsoleParameter& place : command.parameters) {
        if (place.kind == ConsoleArgumentKind::Enumeration && place.members.empty()) {
            throw std::invalid_argument(fmt::format("Console command \"{}\": {} lists no members",
                                                    command.name, place.name));
        }
    }
    const std::uint64_t id = _nextId++;
    // The command lives in its own heap block, so pointers from Find and Groups survive growth of
    // the list and end only when that command is removed.
    _commands.push_back({id, std::make_unique<Command>(std::move(command))});
    ++_revision;
    return Registration(this, id);
}

void ConsoleRegistry::Remove(std::uint64_t id) {
    // An id that is no longer present removes nothing and leaves the revision as it was.
    if (std::erase_if(_commands, [id](const Entry& entry) { return entry.id == id; }) > 0)
        ++_revision;
}

const ConsoleRegistry::Command* ConsoleRegistry::Find(std::string_view name) const {
    for (const Entry& entry : _commands) {
        if (entry.command->name == name) return entry.command.get();
    }
    return nullptr;
}

// Collects commands under their group name in registration order, then sorts the groups by name.
// Commands registered under Lobby, Audio, Lobby come back as Audio with one and Lobby with two.
// The pointers belong to the registry.
std::vector<ConsoleRegistry::Group> ConsoleRegistry::Groups() const {
    std::vector<Group> groups;
    for (const Entry& entry : _commands) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
            return group.name == entry.command->group;
        });
        if (it == groups.end()) {
            groups.push_back({entry.command->group, {}});
            // Adding a group may move the vector's storage, so the iterator is taken afresh.
            it = groups.end() - 1;
        }
        it->commands.push_back(entry.command.get());
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.name < b.name; });
    return groups;
}

Result<ConsoleArguments> ConsoleRegistry::Parse(const Command& command,
                                                const std::vector<std::string>& words) {
    const std::size_t expected = command.parameters.size();
    // Arguments are neither optional nor defaulted. The equal count also lets the loop below index
    // both lists together.
    if (words.size() != expected) {
        return Result<ConsoleArguments>::Failure(
            fmt::format("{} takes {} argument{}, got {} (usage: {})", Quoted(command.name),
                        expected, expected == 1 ? "" : "s", words.size(), command.Usage()));
    }
    std::vector<ConsoleArgument> values;
    values.reserve(expected);
    for (std::size_t i = 0; i < expected; ++i) {
        Result<ConsoleArgument> value = ParseWord(command.parameters[i], words[i]);
        if (!value) {
            return Result<ConsoleArguments>::Failure(
                fmt::format("{}: {}", Quoted(command.name), value.ErrorMessage()));
        }
        values.push_back(std::move(value).Value());
    }
    return ConsoleArguments(std::move(values));
}

Result<std::string> ConsoleRegistry::Run(std::string_view name,
                                         const std::vector<std::string>& words) {
    const Command* command = Find(name);
    if (command == nullptr) {
        const std::string error = fmt::format("unknown console command \"{}\"", name);
        Log::Warning("[Console] {}", error);
        return Result<std::string>::Failure(error);
    }
    Result<ConsoleArguments> arguments = Parse(*command, words);
    if (!arguments) {
        Log::Warning("[Console] {}", arguments.ErrorMessage());
        return Result<std::string>::Failure(arguments.ErrorMessage());
    }
    // The handler may drop registrations (its own too) while it runs: call a copy.
    const Handler handler = command->handler;
    // Built before the call because the handler may remove this command and free it; after the
    // call only the label is used.
    const std::string label = fmt::format("{}({})", command->name, Joined(words, ", "));
    try {
        Result<std::string> outcome = handler(*arguments);
        if (!outcome) {
            const std::string message = fmt::format("{}: {}", label, outcome.ErrorMessage());
            Log::Warning("[Console] {}", message);
            return Result<std::string>::Failure(message);
        }
        // A handler that succeeds without text still gives the tester something to read.
        if (outcome->empty()) *outcome = "done";
        Log::Info("[Console] {}: {}", label, *outcome);
        return outcome;
    } catch (const std::exception& error) {
        // An exception derived from std::exception becomes a failed Result, so it does not end the
        // console's caller.
        const std::string message = fmt::format("{} failed: {}", label, error.what());
        Log::Error("[Console] {}", message);
        return Result<std::string>::Failure(message);
    }
}

Result<std::string> ConsoleRegistry::RunLine(std::string_view line) {
    Result<std::vector<std::string>> words = SplitLine(line);
    if (!words) return Result<std::string>::Failure(words.ErrorMessage());
    if (words->empty()) return Result<std::string>::Failure("no command given");
    // Copied out before the erase, which shifts the remaining words down to become the arguments.
    const std::string name = words->front();
    words->erase(words->begin());
    return Run(name, *words);
}

// Splits on spaces and tabs, with double quotes holding a word together: say "hi there" gives two
// words. A blank line gives an empty list, not a failure.
Result<std::vector<std::string>> ConsoleRegistry::SplitLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // Quotes count only at the start of a word; inside a bare word they are ordinary
        // characters.
        if (line[i] == '"') {
            // Remembers the quote's zero-based index for the error: in say "hi the quote is at
            // index 4, reported as column 5.
            const std::size_t opened = i++;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Only an escaped quote or backslash loses its leading backslash; before other
                // characters the backslash is kept as typed.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                return Result<std::vector<std::string>>::Failure(
                    fmt::format("unclosed quote at column {}", opened + 1));
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // Also reached for an empty pair of quotes, which is how an empty text argument is given.
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace Engine
