#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Log {

enum class Level { Debug, Info, Warning, Error };

// How large the log file may grow: past `maxBytes` log.txt becomes log.1.txt (log.1.txt
// becomes log.2.txt, ...) and a fresh log.txt starts; at most `keptFiles` old files are kept.
struct FileLimits {
    std::size_t maxBytes = 4 * 1024 * 1024;
    std::size_t keptFiles = 3;
};

// Sends the log to `<dataDir>/log.txt` (appending, rotated by `limits`) and, when asked, to the
// console. Before Init (and in tests) lines go to the console only.
// The terminal shows lines from `consoleLevel` up; the file keeps every line.
void Init(const std::filesystem::path& dataDir, bool console = true, FileLimits limits = {},
          Level consoleLevel = Level::Debug);
// Lines below `level` are dropped. The default is Debug.
void SetLevel(Level level);
bool IsEnabled(Level level);

// Writes one entry. Captures get `message` as given. The file and the terminal get SinkText:
// a message of several lines is written as its first line followed by indented continuation
// lines, so no message can pass for another's line.
void Write(Level level, std::string_view message);

// `text` on one line: control bytes (line breaks too) and bytes that are not UTF-8 escaped as
// \xNN, C1 controls and bidirectional overrides as \uNNNN, since messages often quote what a
// damaged file holds. Other UTF-8 and a tab are kept as they are.
std::string Escape(std::string_view text);
// What the sinks write for `message`: each of its lines escaped, the second and later ones
// after a line break and an indent.
std::string SinkText(std::string_view message);

template <class... A>
void Debug(fmt::format_string<A...> format, A&&... args) {
    if (IsEnabled(Level::Debug)) Write(Level::Debug, fmt::format(format, std::forward<A>(args)...));
}
template <class... A>
void Info(fmt::format_string<A...> format, A&&... args) {
    if (IsEnabled(Level::Info)) Write(Level::Info, fmt::format(format, std::forward<A>(args)...));
}
template <class... A>
void Warning(fmt::format_string<A...> format, A&&... args) {
    if (IsEnabled(Level::Warning)) {
        Write(Level::Warning, fmt::format(format, std::forward<A>(args)...));
    }
}
template <class... A>
void Error(fmt::format_string<A...> format, A&&... args) {
    if (IsEnabled(Level::Error)) Write(Level::Error, fmt::format(format, std::forward<A>(args)...));
}

struct Line {
    Level level;
    std::string text;
};

// Captures every line written while it lives (tests read them back). Captures nest.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> Lines() const;
    // True when some captured line contains `text` (at `level`, when given).
    bool Contains(std::string_view text) const;
    bool Contains(Level level, std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear();

    void Append(Level level, std::string_view text);

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

}  // namespace Engine::Log
