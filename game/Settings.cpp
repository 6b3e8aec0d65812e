/*
 * Puts change events over the stored settings, with the same steps for each: compare, store,
 * raise. Storing first means a listener that reads the setting back gets the new value.
 */
#include "game/Settings.h"

namespace GameScripts {

void Settings::SetMusicEnabled(bool value) {
    // A listener that writes the same value again stops here.
    if (MusicEnabled() == value) return;
    _preferences.SetMusicEnabled(value);
    MusicEnabledChanged.Raise(value);
}

void Settings::SetSoundsEnabled(bool value) {
    if (SoundsEnabled() == value) return;
    _preferences.SetSoundsEnabled(value);
    SoundsEnabledChanged.Raise(value);
}

void Settings::SetVibroEnabled(bool value) {
    if (VibroEnabled() == value) return;
    _preferences.SetVibroEnabled(value);
    VibroEnabledChanged.Raise(value);
}

void Settings::SetDarkModeEnabled(bool value) {
    if (DarkModeEnabled() == value) return;
    _preferences.SetDarkModeEnabled(value);
    DarkModeEnabledChanged.Raise(value);
}

}  // namespace GameScripts
