#pragma once

namespace Core::SDK {
class RemoteConfig;
}

namespace Core::Interfaces {

// The owner of the game's config store, bound once at start-up.
class ISdk {
public:
    virtual ~ISdk() = default;

    // True once Initialize has run (the store may still be loading; ask the store).
    virtual bool Initialized() const = 0;
    // Starts loading the store; later calls do nothing.
    virtual void Initialize() = 0;
    // The store, created empty and not yet loaded on first access.
    virtual Core::SDK::RemoteConfig& RemoteConfig() = 0;
};

}  // namespace Core::Interfaces
