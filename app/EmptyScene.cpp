#include "app/EmptyScene.h"

#include "app/AppContext.h"

namespace App {

void EmptyScene::Build(AppContext& context) {
    context.canvas.Root().SetName("Empty");
}

}  // namespace App
