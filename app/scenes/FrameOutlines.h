#pragma once

#include <span>

#include "game/configs/LevelConfig.h"

namespace Engine::UI {
class Node;
}

namespace App {

// Draws a numbered outline round every frame of a level on a picture's content, for content
// makers checking their frames. The outlines are anchored to fractions of the content, so they
// follow its layout, pan and zoom without being told; they are never hit by a tap.
// `pictureWidth` and `pictureHeight` are the source picture's pixels the frames refer to.
// Outlines added before to the same content are removed.
void AddFrameOutlines(Engine::UI::Node& content,
                      std::span<const GameScripts::Configs::LevelConfig::Frame> frames,
                      int pictureWidth, int pictureHeight);

}  // namespace App
