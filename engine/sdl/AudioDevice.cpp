/*
 * Opens SDL2_mixer's output and plays clips on it, effects on one mixer channel and music on the
 * mixer's music stream. Sources hold a reference to the device's `Impl`, so they share its
 * `silent` flag and its two caches of loaded clips. An effect loads and starts within `Play`;
 * music starts from a callback once its file has been fetched. Playing and stopping check `silent`
 * first, so a device without output never reaches the mixer or fills the caches.
 */
#include "engine/sdl/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/sdl/Platform.h"
#include "engine/sdl/SdlHandles.h"

namespace Engine::Sdl {

namespace {

constexpr int EffectsChannel = 0;

// Clamps to 0..1 first, then rounds to the nearest step: with a maximum of 128, 0.7 gives 89.6 +
// 0.5, cut to 90.
int ToMixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

// `silent` starts true and is cleared only when the output has opened; the other two flags record
// what the destructor has to undo.
struct AudioDevice::Impl {
    bool silent = true;
    bool subsystem = false;
    bool mixerInit = false;
    std::unordered_map<std::string, ChunkPtr> chunks;  // by path; null: failed to load
    std::unordered_map<std::string, MusicPtr> music;

    // The entry goes in before the load, so a failed file leaves a null behind: later plays return
    // it without another attempt or log line.
    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto [it, inserted] = chunks.try_emplace(clip.Path().native());
        if (inserted) {
            SDL_RWops* file = SDL_RWFromFile(clip.Path().c_str(), "rb");
            // The 1 hands the file to the mixer, which closes it whether or not the load succeeds.
            if (file) it->second.reset(Mix_LoadWAV_RW(file, 1));
            if (!it->second) {
                Log::Error("Sound '{}' could not be loaded: {}", clip.Name(), Mix_GetError());
            }
        }
        return it->second.get();
    }

    // Caches as `ChunkFor` does, null included, so a call made before the file has arrived would
    // mark that music as failed for the device's life.
    Mix_Music* MusicFor(const AudioClip& clip) {
        auto [it, inserted] = music.try_emplace(clip.Path().native());
        if (inserted) {
            SDL_RWops* file = SDL_RWFromFile(clip.Path().c_str(), "rb");
            if (file) it->second.reset(Mix_LoadMUS_RW(file, 1));
            if (!it->second) {
                Log::Error("Music '{}' could not be loaded: {}", clip.Name(), Mix_GetError());
            }
        }
        return it->second.get();
    }
};

namespace {

// What both sources keep, whether or not a device plays them.
class SourceBase : public IAudioSource {
public:
    explicit SourceBase(AudioDevice::Impl& device) : _device(device) {}

    // Only stores the clip; what is already playing goes on until the next `Play`.
    void SetClip(std::shared_ptr<AudioClip> clip) override { _clip = std::move(clip); }
    const std::shared_ptr<AudioClip>& Clip() const override { return _clip; }
    void SetLoop(bool loop) override { _loop = loop; }

protected:
    // Not owned: the sources use it in their calls, so it has to outlive them.
    AudioDevice::Impl& _device;
    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    float _volume = 1.0f;
};

// Since effects sources share the channel, `_playing` remembers which chunk this one started, to
// tell its own sound from another's.
class EffectsSource final : public SourceBase {
public:
    using SourceBase::SourceBase;

    void Play() override {
        // Cleared first, so the early returns below leave the source reporting that it is not
        // playing.
        _playing = nullptr;
        if (!_clip || _device.silent) return;
        Mix_Chunk* chunk = _device.ChunkFor(*_clip);
        if (!chunk) return;
        // Playing on the fixed channel halts whatever that channel was playing.
        if (Mix_PlayChannel(EffectsChannel, chunk, _loop ? -1 : 0) < 0) {
            Log::Warning("Sound '{}' could not be played: {}", _clip->Name(), Mix_GetError());
            return;
        }
        // Set on each play because the channel keeps its level, which another source may have
        // changed.
        Mix_Volume(EffectsChannel, ToMixerVolume(_volume));
        _playing = chunk;
    }
    // Halts the channel only while it holds this source's chunk, so a different sound started
    // since by another source plays on.
    void Stop() override {
        if (!_device.silent && IsPlaying()) Mix_HaltChannel(EffectsChannel);
        _playing = nullptr;
    }
    // The channel still names its last chunk after that has finished, so both checks are needed:
    // that it is active, and that the chunk is ours.
    bool IsPlaying() const override {
        return !_device.silent && _playing && Mix_Playing(EffectsChannel) &&
               Mix_GetChunk(EffectsChannel) == _playing;
    }
    void SetVolume(float volume) override {
        _volume = volume;
        if (!_device.silent && IsPlaying()) Mix_Volume(EffectsChannel, ToMixerVolume(volume));
    }

private:
    Mix_Chunk* _playing = nullptr;
};

// `Play` only records the request and asks for the file; `StartPlaying` does the rest from the
// fetch's callback.
class MusicSource final : public SourceBase {
public:
    using SourceBase::SourceBase;

