/*
 * Reads and writes the player's progress, with one store key per value. The constructor seeds
 * lives and hints from the configuration only where the key is missing, so a later change of those
 * defaults leaves an existing save alone. The loss time is kept as text and passes through the UTC
 * formatter and parser on its way out and in.
 */
#include "game/PlayerPreferences.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace GameScripts {

PlayerPreferences::PlayerPreferences(Engine::IKeyValueStore& store, const Engine::IClock& clock,
                                     const Configs::Configurations& configurations)
    : _store(store), _clock(clock) {
    // The key is tested, not the value, so a saved count of 0 is not refilled at the next start.
    if (!HasLives()) _store.SetInt(LIVES_KEY, configurations.MaxHealth());
    if (!HasHints()) _store.SetInt(HINTS_KEY, configurations.DefaultHints());
}

int PlayerPreferences::Level() const {
    return _store.GetInt(LEVEL_KEY, 0);
}

void PlayerPreferences::SetLevel(int level) {
    // With 7 stored, SetLevel(3) writes 7 again, so replaying an early level costs no progress.
    _store.SetInt(LEVEL_KEY, std::max(level, Level()));
}

int PlayerPreferences::CurrentLevel() const {
    return _store.GetInt(CURRENT_LEVEL_KEY, 0);
}

void PlayerPreferences::SetCurrentLevel(int level) {
    _store.SetInt(CURRENT_LEVEL_KEY, level);
}

int PlayerPreferences::Lives() const {
    return _store.GetInt(LIVES_KEY, 0);
}

void PlayerPreferences::SetLives(int lives) {
    _store.SetInt(LIVES_KEY, lives);
}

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
    // Year 1 lies so far back that LiveController, with a recovery time of ordinary length, fills
    // the lives up.
    if (text.empty()) return MinDateTime;
    if (std::optional<DateTime> time = ParseUtcTime(text)) return *time;
    // Left in place: the next life that comes back stores a good time over it.
    Engine::Log::Error(
        "Save: \"{}\" holds \"{}\", which is not a time like 03/07/2024 18:05:09; counting "
        "from now instead",
        HEALTH_LOSS_TIME_KEY, text);
    // Rounding down never gives a time ahead of the clock reading.
    return std::chrono::floor<std::chrono::seconds>(_clock.UtcNow());
}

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
