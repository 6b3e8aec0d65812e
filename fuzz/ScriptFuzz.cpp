// The automation script: any text. A script that parses has commands in line order with
// usable numbers; one that does not names the source and a line that exists.

#include <algorithm>
#include <cmath>

#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    Fuzz::EscapedLogCheck log;
    const auto parsed = App::ParseScript(text, "fuzz.script");
    if (!parsed) {
        const std::string& message = parsed.ErrorMessage();
        int line = 0;
        // sscanf returns 1 once the number has been read, which needs the source name and "line"
        // in front of it to match exactly.
        FUZZ_CHECK(std::sscanf(message.c_str(), "fuzz.script: line %d: ", &line) == 1,
                   "the error names no line: {}", Engine::Log::Escape(message));
        FUZZ_CHECK(line >= 1 && line <= lines, "line {} of {}", line, lines);
        return 0;
    }
    // Starting at 0 makes the first command's line at least 1. The strict comparison below also
    // rules out two commands on one line.
    int previous = 0;
    for (const App::ScriptCommand& c : *parsed) {
        FUZZ_CHECK(c.line > previous && c.line <= lines, "command at line {} after {}", c.line,
                   previous);
        previous = c.line;
        using Kind = App::ScriptCommand::Kind;
        // Each kind is checked only for the fields it uses; the others may hold anything.
        switch (c.kind) {
            case Kind::Wait:
                // Infinity would pass the comparison with 0, so finiteness is tested as well.
                FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0, "wait {}", c.seconds);
                break;
            case Kind::Frames:
                FUZZ_CHECK(c.frames >= 0, "frames {}", c.frames);
                break;
            case Kind::Tap:
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
                // Negative coordinates are accepted; only infinities and NaN are not.
                FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y), "a pointer at {}, {}", c.x,
                           c.y);
                break;
            case Kind::Key:
            case Kind::Screenshot:
                FUZZ_CHECK(!c.argument.empty(), "an empty argument");
                break;
            case Kind::Quit:
                break;
            case Kind::Cheat:
                FUZZ_CHECK(!c.words.empty(), "a cheat without a name");
                break;
            case Kind::TapNode: {
                const auto slash = c.argument.find('/');
                // Both sides of the first slash need text: "a/b" has slash 1 and size 3 and
                // passes, "/b" fails slash > 0, and "a/" fails because 1 + 1 is not below 2.
                FUZZ_CHECK(slash != std::string::npos && slash > 0 && slash + 1 < c.argument.size(),
                           "tap-node {}", Engine::Log::Escape(c.argument));
                break;
            }
            case Kind::TapDifference:
                // Differences are numbered from 1, so 0 is not a valid choice.
                FUZZ_CHECK(c.difference >= 1, "difference {}", c.difference);
                FUZZ_CHECK(c.argument == "top" || c.argument == "bottom", "picture {}",
                           Engine::Log::Escape(c.argument));
                break;
        }
    }
    return 0;
}