    // Callbacks still pending hold their own reference to the flag and see from it that `this` is
    // gone.
    ~MusicSource() override { *_alive = false; }

    void Play() override {
        if (!_clip || _device.silent) return;
        _requested = _clip;
        // Played once it is there (at once, unless a page still has to fetch it), unless
        // stopped or replaced meanwhile; loading it says why when it never comes.
        FetchInBackground(_clip->Path(), [this, alive = _alive, clip = _clip](bool) {
            // `alive` must be tested first, since `_requested` belongs to the source. If A is
            // asked for and then B, A's callback finds B requested and does nothing.
            if (*alive && _requested == clip) StartPlaying(*clip);
        });
    }
    void Stop() override {
        // A pending callback's clip no longer matches then, so music cannot start after the stop.
        _requested = nullptr;
        if (!_device.silent) Mix_HaltMusic();
    }
    bool IsPlaying() const override { return !_device.silent && Mix_PlayingMusic() != 0; }
    void SetVolume(float volume) override {
        _volume = volume;
        if (!_device.silent) Mix_VolumeMusic(ToMixerVolume(volume));
    }

private:
    // Reads volume and loop now, so changes made while the file was being fetched still count.
    void StartPlaying(const AudioClip& clip) {
        Mix_Music* music = _device.MusicFor(clip);
        if (!music) return;
        Mix_VolumeMusic(ToMixerVolume(_volume));
        // Loops: -1 repeats forever, 0 plays once.
        if (Mix_PlayMusic(music, _loop ? -1 : 0) < 0) {
            Log::Warning("Music '{}' could not be played: {}", clip.Name(), Mix_GetError());
        }
    }

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::shared_ptr<AudioClip> _requested;  // the clip Play was last asked for, until Stop
};

}  // namespace

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Does not return null for want of audio: a failed step gives a device that is still silent.
std::unique_ptr<AudioDevice> AudioDevice::Open(Mode mode) {
    auto impl = std::make_unique<Impl>();
    if (mode == Mode::Silent) {
        Log::Info("Audio is off for this run; sounds and music play silently");
        return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No audio device ({}); sounds and music play silently", SDL_GetError());
        return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
    }
    // Recorded at once, so the destructor also shuts the subsystem down when a later step fails.
    impl->subsystem = true;
    // `Mix_Init` returns a mask of formats, hence the test of the OGG bit. Opening goes on without
    // it.
    impl->mixerInit = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    // Stereo, with a buffer of 1024 sample frames: about 23 ms at 44100 Hz.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("No audio device ({}); sounds and music play silently", Mix_GetError());
        return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
    }
    Mix_AllocateChannels(1);
    impl->silent = false;
    Log::Info("Audio device '{}' open",
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "");
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

// The order matters: playback stops before the clips are freed, and the clips are freed by hand
// here because `_impl` itself would go only after the mixer had closed.
AudioDevice::~AudioDevice() {
    if (!_impl->silent) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    _impl->chunks.clear();
    _impl->music.clear();
    if (!_impl->silent) Mix_CloseAudio();
    if (_impl->mixerInit) Mix_Quit();
    if (_impl->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::IsSilent() const {
    return _impl->silent;
}

std::unique_ptr<IAudioSource> AudioDevice::CreateEffectsSource() {
    return std::make_unique<EffectsSource>(*_impl);
}

std::unique_ptr<IAudioSource> AudioDevice::CreateMusicSource() {
    return std::make_unique<MusicSource>(*_impl);
}

}  // namespace Engine::Sdl
