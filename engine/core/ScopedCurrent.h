#pragma once

namespace Engine {

// Makes `instance` the current one of its kind for a scope, then restores the one before.
// For the main-thread services reached through a static Current() (the scheduler, the tween
// runner): the composition root and tests set them this way, and scopes nest.
template <class T>
class ScopedCurrent {
public:
    explicit ScopedCurrent(T& instance) : _previous(T::Current()) { T::SetCurrent(&instance); }
    ~ScopedCurrent() { T::SetCurrent(_previous); }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;

private:
    T* _previous;
};

}  // namespace Engine
