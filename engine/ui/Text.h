#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// A one-line text label drawn in the node's rect, centred vertically. Not a hit target by
// default (a label on a button lets the press through to the button's picture).
//
// The renderer caches the rendered text by CacheKey(): it changes when the string, the font
// size or the alignment changes, never for a colour change (colour is a tint at draw time).
class Text : public Graphic {
public:
    explicit Text(Node& node, std::string text = {});

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // Font size in UI units (scaled to screen pixels with the node's world scale).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float fontSize);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);

    std::uint64_t CacheKey() const { return _cacheKey; }

private:
    void Changed();

    std::string _text;
    float _fontSize = 40;
    TextAlignment _alignment = TextAlignment::Center;
    std::uint64_t _cacheKey = 0;
};

}  // namespace Engine::UI
