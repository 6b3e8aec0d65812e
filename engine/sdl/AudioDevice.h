#pragma once

// The audio output over SDL2_mixer: one effects channel and the music stream. Clips are loaded
// on their first play and kept for the device's life.
//
// Without an audio device (or in headless runs) the device is silent: it says so once in the
// log, and its sources keep their clip and settings but play nothing.

#include <memory>

#include "engine/core/IAudioSource.h"

namespace Engine::Sdl {

class AudioDevice {
public:
    enum class Mode {
        Output,  // open the machine's audio device, falling back to silence
        Silent,  // never touch the audio device
    };

    static std::unique_ptr<AudioDevice> Open(Mode mode);
    // Stops everything and closes the device. Every source made by this device must be gone.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsSilent() const;

    // The effects source: one channel, so a new clip cuts off the one still playing. Every
    // effects source shares that channel.
    std::unique_ptr<IAudioSource> CreateEffectsSource();
    // The music source: the mixer's one music stream.
    std::unique_ptr<IAudioSource> CreateMusicSource();

    struct Impl;

private:
    explicit AudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Sdl
