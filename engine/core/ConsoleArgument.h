#pragma once

#include <string>
#include <vector>

namespace Engine {

// The kinds of argument a debug console command can take.
enum class ConsoleArgumentKind { Int, Float, Text, Enumeration };

// What a command expects in one argument place: its name (shown to the tester) and its kind.
// An enumeration lists its member names in the order of their values (member i is value i).
struct ConsoleParameter {
    std::string name;
    ConsoleArgumentKind kind = ConsoleArgumentKind::Text;
    std::vector<std::string> members;

    static ConsoleParameter Int(std::string name) {
        return {std::move(name), ConsoleArgumentKind::Int, {}};
    }
    static ConsoleParameter Float(std::string name) {
        return {std::move(name), ConsoleArgumentKind::Float, {}};
    }
    static ConsoleParameter Text(std::string name) {
        return {std::move(name), ConsoleArgumentKind::Text, {}};
    }
    static ConsoleParameter Enumeration(std::string name, std::vector<std::string> members) {
        return {std::move(name), ConsoleArgumentKind::Enumeration, std::move(members)};
    }

    // "count: int", "window: Standard|Scroll": how the console shows the place.
    std::string Describe() const;
};

// One parsed argument. Int holds the integer, Float the number, Text the text as typed, and an
// enumeration the member's value in Int and its name in Text.
struct ConsoleArgument {
    ConsoleArgumentKind kind = ConsoleArgumentKind::Text;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string text;
};

// The parsed arguments of one call, in the command's order.
class ConsoleArguments {
public:
    ConsoleArguments() = default;
    explicit ConsoleArguments(std::vector<ConsoleArgument> values) : _values(std::move(values)) {}

    std::size_t Count() const { return _values.size(); }
    int Int(std::size_t index) const { return _values.at(index).intValue; }
    float Float(std::size_t index) const { return _values.at(index).floatValue; }
    const std::string& Text(std::size_t index) const { return _values.at(index).text; }
    // An enumeration argument as its enum type (member i is value i).
    template <class E>
    E Enum(std::size_t index) const {
        return static_cast<E>(_values.at(index).intValue);
    }

private:
    std::vector<ConsoleArgument> _values;
};

}  // namespace Engine
