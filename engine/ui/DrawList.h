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

// A label: render `*text` at `fontSize` pixels (one line, centred vertically in the command's
// rect, aligned horizontally), then scale the result by `drawScale` about the rect's centre.
// `text` stays valid until the next BuildDrawList.
struct TextRun {
    const std::string* text = nullptr;
    float fontSize = 0;   // in screen pixels, at the canvas's scale
    float drawScale = 1;  // the node's own scale on top (a bouncing label); not a re-render
    TextAlignment alignment = TextAlignment::Center;
    // Identifies the rendered texture: it changes whenever the text, the pixel size or the
    // alignment changes, and only then (a colour is a tint at draw time).
    std::uint64_t cacheKey = 0;
    // Nonzero for a ticking label: the label it comes from, whose texture a new text that
    // differs only in its digits may be redrawn into.
    std::uint64_t tickingLabel = 0;
};

struct DrawCommand {
    enum class Kind { Picture, SolidRect, Text };

    Kind kind = Kind::SolidRect;
    Rect rect;                         // where to draw
    Color color;                       // tint with the inherited alpha already multiplied in
    const Picture* picture = nullptr;  // Kind::Picture
    // Nine-slice borders in source pixels (left, bottom, right, top); all zero draws stretched.
    float border[4] = {0, 0, 0, 0};
    float borderScale = 1;  // screen pixels per source pixel for the borders
    TextRun text;           // Kind::Text
    bool clipped = false;   // when true, draw only inside `clip`
    Rect clip;              // the intersection of every enclosing mask

    // Commands made by hand (tests, benchmarks); the canvas fills its own in place.
    static DrawCommand Solid(Rect rect, Color color) {
        DrawCommand c;
        c.kind = Kind::SolidRect;
        c.rect = rect;
        c.color = color;
        return c;
    }
    static DrawCommand OfPicture(const Picture& picture, Rect rect, Color color = Color::White()) {
        DrawCommand c = Solid(rect, color);
        c.kind = Kind::Picture;
        c.picture = &picture;
        return c;
    }
    // A centred label; `text` must outlive the command.
    static DrawCommand Label(const std::string& text, Rect rect, Color color, float fontSize,
                             std::uint64_t cacheKey) {
        DrawCommand c = Solid(rect, color);
        c.kind = Kind::Text;
        c.text.text = &text;
        c.text.fontSize = fontSize;
        c.text.cacheKey = cacheKey;
        return c;
    }
    // Drawn only inside `clipRect`.
    DrawCommand& ClipTo(Rect clipRect) {
        clipped = true;
        clip = clipRect;
        return *this;
    }
};

// Built by Canvas::BuildDrawList each frame into the same list, so a steady frame reuses
// the vector's storage.
struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor{0, 0, 0, 1};

    void Clear() { commands.clear(); }
};

}  // namespace Engine::UI
