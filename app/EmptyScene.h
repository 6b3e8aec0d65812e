#pragma once

#include "app/IScene.h"

namespace App {

// A canvas with nothing on it: what the executable shows until a real scene is registered.
class EmptyScene final : public IScene {
public:
    void Build(AppContext& context) override;
    void Teardown() override {}
};

}  // namespace App
