/*
 * Sets the frame rate and initializes Sdk before the OnInitialize hook runs.
 */
#include "shell/installers/ApplicationController.h"

namespace Core {

void ApplicationController::Initialize() {
    _engine.SetTargetFrameRate(TargetFrameRate);
    Sdk.Initialize();
    OnInitialize();
}

}  // namespace Core
