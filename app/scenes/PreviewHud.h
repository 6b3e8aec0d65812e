#pragma once

// The readout of the level preview, in the bands above and below the pictures: the level's
// name, the countdown (with the red time penalty that the wrong-tap effect flashes), the count of
// differences found, a hint button and a one-line status.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Resources.h"
#include "engine/ui/Color.h"

namespace Engine::UI {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace Engine::UI

namespace App {

class PreviewHud {
public:
    // Builds the readout under `parent` (stretched over the canvas), drawn above what is
    // already there. `ink` is the colour of the labels.
    PreviewHud(Engine::UI::Node& parent, Engine::Resources& resources, Engine::UI::Color ink);

    // The hint button was tapped.
    Engine::Event<>& HintClicked();

    void SetTitle(const std::string& title);
    // Seconds left, as whole minutes and seconds ("01:15" for 75.9 s).
    void SetTimer(float secondsLeft);
    // What a wrong tap costs, in seconds, shown by the flash.
    void SetPenalty(float seconds);
    // The countdown turns red (little time left) or back to the ink colour.
    void SetTimerWarning(bool warning);
    void SetFound(int found, int total);
    // The hint button's label and whether it can be pressed.
    void SetHints(int hintsLeft, bool available);
    void SetStatus(const std::string& status);
    // Nothing to play (a broken level list): hides the timer, the count and the button and
    // shows `headline` with `details` wrapped below it in the middle of the screen.
    void ShowFailure(const std::string& headline, const std::string& details);

    // `text` cut at spaces into lines of at most `width` characters (a longer word stands on
    // its own line).
    static std::vector<std::string> WrapLines(const std::string& text, std::size_t width);

    // What the wrong-tap effect flashes.
    Engine::UI::CanvasGroup& TimerFlash() const { return *_timerFlash; }
    Engine::UI::Button& HintButton() const { return *_hintButton; }
    Engine::UI::Node& Root() const { return *_root; }

    // "MM:SS" of the whole seconds, truncated.
    static std::string FormatTimer(float secondsLeft);

private:
    Engine::UI::Node* _root = nullptr;
    Engine::UI::Text* _title = nullptr;
    Engine::UI::Text* _timer = nullptr;
    Engine::UI::Text* _timerFlashText = nullptr;
    Engine::UI::CanvasGroup* _timerFlash = nullptr;
    Engine::UI::Text* _found = nullptr;
    Engine::UI::Button* _hintButton = nullptr;
    Engine::UI::Image* _hintBackground = nullptr;
    Engine::UI::Text* _hintLabel = nullptr;
    Engine::UI::Text* _status = nullptr;
    Engine::UI::Node* _play = nullptr;  // everything but the status line
    Engine::UI::Color _ink;
};

}  // namespace App
