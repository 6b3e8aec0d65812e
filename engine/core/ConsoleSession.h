#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ConsoleRegistry.h"
#include "engine/core/Event.h"

namespace Engine {

// What the testers' console remembers between frames and scene reloads: whether it is open,
// the line being typed, the lines typed before (history) and the outcomes shown. The overlay
// draws it; the backend feeds it keys and typed text while it is open.
class ConsoleSession {
public:
    struct OutputLine {
        std::string text;
        bool ok = true;
    };
    static constexpr std::size_t MaxOutputLines = 40;
    static constexpr std::size_t MaxHistory = 50;

    explicit ConsoleSession(ConsoleRegistry& registry) : _registry(registry) {}

    ConsoleRegistry& Registry() const { return _registry; }

    bool IsOpen() const { return _open; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!_open); }
    // Raised with the new state; the backend starts or stops text input (the phone's keyboard).
    Event<bool> OpenChanged;

    const std::string& Input() const { return _input; }
    void SetInput(std::string input);
    // Typed text (UTF-8). The key that opens the console is not typed into it.
    void Type(std::string_view text);
    // Removes the last character (a whole UTF-8 sequence).
    void Backspace();
    // Starts a line for the command: its name, quoted when it has spaces, and a space.
    void Select(const ConsoleRegistry::Command& command);
    // Adds a word to the line being typed (an enumeration member tapped on a phone).
    void AppendWord(std::string_view word);
    // The command whose name the line starts with, or null.
    const ConsoleRegistry::Command* SelectedCommand() const;

    // Runs the line being typed, shows its outcome, keeps it in the history and clears it.
    // An empty line does nothing and fails.
    Result<std::string> Submit();
    const std::deque<OutputLine>& Output() const { return _output; }
    void Show(std::string text, bool ok);

    // Brings back earlier lines (Up) and later ones (Down, down to an empty line).
    void HistoryBack();
    void HistoryForward();

    // Handles a key by its name while open ("Return", "Backspace", "Escape", "Up", ...).
    // True when the console took the key; a closed console takes none.
    bool HandleKey(std::string_view key);
    // True for the keys that open and close the console ("`" and "F1").
    static bool IsToggleKey(std::string_view key) { return key == "`" || key == "F1"; }

    // Changes whenever anything shown changes, so the overlay redraws only then.
    std::uint64_t Revision() const { return _revision; }

private:
    void Changed() { ++_revision; }

    ConsoleRegistry& _registry;
    bool _open = false;
    std::string _input;
    std::vector<std::string> _history;
    std::size_t _historyCursor = 0;  // == _history.size(): the line being typed
    std::deque<OutputLine> _output;
    std::uint64_t _revision = 0;
};

}  // namespace Engine
