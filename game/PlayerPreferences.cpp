/*
 * Reads and writes the player's progress straight through the key-value store. Construction first
 * fills in missing lives and hints from the configuration and then repairs negative counts, so the
 * getters need no checks of their own. The loss time is kept as text and falls back to a usable
 * time when it is missing or unreadable.
 */
#include "game/PlayerPreferences.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace GameScripts {

PlayerPreferences::PlayerPreferences(Engine::IKeyValueStore& store, const Engine::IClock& clock,
                                     const Configs::Configurations& configurations)
    : _store(store), _clock(clock) {
    if (!HasLives()) _store.SetInt(LIVES_KEY, configurations.MaxHealth());
    if (!HasHints()) _store.SetInt(HINTS_KEY, configurations.DefaultHints());
    // Runs after the defaults are stored, so a negative configured maximum is caught as well.
    for (std::string_view key : {LEVEL_KEY, CURRENT_LEVEL_KEY, LIVES_KEY}) ClampNegative(key);
}

// A missing key reads as 0 and is left missing. Storing the 0 keeps the log line from coming back
// at the next start.
void PlayerPreferences::ClampNegative(std::string_view key) {
    const int value = _store.GetInt(key, 0);
    if (value >= 0) return;
    Engine::Log::Error("Save: \"{}\" holds {}, which is below 0; reading it as 0", key, value);
    _store.SetInt(key, 0);
}

int PlayerPreferences::Level() const {
    return _store.GetInt(LEVEL_KEY, 0);
}

void PlayerPreferences::SetLevel(int level) {
    // Compared in the save itself too, not only with what this run read.
    _store.RaiseInt(LEVEL_KEY, std::max(level, Level()));
}

int PlayerPreferences::CurrentLevel() const {
    return _store.GetInt(CURRENT_LEVEL_KEY, 0);
}

// Unlike SetLevel, this may also move the index down.
void PlayerPreferences::SetCurrentLevel(int level) {
    _store.SetInt(CURRENT_LEVEL_KEY, level);
}

int PlayerPreferences::Lives() const {
    return _store.GetInt(LIVES_KEY, 0);
}

void PlayerPreferences::SetLives(int lives) {
    _store.SetInt(LIVES_KEY, lives);
}

// The fallback of 1 applies only once the key has been removed, since the constructor stores the
// configured number when there is none.
int PlayerPreferences::Hints() const {
    return _store.GetInt(HINTS_KEY, 1);
}

void PlayerPreferences::SetHints(int hints) {
    _store.SetInt(HINTS_KEY, hints);
}

bool PlayerPreferences::HasLossTime() const {
    return _store.HasKey(HEALTH_LOSS_TIME_KEY);
}

DateTime PlayerPreferences::HealthLossTime() const {
    const std::string text = _store.GetString(HEALTH_LOSS_TIME_KEY, "");
    // To LiveController this means centuries have passed, so any missing lives come back in full.
    if (text.empty()) return MinDateTime;
    if (std::optional<DateTime> time = ParseUtcTime(text)) return *time;
    // Left in place: the next life that comes back stores a good time over it.
    Engine::Log::Error(
        "Save: \"{}\" holds \"{}\", which is not a time like 03/07/2024 18:05:09; counting "
        "from now instead",
        HEALTH_LOSS_TIME_KEY, text);
    return std::chrono::floor<std::chrono::seconds>(_clock.UtcNow());
}

// Rounding down means the stored time is never ahead of the one given: 18:05:09.9 is kept as
// 18:05:09.
void PlayerPreferences::SetHealthLossTime(std::chrono::system_clock::time_point time) {
    Engine::Log::Debug("Save data");
    _store.SetString(HEALTH_LOSS_TIME_KEY,
                     FormatUtcTime(std::chrono::floor<std::chrono::seconds>(time)));
}

void PlayerPreferences::RemoveKey(std::string_view key) {
    _store.DeleteKey(key);
}

bool PlayerPreferences::HasLives() const {
    return _store.HasKey(LIVES_KEY);
}

bool PlayerPreferences::HasHints() const {
    return _store.HasKey(HINTS_KEY);
}

}  // namespace GameScripts
