/*
 * Shows a wrapped text banner that times itself and destroys its own node. Build wraps the notice
 * first, because the number of lines sets the banner's height, and then adds the background and
 * the label. Update adds up the time on screen, so a caller must not use the returned reference
 * once that time is over.
 */
#include "app/SaveNoticeOverlay.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace App {

using namespace Engine::UI;

std::string SaveNoticeOverlay::Wrap(std::string_view text, std::size_t length) {
    std::string out;
    std::size_t lineStart = 0;
    // Appends `piece`, after a space when `spaced`, on a new line when it would not fit.
    const auto append = [&](std::string_view piece, bool spaced) {
        const std::size_t lineLength = out.size() - lineStart;
        const std::size_t glue = spaced ? 1 : 0;
        // The line break takes the place of the space, and an empty line never breaks, so an
        // overlong first piece adds no blank line.
        if (lineLength > 0 && lineLength + glue + piece.size() > length) {
            out += '\n';
            lineStart = out.size();
        } else if (lineLength > 0 && spaced) {
            out += ' ';
        }
        out.append(piece);
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = std::min(text.find(' ', i), text.size());
        std::string_view word = text.substr(i, space - i);
        // A word longer than a line (a file's path) breaks after its slashes.
        bool spaced = true;
        while (word.size() > length && word.find('/', 1) != std::string_view::npos) {
            // With length 10, "/saves/game/slot.json" is cut into "/saves/", "game/" and
            // "slot.json", each on its own line. Searching from length - 1 keeps the slash within
            // the limit; if only the leading slash is in reach, the cut moves to the next one and
            // the piece may run over.
            std::size_t cut = word.rfind('/', length - 1);
            if (cut == std::string_view::npos || cut == 0) cut = word.find('/', 1);
            append(word.substr(0, cut + 1), spaced);
            word.remove_prefix(cut + 1);
            spaced = false;
        }
        append(word, spaced);
        i = space + 1;
    }
    return out;
}

SaveNoticeOverlay& SaveNoticeOverlay::Build(Node& parent, std::string_view notice) {
    const std::string text = Wrap(notice, LineLength);
    // Breaks plus one, so even an empty notice counts as one line; two lines make the banner 40 +
    // 88 = 128 high.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);

    Node& node = parent.AddChild("SaveNotice");
    node.Transform().SetAnchors({0, 1}, {1, 1});
    node.Transform().SetPivot({0.5f, 1});
    node.Transform().SetAnchoredPosition({0, -290});  // below the lobby's lives panel and the clock
    node.Transform().SetSizeDelta({-80, 40 + 44 * lines});
    SaveNoticeOverlay& overlay = node.AddComponent<SaveNoticeOverlay>();
    Image& background = node.AddComponent<Image>();
    background.SetColor({0.12f, 0.13f, 0.2f, 0.92f});
    background.SetRaycastTarget(false);  // a message, not a control: taps go through

    Node& label = node.AddChild("Text");
    label.Transform().StretchToParent();
    Text& line = label.AddComponent<Text>();
    line.SetText(text);
    line.SetFontSize(34);
    line.SetAlignment(TextAlignment::Center);
    line.SetColor({1.0f, 0.93f, 0.75f, 1});
    line.SetRaycastTarget(false);
    node.SetAsLastSibling();
    return overlay;
}

void SaveNoticeOverlay::Update(float deltaTime) {
    _shown += deltaTime;
    // The time stays past the limit once reached, so the pending check keeps a further Update from
    // destroying the node twice.
    if (_shown >= ShowSeconds && !GetNode().DestroyPending()) GetNode().Destroy();
}

}  // namespace App
