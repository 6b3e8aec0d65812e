#pragma once

#include "engine/core/Event.h"
#include "game/GamePreferences.h"

namespace GameScripts {

// The four settings with change events, for the screens. Writing an unchanged value does
// nothing; a change is stored, then its event is raised with the new value. Writing does not
// reach the sound player (the settings window calls its toggles itself).
class Settings {
public:
    explicit Settings(GamePreferences& preferences) : _preferences(preferences) {}

    Engine::Event<bool> MusicEnabledChanged;
    Engine::Event<bool> SoundsEnabledChanged;
    Engine::Event<bool> VibroEnabledChanged;
    Engine::Event<bool> DarkModeEnabledChanged;

    bool MusicEnabled() const { return _preferences.MusicEnabled(); }
    void SetMusicEnabled(bool value);
    bool SoundsEnabled() const { return _preferences.SoundsEnabled(); }
    void SetSoundsEnabled(bool value);
    bool VibroEnabled() const { return _preferences.VibroEnabled(); }
    void SetVibroEnabled(bool value);
    bool DarkModeEnabled() const { return _preferences.DarkModeEnabled(); }
    void SetDarkModeEnabled(bool value);

private:
    GamePreferences& _preferences;
};

}  // namespace GameScripts
