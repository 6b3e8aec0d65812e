#pragma once

#include <memory>

#include "analytics_modules/facebook/IFacebookClient.h"
#include "engine/core/Event.h"
#include "engine/ui/Component.h"

namespace Quorvel::Modules::Facebook {

// Reports an app activation whenever the app comes back from the background and the client
// is initialized. Lives on the "FacebookSDK" node, which survives scene reloads.
class FacebookResumeTracker final : public Engine::UI::Component {
public:
    FacebookResumeTracker(Engine::UI::Node& node, std::shared_ptr<IFacebookClient> client);
    ~FacebookResumeTracker() override;

private:
    void OnApplicationPause(bool paused);

    std::shared_ptr<IFacebookClient> _client;
    Engine::Event<bool>::Token _pauseToken = 0;
};

}  // namespace Quorvel::Modules::Facebook
