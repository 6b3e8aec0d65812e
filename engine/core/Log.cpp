#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "engine/core/Task.h"

namespace Engine::Log {

namespace {

std::atomic<int> minimumLevel{static_cast<int>(Level::Debug)};
// Like the logger, never destroyed.
struct CaptureList {
    std::mutex mutex;
    std::vector<Capture*> list;
};
CaptureList& Captures() {
    static auto* captures = new CaptureList;
    return *captures;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Never destroyed: worker threads (the analytics delivery) may still write a line while the
// process runs its exit handlers, after main's statics are gone.
std::shared_ptr<spdlog::logger>& Logger() {
    static auto* logger = new std::shared_ptr<spdlog::logger>([] {
        auto l = std::make_shared<spdlog::logger>(
            "spotdiff", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        // Lets everything through here, so that minimumLevel alone decides what is dropped.
        l->set_level(spdlog::level::trace);
        l->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        return l;
    }());
    return *logger;
}

}  // namespace

void Init(const std::filesystem::path& dataDir, bool console, FileLimits limits,
          Level consoleLevel) {
    auto& logger = Logger();
    logger->sinks().clear();
    if (console) {
        auto terminal = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        terminal->set_level(ToSpd(consoleLevel));
        logger->sinks().push_back(std::move(terminal));
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    try {
        logger->sinks().push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (dataDir / "log.txt").string(), std::max<std::size_t>(limits.maxBytes, 1),
            limits.keptFiles));
    } catch (const spdlog::spdlog_ex& e) {
        Write(Level::Error,
              fmt::format("Cannot open the log file in {}: {}", dataDir.string(), e.what()));
    }
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->flush_on(spdlog::level::debug);
}

void SetLevel(Level level) {
    minimumLevel = static_cast<int>(level);
}

bool IsEnabled(Level level) {
    return static_cast<int>(level) >= minimumLevel.load();
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (2 to 4 bytes), or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    // `text` must not be empty, since its first byte is read unchecked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    // Only the second byte has a narrowed range: E0 80 80 fails here because 80 is below A0.
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// The code point of the well-formed sequence of `length` bytes at the start of `text`.
char32_t DecodeUtf8(std::string_view text, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    char32_t cp = byte(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (byte(i) & 0x3F);
    return cp;
}

// Characters that are valid UTF-8 but still reach into a terminal or reorder what a reader
// sees: the C1 controls (a terminal may take U+009B as the start of a command) and the
// bidirectional embeddings, overrides and isolates (which can make a line read as another).
bool IsHiddenControl(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// A cheap first check: it also says true for valid UTF-8 such as "é", which Escape then leaves
// unchanged.
bool NeedsEscape(std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b >= 0x7f) return true;
    }
    return false;
}

// The length of the line break at the start of `text`: a CR LF or LF CR pair counts as one.
std::size_t LineBreakLength(std::string_view text) {
    if (text.empty() || (text[0] != '\n' && text[0] != '\r')) return 0;
    if (text.size() > 1 && (text[1] == '\n' || text[1] == '\r') && text[1] != text[0]) return 2;
    return 1;
}

// How continuation lines of a message start in the file and on the terminal.
constexpr std::string_view ContinuationIndent = "    ";

}  // namespace

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {
            out += text[i++];
        } else if (b == '\t') {
            out += '\t';
            ++i;
        } else if (const std::size_t n = b >= 0x80 ? Utf8SequenceLength(text.substr(i)) : 0) {
            const char32_t cp = DecodeUtf8(text.substr(i), n);
            if (IsHiddenControl(cp)) {
                out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(cp));
            } else {
                out.append(text.substr(i, n));
            }
            i += n;
        } else {
            out += fmt::format("\\x{:02x}", b);
            ++i;
        }
    }
    return out;
}

std::string SinkText(std::string_view message) {
    if (!NeedsEscape(message)) return std::string(message);
    std::string out;
    out.reserve(message.size() + 16);
    std::size_t start = 0;
    bool first = true;
    while (start <= message.size()) {
        std::size_t end = start;
        while (end < message.size() && !LineBreakLength(message.substr(end))) ++end;
        const std::string_view line = message.substr(start, end - start);
        const bool last = end >= message.size();
        // A break that ends the message adds no empty line.
        if (!(last && line.empty() && !first)) {
            if (!first) {
                out += '\n';
                out += ContinuationIndent;
            }
            out += Escape(line);
        }
        first = false;
        if (last) break;
        start = end + LineBreakLength(message.substr(end));
    }
    return out;
}

void Write(Level level, std::string_view message) {
    if (!IsEnabled(level)) return;
    // Most lines are plain ASCII and are written as they are.
    if (NeedsEscape(message)) {
        Logger()->log(ToSpd(level), "{}", SinkText(message));
    } else {
        Logger()->log(ToSpd(level), "{}", message);
    }
    CaptureList& captures = Captures();
    std::lock_guard lock(captures.mutex);
    for (Capture* c : captures.list) c->Append(level, message);
}

Capture::Capture() {
    CaptureList& captures = Captures();
    std::lock_guard lock(captures.mutex);
    captures.list.push_back(this);
}

Capture::~Capture() {
    CaptureList& captures = Captures();
    std::lock_guard lock(captures.mutex);
    std::erase(captures.list, this);
}

void Capture::Append(Level level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _lines.push_back({level, std::string(text)});
}

std::vector<Line> Capture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool Capture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool Capture::Contains(Level level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

// Counts lines, not occurrences: a line holding `text` twice adds one.
std::size_t Capture::Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

void Capture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace Engine::Log

namespace Engine::Detail {

// `error` must hold an exception; rethrowing it is how its type and message are reached.
void LogEscapedError(const std::exception_ptr& error, const char* what) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Unhandled error in {}: {}", what, e.what());
    } catch (...) {
        Log::Error("Unhandled error in {}: unknown error", what);
    }
}

}  // namespace Engine::Detail
