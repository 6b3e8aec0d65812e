/*
 * Ties a pause subscription to the component's lifetime and turns each resume into an activation
 * report.
 */
#include "analytics_modules/facebook/FacebookResumeTracker.h"

#include "analytics_modules/AppLifecycle.h"

namespace Quorvel::Modules::Facebook {

FacebookResumeTracker::FacebookResumeTracker(Engine::UI::Node& node,
                                             std::shared_ptr<IFacebookClient> client)
    : Component(node), _client(std::move(client)) {
    _pauseToken =
        AppLifecycle::PauseChanged().Add([this](bool paused) { OnApplicationPause(paused); });
}

FacebookResumeTracker::~FacebookResumeTracker() {
    // The handler captures this, so it must be removed before the object goes, or a later pause
    // change would call into freed memory.
    AppLifecycle::PauseChanged().Remove(_pauseToken);
}

void FacebookResumeTracker::OnApplicationPause(bool paused) {
    if (paused) return;
    if (_client->IsInitialized()) _client->ActivateApp();
}

}  // namespace Quorvel::Modules::Facebook
