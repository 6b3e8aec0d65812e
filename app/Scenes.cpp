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
    // The game itself: start-up, the lobby and the game screen. A plain start runs it.
    const std::string main(GameScripts::Installers::MainScene::SceneName);
    registry.Add(
        {main, {}, {}, [] { return std::make_unique<GameScripts::Installers::MainScene>(); }});
    registry.SetFallback(main);
}

}  // namespace App
