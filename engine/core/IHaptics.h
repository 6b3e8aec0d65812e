#pragma once

namespace Engine {

enum class HapticPattern {
    RigidImpact,  // a short, firm tap
    Warning,      // two quick pulses
};

// Plays preset vibration patterns where the device has a motor.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace Engine
