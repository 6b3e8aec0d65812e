/*
 * Keeps the console's line editor, history and output, and hands finished lines to the registry.
 * Edits go through the input string, and a real change bumps the revision that tells the overlay
 * to redraw. Submit moves the line into the history, runs it and shows the outcome, while the
 * history cursor decides which stored line Up and Down put back.
 */
#include "engine/core/ConsoleSession.h"

namespace Engine {

void ConsoleSession::SetOpen(bool open) {
    if (_open == open) return;
    _open = open;
    Changed();
    // Raised last, so a handler that asks IsOpen() already sees the new state.
    OpenChanged.Raise(open);
}

void ConsoleSession::SetInput(std::string input) {
    if (_input == input) return;
    _input = std::move(input);
    Changed();
}

void ConsoleSession::Type(std::string_view text) {
    std::string typed;
    for (char c : text) {
        if (c == '`' || c == '\n' || c == '\r') continue;
        typed += c;
    }
    if (typed.empty()) return;
    _input += typed;
    // Typing ends browsing: the next Up starts again from the newest line.
    _historyCursor = _history.size();
    Changed();
}

void ConsoleSession::Backspace() {
    if (_input.empty()) return;
    // For "é" (C3 A9), end starts at A9, steps back to C3, and both bytes go.
    std::size_t end = _input.size() - 1;
    // Step back over UTF-8 continuation bytes to the start of the last character.
    while (end > 0 && (static_cast<unsigned char>(_input[end]) & 0xC0) == 0x80) --end;
    _input.erase(end);
    Changed();
}

void ConsoleSession::Select(const ConsoleRegistry::Command& command) {
    const bool quote = command.name.find(' ') != std::string::npos;
    SetInput(quote ? "\"" + command.name + "\" " : command.name + " ");
}

void ConsoleSession::AppendWord(std::string_view word) {
    std::string line = _input;
    if (!line.empty() && line.back() != ' ') line += ' ';
    line += word;
    line += ' ';
    SetInput(std::move(line));
}

const ConsoleRegistry::Command* ConsoleSession::SelectedCommand() const {
    Result<std::vector<std::string>> words = ConsoleRegistry::SplitLine(_input);
    if (!words || words->empty()) {
        // An unclosed quote is a name still being typed: `"Add Hi`.
        if (!_input.empty() && _input.front() == '"') {
            // With the quote dropped, `"Add Hint` already finds Add Hint, while `"Add Hi` finds
            // nothing, as Find matches whole names.
            const std::string partial = _input.substr(1);
            return _registry.Find(partial);
        }
        return nullptr;
    }
    return _registry.Find(words->front());
}

Result<std::string> ConsoleSession::Submit() {
    const std::string line = _input;
    if (line.find_first_not_of(" \t") == std::string::npos)
        return Result<std::string>::Failure("no command given");
    // Only a repeat of the newest line is skipped: a, a keeps one entry, but a, b, a keeps three.
    if (_history.empty() || _history.back() != line) _history.push_back(line);
    if (_history.size() > MaxHistory) _history.erase(_history.begin());
    _historyCursor = _history.size();
    _input.clear();
    // Echoed before the run, so anything the handler shows lands below its command.
    Show("> " + line, true);
    Result<std::string> outcome = _registry.RunLine(line);
    Show(outcome ? *outcome : outcome.ErrorMessage(), outcome.Ok());
    return outcome;
}

void ConsoleSession::Show(std::string text, bool ok) {
    _output.push_back({std::move(text), ok});
    while (_output.size() > MaxOutputLines) _output.pop_front();
    Changed();
}

void ConsoleSession::HistoryBack() {
    if (_historyCursor == 0) return;
    --_historyCursor;
    SetInput(_history[_historyCursor]);
}

void ConsoleSession::HistoryForward() {
    if (_historyCursor >= _history.size()) return;
    ++_historyCursor;
    // One past the newest entry stands for a fresh, empty line.
    SetInput(_historyCursor == _history.size() ? std::string() : _history[_historyCursor]);
}

bool ConsoleSession::HandleKey(std::string_view key) {
    // Toggle keys are refused here too, so opening is up to the caller.
    if (!_open) return false;
    if (key == "Return" || key == "Keypad Enter") {
        (void)Submit();
    } else if (key == "Backspace") {
        Backspace();
    } else if (key == "Escape" || key == "AC Back" || IsToggleKey(key)) {
        SetOpen(false);
    } else if (key == "Up") {
        HistoryBack();
    } else if (key == "Down") {
        HistoryForward();
    }
    // Every other key is the console's too while it is open: nothing reaches the game.
    return true;
}

}  // namespace Engine
