#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/IAudioSource.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/core/Resources.h"

namespace GameScripts {

// The game's one player of background music and sound effects, reached through Instance.
// Effects share one source, so a new effect cuts off the one still playing.
//
// Lifecycle as a scene component: Awake makes it the Instance; OnEnable reads the sound and
// music settings from the save and starts the music if it is on. Afterwards only the toggles
// change what it plays (writing a setting alone does not reach it).
class Audio {
public:
    enum class Track {
        None = 0,
        Clock = 1,
        GameLose = 2,
        GameWin = 3,
        SuccessTap = 4,
        WrongTap = 5,
    };

    static constexpr std::string_view SoundKey = "SoundsEnableed";
    static constexpr std::string_view MusicKey = "MusicEnableed";
    static constexpr std::string_view AudioPath = "Audio/";
    static constexpr int TurnOn = 1;
    static constexpr std::string_view BackgroundMusicPath = "background_music_1";

    Audio(Engine::IAudioSource& music, Engine::IAudioSource& sound, Engine::Resources& resources,
          const Engine::IKeyValueStore& store);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The live player, or null before one has woken (then nothing is played).
    static Audio* Instance() { return _instance; }

    void Awake();
    void OnEnable();

    // Plays the effect from the start, if effects are on.
    void PlaySound(Track track);
    // Inverts the effects flag; turning effects off stops the effect playing.
    void SoundToggle();
    // Inverts the music flag, then starts the music from its beginning or stops it.
    void MusicToggle();

    bool SoundOn() const { return _sound; }
    bool MusicOn() const { return _music; }
    Engine::IAudioSource& Music() { return _musicSource; }
    Engine::IAudioSource& Sound() { return _soundSource; }

    // The track's name, which names its clip under "Audio/"; empty for None.
    static std::string_view TrackName(Track track);

private:
    void UpdateMusic();
    const std::shared_ptr<Engine::AudioClip>& ClipOf(Track track);

    static Audio* _instance;
    Engine::IAudioSource& _musicSource;
    Engine::IAudioSource& _soundSource;
    bool _sound = false;
    bool _music = false;
    Engine::Resources& _resources;
    const Engine::IKeyValueStore& _store;
    // Clip handles by track, looked up on first play.
    std::array<std::shared_ptr<Engine::AudioClip>, 6> _clips;
    std::array<bool, 6> _clipLookedUp{};
};

}  // namespace GameScripts
