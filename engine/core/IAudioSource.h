#pragma once

#include <memory>

#include "engine/core/Resources.h"

namespace Engine {

// One audio source: holds a clip and plays it. The SDL backend plays through SDL2_mixer;
// tests use a recording fake.
class IAudioSource {
public:
    virtual ~IAudioSource() = default;

    virtual void SetClip(std::shared_ptr<AudioClip> clip) = 0;
    virtual const std::shared_ptr<AudioClip>& Clip() const = 0;
    // Plays the clip from its start, cutting off whatever this source was playing.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;

    virtual void SetLoop(bool loop) = 0;
    virtual void SetVolume(float volume) = 0;  // 0..1
};

}  // namespace Engine
