#include <memory>
#include <string>

#include "app/EmptyScene.h"
#include "app/SceneRegistry.h"
#include "app/scenes/PreviewLevelScene.h"
#include "game/installers/MainScene.h"

namespace App {

void RegisterScenes(SceneRegistry& registry) {
    registry.Add({"empty", {}, {}, [] { return std::make_unique<EmptyScene>(); }});
    RegisterPreviewLevelScene(registry);
    // The game itself: start-up and the lobby. A plain start plays the first level until the
    // game screen is in.
    registry.Add({std::string(GameScripts::Installers::MainScene::SceneName), {}, {},
                  [] { return std::make_unique<GameScripts::Installers::MainScene>(); }});
    registry.SetFallback("preview-level");
}

}  // namespace App
