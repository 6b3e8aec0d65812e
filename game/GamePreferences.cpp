/*
 * Keeps four on/off settings in the key-value store and fills in a default for each one that is
 * missing. The constructor does the filling, so it has to run before the defaults can be relied on
 * in the save itself. The getters and setters then go straight to the store and hold no copy, so
 * what they return cannot drift from what is saved.
 */
#include "game/GamePreferences.h"

#include "engine/core/Log.h"
#include "game/Audio.h"
#include "shell/preferences/PreferencesEx.h"

namespace GameScripts {

using Core::Preferences::PreferencesEx;

namespace {

// The player read the (still missing) settings as off when it became active; bring it in
// line with the defaults just stored.
template <class Toggle>
void ToggleAudio(Toggle toggle) {
    // The sound player may not exist yet; the stored default stands either way and only the switch
    // is skipped.
    if (Audio* audio = Audio::Instance()) {
        (audio->*toggle)();
    } else {
        Engine::Log::Debug("GamePreferences: no sound player to switch on");
    }
}

}  // namespace

GamePreferences::GamePreferences(Engine::IKeyValueStore& store) : _store(store) {
    // Each key is tested on its own, so a save that holds only some of the settings keeps those
    // and gains just the missing ones.
    if (!_store.HasKey(SOUNDS_ENABLED_KEY)) {
        PreferencesEx::SetBool(_store, SOUNDS_ENABLED_KEY, true);
        ToggleAudio(&Audio::SoundToggle);
    }
    if (!_store.HasKey(VIBRO_ENABLED_KEY)) PreferencesEx::SetBool(_store, VIBRO_ENABLED_KEY, true);
    if (!_store.HasKey(MUSIC_ENABLED_KEY)) {
        PreferencesEx::SetBool(_store, MUSIC_ENABLED_KEY, true);
        ToggleAudio(&Audio::MusicToggle);
    }
    if (!_store.HasKey(DARK_MODE_ENABLED_KEY)) {
        PreferencesEx::SetBool(_store, DARK_MODE_ENABLED_KEY, false);
    }
}

bool GamePreferences::SoundsEnabled() const {
    // The fallback of 1 agrees with the default the constructor stores, so a key deleted later
    // reads as it would on a first run.
    return PreferencesEx::GetBool(_store, SOUNDS_ENABLED_KEY, 1);
}
void GamePreferences::SetSoundsEnabled(bool value) {
    PreferencesEx::SetBool(_store, SOUNDS_ENABLED_KEY, value);
}

bool GamePreferences::MusicEnabled() const {
    return PreferencesEx::GetBool(_store, MUSIC_ENABLED_KEY, 1);
}
void GamePreferences::SetMusicEnabled(bool value) {
    PreferencesEx::SetBool(_store, MUSIC_ENABLED_KEY, value);
}

bool GamePreferences::VibroEnabled() const {
    return PreferencesEx::GetBool(_store, VIBRO_ENABLED_KEY, 1);
}
void GamePreferences::SetVibroEnabled(bool value) {
    PreferencesEx::SetBool(_store, VIBRO_ENABLED_KEY, value);
}

bool GamePreferences::DarkModeEnabled() const {
    return PreferencesEx::GetBool(_store, DARK_MODE_ENABLED_KEY, 0);
}
void GamePreferences::SetDarkModeEnabled(bool value) {
    PreferencesEx::SetBool(_store, DARK_MODE_ENABLED_KEY, value);
}

}  // namespace GameScripts
