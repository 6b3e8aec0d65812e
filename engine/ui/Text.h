#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    // Keeps the label's storage, so a text no longer than any before it costs no allocation.
    void SetText(std::string_view text);
    // Font size in UI units (scaled to screen pixels with the node's world scale).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float fontSize);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);

    std::uint64_t CacheKey() const { return _cacheKey; }

    // A ticking label (a countdown) changes only its digits, every second: the renderer
    // redraws the new digits into the texture it has, glyph by glyph, instead of rendering a
    // new label each time.
    bool Ticking() const { return _ticking; }
    void SetTicking(bool ticking) { _ticking = ticking; }
    // Tells this label apart from every other for as long as it lives.
    std::uint64_t LabelId() const { return _labelId; }

private:
    void Changed();

    std::string _text;
    float _fontSize = 40;
    TextAlignment _alignment = TextAlignment::Center;
    std::uint64_t _cacheKey = 0;
    std::uint64_t _labelId = 0;
    bool _ticking = false;
};

}  // namespace Engine::UI
