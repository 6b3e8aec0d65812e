#pragma once

// What the UI layer hands to a renderer each frame: a flat, ordered list of things to draw.
// The node tree knows no SDL; the backend turns these commands into draw calls.
//
// Coordinates are screen pixels of the game's viewport, origin at its bottom-left, y up
// (the backend flips y and adds the letterbox offset).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

enum class TextAlignment { Left, Center, Right };

struct TextRun {
    const std::string* text = nullptr;
    float fontSize = 0;  // in screen pixels
    TextAlignment alignment = TextAlignment::Center;
    std::uint64_t cacheKey = 0;  // changes whenever the text, size or alignment changes
};

struct DrawCommand {
    enum class Kind { Picture, SolidRect, Text };

    Kind kind = Kind::SolidRect;
    Rect rect;                     // where to draw
    Color color;                   // tint with the inherited alpha already multiplied in
    const Picture* picture = nullptr;  // Kind::Picture
    // Nine-slice borders in source pixels (left, bottom, right, top); all zero draws stretched.
    float border[4] = {0, 0, 0, 0};
    float borderScale = 1;         // screen pixels per source pixel for the borders
    TextRun text;                  // Kind::Text
    bool clipped = false;          // when true, draw only inside `clip`
    Rect clip;                     // the intersection of every enclosing mask
};

struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor{0, 0, 0, 1};

    void Clear() { commands.clear(); }
};

}  // namespace Engine::UI
