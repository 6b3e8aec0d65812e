#pragma once

// Node templates of the puzzle board: builder functions that create a subtree and return its
// root component. Art that is missing draws as plain tinted rectangles, so the board stays
// usable (and testable) without any pictures.

#include <memory>
#include <string>

#include "engine/core/IKeyValueStore.h"
#include "engine/core/Resources.h"
#include "game/levels/LevelView.h"

namespace Engine::UI {
class CanvasGroup;
class Node;
}  // namespace Engine::UI

namespace GameScripts {
class ErrorAnimator;
}

namespace GameScripts::Levels {

class Different;
class ZoomableImage;

// The board's sprites. Any of them may be null.
struct BoardArt {
    std::shared_ptr<Engine::Picture> framePlaying;
    std::shared_ptr<Engine::Picture> frameWon;
    std::shared_ptr<Engine::Picture> frameGlow;
    std::shared_ptr<Engine::Picture> frameShine;
    std::shared_ptr<Engine::Picture> hintHighlight;
    std::shared_ptr<Engine::Picture> waveBack;
    std::shared_ptr<Engine::Picture> waveFront;
    std::shared_ptr<Engine::Picture> wrongFrame;

    // The sprites under "UI/" at double density; what is missing stays null.
    static BoardArt Load(Engine::Resources& resources);
};

struct BoardSettings {
    int pairCount = 5;
    float markerDuration = 0.5f;  // border growth and glow flash
    float hintDuration = 0.4f;    // hint grow-in
    float hintSize = 170;         // side of the hint highlight, in content units
    LevelView::Padding padding;
};

// A difference marker under a picture's content: an invisible hit area with its border.
Different& BuildDifferent(Engine::UI::Node& content, const BoardArt& art, float duration,
                          const std::string& name);

// One picture: the view (input group, clipping) with its content and its hint object.
ZoomableImage& BuildZoomableImage(Engine::UI::Node& board, const BoardArt& art,
                                  const BoardSettings& settings, const std::string& name);

// The whole board, stretched over `parent`: two pictures, their markers, the pairs and the
// hint effect on both pictures. Lays out at its first frame (or at the first Initialize).
LevelView& BuildLevelView(Engine::UI::Node& parent, const BoardArt& art,
                          Engine::IKeyValueStore& store, const BoardSettings& settings = {});

// The wrong-tap effect over the board; `timer` is the timer flash it animates.
ErrorAnimator& BuildErrorAnimator(Engine::UI::Node& parent, const BoardArt& art,
                                  Engine::UI::CanvasGroup& timer, LevelView& levelView,
                                  float duration = 0.4f);

}  // namespace GameScripts::Levels
