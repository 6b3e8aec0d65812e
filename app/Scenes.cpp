#include <memory>

#include "app/EmptyScene.h"
#include "app/SceneRegistry.h"
#include "app/scenes/PreviewLevelScene.h"

namespace App {

void RegisterScenes(SceneRegistry& registry) {
    registry.Add({"empty", {}, {}, [] { return std::make_unique<EmptyScene>(); }});
    RegisterPreviewLevelScene(registry);
    // Until the game's own screens exist, a plain start plays the first level.
    registry.SetFallback("preview-level");
}

}  // namespace App
