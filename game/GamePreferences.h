#pragma once

#include <string_view>

#include "engine/core/IKeyValueStore.h"

namespace GameScripts {

// The four on/off settings in the save, stored as 1 and 0 (on only when exactly 1).
class GamePreferences {
public:
    static constexpr std::string_view SOUNDS_ENABLED_KEY = "SoundsEnableed";
    static constexpr std::string_view MUSIC_ENABLED_KEY = "MusicEnableed";
    static constexpr std::string_view VIBRO_ENABLED_KEY = "VibroEnableed";
    static constexpr std::string_view DARK_MODE_ENABLED_KEY = "DarkModeEnableed";

    // On a first run, stores sound, vibration and music on and dark mode off, and switches the
    // sound player's effects and music on to match.
    explicit GamePreferences(Engine::IKeyValueStore& store);

    bool SoundsEnabled() const;  // on when nothing is stored
    void SetSoundsEnabled(bool value);
    bool MusicEnabled() const;  // on when nothing is stored
    void SetMusicEnabled(bool value);
    bool VibroEnabled() const;  // on when nothing is stored
    void SetVibroEnabled(bool value);
    bool DarkModeEnabled() const;  // off when nothing is stored
    void SetDarkModeEnabled(bool value);

private:
    Engine::IKeyValueStore& _store;
};

}  // namespace GameScripts
