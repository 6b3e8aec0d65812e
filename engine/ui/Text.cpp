#include "engine/ui/Text.h"

namespace Engine::UI {

namespace {

// One counter for every label, so two labels never share a key by accident.
std::uint64_t NextCacheKey() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

Text::Text(Node& node, std::string text) : Graphic(node), _text(std::move(text)) {
    _raycastTarget = false;
    _labelId = NextCacheKey();
    Changed();
}

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    Changed();
}

void Text::SetFontSize(float fontSize) {
    if (fontSize == _fontSize) return;
    _fontSize = fontSize;
    Changed();
}

void Text::SetAlignment(TextAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    Changed();
}

void Text::Changed() {
    _cacheKey = NextCacheKey();
}

}  // namespace Engine::UI
