/*
 * Turns script text into a list of checked commands, stopping at the first bad line. LoadScript
 * reads a file and hands its text to ParseScript, which trims each line, finds its first word in
 * the Commands table and checks the rest in a switch on the command's kind. The table also
 * supplies the usage text and the list of known names for error messages. A new command needs both
 * a table row and a case in the switch.
 */
#include "app/Script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/compat/FromChars.h"

namespace App {

namespace {

using Kind = ScriptCommand::Kind;

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // A run of blanks at the end leaves i equal to start, and no empty word is added.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool ToInt(std::string_view word, int& out) {
    const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    // Parsing stops at the first character that doesn't fit, so the end check is what rejects
    // "12x"; a number too big for int sets ec.
    return r.ec == std::errc{} && r.ptr == word.data() + word.size();
}

bool ToNumber(std::string_view word, double& out) {
    const auto r = Engine::Compat::FromChars(word.data(), word.data() + word.size(), out);
    // Infinity and NaN are refused here because callers only compare ranges: NaN < 0 is false, so
    // a NaN wait would pass as valid.
    return r.ec == std::errc{} && r.ptr == word.data() + word.size() && std::isfinite(out);
}

struct Syntax {
    std::string_view name;
    Kind kind;
    const char* usage;
};

constexpr Syntax Commands[] = {
    {"wait", Kind::Wait, "wait SECONDS"},
    {"frames", Kind::Frames, "frames N"},
    {"tap", Kind::Tap, "tap X Y"},
    {"down", Kind::Down, "down ID X Y"},
    {"move", Kind::Move, "move ID X Y"},
    {"up", Kind::Up, "up ID X Y"},
    {"key", Kind::Key, "key NAME"},
    {"screenshot", Kind::Screenshot, "screenshot PATH"},
    {"quit", Kind::Quit, "quit"},
    {"cheat", Kind::Cheat, "cheat NAME [ARGUMENTS]"},
    {"tap-node", Kind::TapNode, "tap-node WINDOW/NAME"},
    {"tap-difference", Kind::TapDifference, "tap-difference N [top|bottom]"},
};

// "wait, frames, ...": the names of the table above, for the unknown-command message.
std::string KnownCommands() {
    std::string names;
    for (const Syntax& s : Commands) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

}  // namespace

Engine::Result<std::vector<ScriptCommand>> ParseScript(std::string_view text,
                                                       std::string_view sourceName,
                                                       const KnownCheats& cheats) {
    using R = Engine::Result<std::vector<ScriptCommand>>;
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    std::size_t start = 0;
    // When the text ends in a newline, start equals its size and one last empty line is read and
    // skipped; after that start is past the end and the loop stops.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and comments are skipped, so that errors and c.line give the
        // line's place in the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        // The line is trimmed and not empty, so there is at least one word and words[0] can be
        // read.
        const auto words = Words(line);
        const Syntax* syntax = nullptr;
        for (const Syntax& s : Commands) {
            if (s.name == words[0]) syntax = &s;
        }
        auto fail = [&](std::string_view what) {
            return R::Failure(fmt::format("{}: line {}: {}", sourceName, lineNumber, what));
        };
        if (!syntax) {
            return fail(fmt::format("unknown command '{}' (known: {})", words[0], KnownCommands()));
        }
        auto usage = [&] { return fail(fmt::format("expected '{}'", syntax->usage)); };

        ScriptCommand c;
        c.kind = syntax->kind;
        c.line = lineNumber;
        // The raw text after the command word, with its inner spaces kept, so that "key AC Back"
        // passes on "AC Back" as one name.
        const std::string_view rest = Trim(line.substr(words[0].size()));
        switch (c.kind) {
            case Kind::Wait:
                // The word count has to be tested first, since words[1] exists only when it holds;
                // the cases below keep the same order.
                if (words.size() != 2 || !ToNumber(words[1], c.seconds) || c.seconds < 0) {
                    return usage();
                }
                break;
            case Kind::Frames:
                if (words.size() != 2 || !ToInt(words[1], c.frames) || c.frames < 0) return usage();
                break;
            case Kind::Tap:
            case Kind::Down:
            case Kind::Move:
            case Kind::Up: {
                // Index of the X word: "tap 100 200" has it at 1 and needs 3 words, while "down 2
                // 100 200" has it at 2 and needs 4.
                const std::size_t first = c.kind == Kind::Tap ? 1 : 2;
                double x = 0, y = 0;
                if (words.size() != first + 2) return usage();
                if (c.kind != Kind::Tap && !ToInt(words[1], c.pointerId)) return usage();
                if (!ToNumber(words[first], x) || !ToNumber(words[first + 1], y)) return usage();
                // Pointer positions are floats: a coordinate beyond a float's range is no place.
                constexpr double floatMax = std::numeric_limits<float>::max();
                if (std::fabs(x) > floatMax || std::fabs(y) > floatMax) return usage();
                c.x = static_cast<float>(x);
                c.y = static_cast<float>(y);
                break;
            }
            case Kind::Key:
            case Kind::Screenshot:
                if (rest.empty()) return usage();
                c.argument = std::string(rest);
                break;
            case Kind::Quit:
                if (words.size() != 1) return usage();
                break;
            case Kind::Cheat: {
                // Split by the console's own rules instead of Words, which knows nothing of quotes
                // and would cut "Add Hint" in two.
                auto split = Engine::ConsoleRegistry::SplitLine(rest);
                if (!split) return fail(split.ErrorMessage());
                if (split->empty()) return usage();
                c.words = std::move(*split);
                if (cheats.empty()) break;
                const auto known = std::find_if(
                    cheats.begin(), cheats.end(),
                    [&](const auto& command) { return command.name == c.words.front(); });
                if (known == cheats.end()) {
                    std::string names;
                    for (const auto& command : cheats)
                        names += (names.empty() ? "\"" : ", \"") + command.name + "\"";
                    return fail(
                        fmt::format("unknown cheat \"{}\" (cheats: {})", c.words.front(), names));
                }
                const std::vector<std::string> arguments(c.words.begin() + 1, c.words.end());
                // Only success or failure matters here: the parsed values are dropped and c.words
                // keeps the text for the run.
                auto parsed = Engine::ConsoleRegistry::Parse(*known, arguments);
                if (!parsed) return fail(parsed.ErrorMessage());
                break;
            }
            case Kind::TapNode: {
                // With a wrong word count slash is set to 0, so words[1] is not read and the test
                // below fails the line. "/name" also gives 0, and "Window/" is caught by slash + 1
                // reaching the end.
                const std::size_t slash = words.size() == 2 ? words[1].find('/') : 0;
                if (words.size() != 2 || slash == 0 || slash == std::string_view::npos ||
                    slash + 1 == words[1].size()) {
                    return usage();
                }
                c.argument = std::string(words[1]);
                break;
            }
            case Kind::TapDifference:
                if (words.size() < 2 || words.size() > 3 || !ToInt(words[1], c.difference) ||
                    c.difference < 1) {
                    return usage();
                }
                // The default is written out, so a stored command holds either "top" or "bottom"
                // and is never empty.
                c.argument = words.size() == 3 ? std::string(words[2]) : "top";
                if (c.argument != "top" && c.argument != "bottom") return usage();
                break;
        }
        commands.push_back(std::move(c));
        // The last line had no newline after it, so nothing is left to read.
        if (end == text.size()) break;
    }
    return commands;
}

Engine::Result<std::vector<ScriptCommand>> LoadScript(const std::filesystem::path& path,
                                                      const KnownCheats& cheats) {
    // Binary mode may leave a '\r' at the end of lines from Windows files; Trim takes it off.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Engine::Result<std::vector<ScriptCommand>>::Failure(
            fmt::format("{}: cannot be read", path.string()));
    }
    std::ostringstream text;
    // An empty file inserts nothing and sets the stream's fail bit, but str() still gives an empty
    // text, which parses to no commands.
    text << in.rdbuf();
    return ParseScript(text.str(), path.string(), cheats);
}

}  // namespace App
