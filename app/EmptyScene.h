#pragma once

#include "shell/scenes/IScene.h"

namespace App {

// A canvas with nothing on it: what the executable shows until a real scene is registered.
class EmptyScene final : public Core::Scenes::IScene {
public:
    void Build(Core::Scenes::SceneContext& context) override;
    void Teardown() override {}
};

}  // namespace App
