#pragma once

#include "shell/installers/IEngineSettings.h"
#include "shell/interfaces/ISdk.h"

namespace Core {

// The app's start-up: composition calls Initialize once, which sets the frame rate, starts
// the config store's load and hands over to OnInitialize.
class ApplicationController {
public:
    static constexpr int TargetFrameRate = 60;

    ApplicationController(Interfaces::ISdk& sdk, Installers::IEngineSettings& engine)
        : Sdk(sdk), _engine(engine) {}
    virtual ~ApplicationController() = default;
    ApplicationController(const ApplicationController&) = delete;
    ApplicationController& operator=(const ApplicationController&) = delete;

    void Initialize();

    Interfaces::ISdk& Sdk;

protected:
    virtual void OnInitialize() {}
    Installers::IEngineSettings& Engine() const { return _engine; }

private:
    Installers::IEngineSettings& _engine;
};

}  // namespace Core
