#pragma once

namespace Core::Installers {

// The engine switches that start-up turns: how often frames run and whether several fingers
// are tracked at once.
class IEngineSettings {
public:
    virtual ~IEngineSettings() = default;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
};

}  // namespace Core::Installers
