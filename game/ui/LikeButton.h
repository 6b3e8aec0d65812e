#pragma once

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ui/Component.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace GameScripts::UI {

// A decorative like counter on the lobby: it shows a made-up number of likes drawn when it is
// created, and one tap adds the player's like (once: the button then stops reacting). Nothing
// is stored, so every new like button draws a new number.
class LikeButton final : public Engine::UI::Component {
public:
    static constexpr int DefaultMinLikes = 70000;
    static constexpr int DefaultMaxLikes = 80000;  // exclusive

    // Looks for the button on its own node.
    LikeButton(Engine::UI::Node& node, Engine::UI::Image& heartImage,
               std::shared_ptr<Engine::Picture> clickedSprite, Engine::UI::Text& likes,
               Engine::Random& random, int minLikes = DefaultMinLikes,
               int maxLikes = DefaultMaxLikes);
    ~LikeButton() override;

    void OnButtonClicked();

    int LikesCount() const { return _likesCount; }

private:
    void ShowLikes();

    Engine::UI::Image& _heartImage;
    std::shared_ptr<Engine::Picture> _clickedSprite;
    Engine::UI::Text& _likes;
    int _minLikes;
    int _maxLikes;
    int _likesCount;
    Engine::UI::Button* _likeButton;
};

}  // namespace GameScripts::UI
