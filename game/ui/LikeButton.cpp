/*
 * Draws a starting count once at construction, writes it to the label, and on a click raises it by
 * one, relabels and swaps the heart's picture.
 */
#include "game/ui/LikeButton.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace GameScripts::UI {

LikeButton::LikeButton(Engine::UI::Node& node, Engine::UI::Image& heartImage,
                       std::shared_ptr<Engine::Picture> clickedSprite, Engine::UI::Text& likes,
                       Engine::Random& random, int minLikes, int maxLikes)
    : Component(node),
      _heartImage(heartImage),
      _clickedSprite(std::move(clickedSprite)),
      _likes(likes),
      _minLikes(minLikes),
      _maxLikes(maxLikes),
      _likesCount(random.Range(minLikes, maxLikes)),
      _likeButton(node.GetComponent<Engine::UI::Button>()) {
    // A node without a button still shows its count; it just gets no click subscription.
    if (_likeButton) ForLife().On(_likeButton->Clicked, this, &LikeButton::OnButtonClicked);
    ShowLikes();
}

LikeButton::~LikeButton() = default;

void LikeButton::OnButtonClicked() {
    // The one-like limit rests on this alone, as the count has no guard: from 70500 a tap gives
    // 70501, and another direct call 70502.
    if (_likeButton) _likeButton->SetInteractable(false);
    ++_likesCount;
    ShowLikes();
    _heartImage.SetPicture(_clickedSprite);
}

void LikeButton::ShowLikes() {
    _likes.SetText(std::to_string(_likesCount));
}

}  // namespace GameScripts::UI
