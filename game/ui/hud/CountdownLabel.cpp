/*
 * Shows remaining time on a text label and raises a single low-time alarm. UpdateTimer is the
 * entry point for each new time: it checks the alarm, then rewrites the text if the whole second
 * changed. Reset rearms the alarm but leaves the text and the remembered second alone.
 */
#include "game/ui/hud/CountdownLabel.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/core/IHaptics.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/Audio.h"
#include "game/GamePreferences.h"

namespace GameScripts::UI::HUD {

CountdownLabel::CountdownLabel(Engine::UI::Node& node, Engine::UI::Text& label,
                               Engine::IKeyValueStore& store, Engine::IHaptics& haptics)
    : Component(node), _label(label), _store(store), _haptics(haptics) {
    _label.SetTicking(true);
}

void CountdownLabel::Format(float timer, char (&out)[16], int& length) {
    // Truncated toward zero, as the label has always shown it.
    const long long total = static_cast<long long>(timer);
    const auto result =
        fmt::format_to_n(out, sizeof(out) - 1, "{:02}:{:02}", total / 60, total % 60);
    // format_to_n reports the length the full text would need, even when it was cut, so it is
    // capped at 15 to leave room for the terminator.
    length = static_cast<int>(result.size < sizeof(out) - 1 ? result.size : sizeof(out) - 1);
    out[length] = '\0';
}

void CountdownLabel::UpdateTimer(float timer) {
    // Comes before the early return because the alarm can fall due while the text stays the same:
    // 10.4 and 10.0 both show 00:10, but only 10.0 warns.
    NotifyEndTime(timer);
    const long long seconds = static_cast<long long>(timer);
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    char text[16];
    int length = 0;
    Format(timer, text, length);
    _label.SetText(std::string_view(text, static_cast<std::size_t>(length)));
}

void CountdownLabel::NotifyEndTime(float timer) {
    if (timer > WarningSeconds || _timeNotify) return;
    _timeNotify = true;
    _label.SetColor(WarningColor);
    if (Audio* audio = Audio::Instance()) audio->PlaySound(Audio::Track::Clock);
    // A flag that was never stored reads as 0, so there is no vibration by default.
    if (_store.GetInt(GamePreferences::VIBRO_ENABLED_KEY, 0) == 1) {
        _haptics.Play(Engine::HapticPattern::Warning);
    }
}

void CountdownLabel::Reset(Engine::UI::Color color) {
    _timeNotify = false;
    _label.SetColor(color);
}

}  // namespace GameScripts::UI::HUD
