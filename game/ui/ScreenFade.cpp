/*
 * Restarts a tween of the group's alpha from 0 to 1 on each enable and cancels it on disable.
 */
#include "game/ui/ScreenFade.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tweens.h"

namespace GameScripts::UI {

ScreenFade::ScreenFade(Engine::UI::Node& node, Engine::UI::CanvasGroup& group)
    : Component(node), _group(group) {}

void ScreenFade::OnEnable() {
    _fade.Kill();
    _group.SetAlpha(0);
    _fade = Engine::UI::Tweens::Fade(_group, 1, Seconds).SetEase(Engine::UI::Ease::OutQuad);
}

void ScreenFade::OnDisable() {
    _fade.Kill();
    // A disable can come mid-fade, so the alpha is set to full here instead of staying partway.
    _group.SetAlpha(1);
}

}  // namespace GameScripts::UI
