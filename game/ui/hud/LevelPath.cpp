/*
 * Drives a row of level marks and the progress bar that joins them. ResetPath brings everything
 * back to the start, with the first mark current, and FoundDifferent then moves the path on for
 * each new count. It changes at most two marks per call, so counts should arrive one by one; a
 * skipped count leaves its mark uncompleted.
 */
#include "game/ui/hud/LevelPath.h"

#include "engine/ui/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Tweens.h"

namespace GameScripts::UI::HUD {

using Engine::UI::Color;

void LevelPath::Indicator::ResetIndicator() {
    if (PlaceholderImg) PlaceholderImg->SetColor(Color::White());
    if (CurrentImg) CurrentImg->SetColor(Color::Clear());
    // Finished before the image is cleared, so the tween's white end colour cannot overwrite the
    // clear one.
    completedTween.Complete();
    completedTween = {};
    if (CompletedImg) CompletedImg->SetColor(Color::Clear());
}

void LevelPath::Indicator::SetAsCurrent() {
    if (CurrentImg) CurrentImg->SetColor(Color::White());
}

void LevelPath::Indicator::SetAsCompleted() {
    if (!CompletedImg) return;
    // Stops an earlier fade so that two tweens do not drive the same image.
    completedTween.Kill();
    completedTween =
        Engine::UI::Tweens::ColorTo(*CompletedImg, Color::White(), CompletedFadeSeconds);
    completedTween.SetEase(Engine::UI::Ease::Linear);
}

LevelPath::LevelPath(Engine::UI::Node& node, std::vector<Indicator> points,
                     Engine::UI::ProgressBar& progress)
    : Component(node), _points(std::move(points)), _progress(progress) {}

void LevelPath::Start() {
    ResetPath();
}

void LevelPath::ResetPath() {
    for (Indicator& point : _points) point.ResetIndicator();
    if (!_points.empty()) _points.front().SetAsCurrent();
    _progress.SetValue(0);
}

void LevelPath::FoundDifferent(int count) {
    const int marks = static_cast<int>(_points.size());
    if (count <= 4 && count >= 0 && count < marks)
        _points[static_cast<std::size_t>(count)].SetAsCurrent();
    // The mark just finished is one behind the count: with five marks, count 2 makes index 2
    // current, completes index 1 and sets the bar to 2/4 = 0.5.
    const int completed = count - 1;
    if (completed >= 0 && completed < marks) {
        _points[static_cast<std::size_t>(completed)].SetAsCompleted();
    }
    // The bar spans the gaps between marks, hence marks - 1; a single mark has no gap to divide by
    // and goes straight to full.
    if (count < marks && marks > 1) {
        _progress.SetValue(static_cast<float>(count) / static_cast<float>(marks - 1));
    } else {
        _progress.SetValue(1);
    }
}

}  // namespace GameScripts::UI::HUD
