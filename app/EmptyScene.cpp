/*
 * Names the canvas root and adds no nodes under it.
 */
#include "app/EmptyScene.h"

#include "shell/scenes/SceneContext.h"

namespace App {

void EmptyScene::Build(Core::Scenes::SceneContext& context) {
    context.canvas.Root().SetName("Empty");
}

}  // namespace App
