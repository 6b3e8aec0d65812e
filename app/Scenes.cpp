#include <memory>

#include "app/EmptyScene.h"
#include "app/SceneRegistry.h"

namespace App {

void RegisterScenes(SceneRegistry& registry) {
    registry.Add({"empty", {}, {}, [] { return std::make_unique<EmptyScene>(); }});
    registry.SetFallback("empty");
}

}  // namespace App
