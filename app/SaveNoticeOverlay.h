#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Component.h"

namespace Engine::UI {
class Node;
}  // namespace Engine::UI

namespace App {

// A banner across the top of the screen that tells the player, once, what the save had to
// say (see IKeyValueStore::Notice). It lets taps
// through and goes away by itself after a few seconds.
class SaveNoticeOverlay : public Engine::UI::Component {
public:
    static constexpr float ShowSeconds = 8.0f;
    // About this many characters fit a line of the banner.
    static constexpr std::size_t LineLength = 52;

    explicit SaveNoticeOverlay(Engine::UI::Node& node) : Component(node) {}

    // Builds the banner with `notice` as the last child of `parent`.
    static SaveNoticeOverlay& Build(Engine::UI::Node& parent, std::string_view notice);

    // `text` broken into lines of at most `length` characters at spaces; a longer word (a
    // file's path) breaks after a slash, and one with no slash keeps a line of its own.
    static std::string Wrap(std::string_view text, std::size_t length);

protected:
    void Update(float deltaTime) override;

private:
    float _shown = 0;
};

}  // namespace App
