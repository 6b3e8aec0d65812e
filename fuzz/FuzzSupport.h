#pragma once

// What every fuzz target shares: property checks that stop the run (libFuzzer then keeps the
// input as a crash), a scratch folder of the process's own, and the check that every log line
// written while an input runs is escaped.

#include <fmt/format.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace Fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
    // On stdout: the runs close the targets' stderr to keep the game's log lines out.
    std::fprintf(stdout, "%s:%d: property failed: %s\n  %s\n", file, line, condition,
                 detail.c_str());
    std::fflush(stdout);
    std::abort();
}

// Stops the run when `condition` is false, with a message built like fmt::format.
#define FUZZ_CHECK(condition, ...)                                                  \
    do {                                                                            \
        if (!(condition)) {                                                         \
            ::Fuzz::Fail(__FILE__, __LINE__, #condition, fmt::format(__VA_ARGS__)); \
        }                                                                           \
    } while (0)

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
inline bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

// What the log file and the terminal get for every message logged while it lives holds no
// control character but a tab and the line breaks that start indented continuation lines, no
// C1 control or bidirectional override, and is valid UTF-8: messages quote what damaged files
// hold, and must not garble, forge or disguise lines.
class EscapedLogCheck {
public:
    EscapedLogCheck() = default;
    EscapedLogCheck(const EscapedLogCheck&) = delete;
    EscapedLogCheck& operator=(const EscapedLogCheck&) = delete;
    ~EscapedLogCheck() {
        for (const Engine::Log::Line& line : _capture.Lines()) {
            const std::string written = Engine::Log::SinkText(line.text);
            for (std::size_t i = 0; i < written.size(); ++i) {
                const auto b = static_cast<unsigned char>(written[i]);
                const bool continuation = b == '\n' && written.compare(i + 1, 4, "    ") == 0;
                FUZZ_CHECK((b >= 0x20 && b != 0x7f) || b == '\t' || continuation,
                           "unescaped byte {:#04x} in: {}", b, Engine::Log::Escape(line.text));
            }
            for (const char* hidden : {"\xc2\x85", "\xc2\x9b", "\xe2\x80\xae", "\xe2\x81\xa6"}) {
                FUZZ_CHECK(written.find(hidden) == std::string::npos,
                           "a C1 control or bidi override reaches the log: {}",
                           Engine::Log::Escape(line.text));
            }
            FUZZ_CHECK(IsValidUtf8(written), "a log line is not UTF-8: {}",
                       Engine::Log::Escape(line.text));
        }
    }

    const Engine::Log::Capture& Capture() const { return _capture; }

private:
    Engine::Log::Capture _capture;
};

// An empty folder of this process's own, for the files a target writes. In memory where the
// system offers it, since the save syncs every write.
class ScratchDir {
public:
    explicit ScratchDir(std::string_view name)
        : _path(Base() / fmt::format("spotdiff-fuzz-{}-{}", name, ::getpid())) {
        Reset();
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    // Removes everything in the folder.
    void Reset() const {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path);
    }

private:
    static std::filesystem::path Base() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path _path;
};

// Text assets by name, for the loaders that take a lookup function.
using Assets = std::map<std::string, std::string, std::less<>>;
inline std::optional<std::string> Find(const Assets& assets, std::string_view name) {
    auto it = assets.find(name);
    if (it == assets.end()) return std::nullopt;
    return it->second;
}

// Writes `bytes` to `path` (its folders are created).
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The first 24 bytes of a PNG of `width` x `height` and the rest of its IHDR chunk.
std::string PngHeader(std::uint32_t width, std::uint32_t height);

}  // namespace Fuzz
