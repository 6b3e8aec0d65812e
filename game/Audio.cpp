/*
 * Plays effects and background music on two separate sources, each gated by its own flag. OnEnable
 * takes both flags from the store, and from then on the toggles change them in memory without
 * writing them back. An effect passes from PlaySound through ClipOf, which remembers the result of
 * each lookup, to the effects source. Music goes through UpdateMusic, which asks for its clip
 * again on every start. A missing clip leads to a warning and a stopped source, not to a failure.
 */
#include "game/Audio.h"

#include <string>

#include "engine/core/Log.h"

namespace GameScripts {

Audio* Audio::_instance = nullptr;

Audio::Audio(Engine::IAudioSource& music, Engine::IAudioSource& sound, Engine::Resources& resources,
             const Engine::IKeyValueStore& store)
    : _musicSource(music), _soundSource(sound), _resources(resources), _store(store) {}

Audio::~Audio() {
    // A newer player may have taken the place in its Awake; destroying the older one must not
    // clear that.
    if (_instance == this) _instance = nullptr;
}

void Audio::Awake() {
    _instance = this;
}

void Audio::OnEnable() {
    // A missing key reads as 0, and any value other than 1 counts as off.
    _sound = _store.GetInt(SoundKey, 0) == TurnOn;
    _music = _store.GetInt(MusicKey, 0) == TurnOn;
    UpdateMusic();
}

std::string_view Audio::TrackName(Track track) {
    switch (track) {
        case Track::Clock:
            return "Clock";
        case Track::GameLose:
            return "GameLose";
        case Track::GameWin:
            return "GameWin";
        case Track::SuccessTap:
            return "SuccessTap";
        case Track::WrongTap:
            return "WrongTap";
        case Track::None:
            break;
    }
    return {};
}

const std::shared_ptr<Engine::AudioClip>& Audio::ClipOf(Track track) {
    const auto index = static_cast<std::size_t>(track);
    if (!_clipLookedUp[index]) {
        // Marked before loading, so a missing clip is searched for and warned about once; later
        // plays get the stored null.
        _clipLookedUp[index] = true;
        const std::string_view name = TrackName(track);
        if (!name.empty()) {
            _clips[index] = _resources.LoadAudioClip(std::string(AudioPath) + std::string(name));
            if (!_clips[index]) {
                Engine::Log::Warning("Audio: no clip \"{}{}\"; that effect stays silent", AudioPath,
                                     name);
            }
        }
    }
    return _clips[index];
}

void Audio::PlaySound(Track track) {
    if (!_sound) return;
    const auto index = static_cast<std::size_t>(track);
    // Guards the arrays against a number cast to Track: 6 is past the end, and -1 becomes a huge
    // index.
    if (index >= _clips.size()) return;
    const std::shared_ptr<Engine::AudioClip>& clip = ClipOf(track);
    // The clip is set even when null, so None or a missing clip ends the previous effect instead
    // of letting it run on.
    _soundSource.SetClip(clip);
    if (clip) {
        _soundSource.Play();
    } else {
        _soundSource.Stop();
    }
}

void Audio::SoundToggle() {
    const bool wasOn = _sound;
    _sound = !_sound;
    // Turning effects on starts nothing; the next PlaySound does.
    if (wasOn) _soundSource.Stop();
}

void Audio::MusicToggle() {
    _music = !_music;
    UpdateMusic();
}

void Audio::UpdateMusic() {
    if (!_music) {
        _musicSource.Stop();
        return;
    }
    std::shared_ptr<Engine::AudioClip> clip =
        _resources.LoadAudioClip(std::string(AudioPath) + std::string(BackgroundMusicPath));
    if (!clip) {
        Engine::Log::Warning("Audio: no clip \"{}{}\"; the game plays without music", AudioPath,
                             BackgroundMusicPath);
    }
    _musicSource.SetClip(std::move(clip));
    if (_musicSource.Clip()) {
        // The track is written so that its end runs into its start.
        _musicSource.SetLoop(true);
        _musicSource.Play();
    } else {
        _musicSource.Stop();
    }
}

}  // namespace GameScripts
