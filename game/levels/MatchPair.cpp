/*
 * Applies each change to both markers of a difference, so the two pictures show the same state,
 * and keeps the found flag that LevelView checks to refuse a second find.
 */
#include "game/levels/MatchPair.h"

#include "game/levels/Different.h"

namespace GameScripts::Levels {

// Both markers must be set: a default-made pair holds null pointers, which are dereferenced here.
void MatchPair::Initialize(Engine::UI::Vector2 position, float width, float height) {
    _firstDifferent->Initialize(position, width, height);
    _secondDifferent->Initialize(position, width, height);
    _isClicked = false;
}

void MatchPair::DifferentClicked() {
    _firstDifferent->SetActiveBorder(true);
    _secondDifferent->SetActiveBorder(true);
    _isClicked = true;
}

void MatchPair::Win() {
    _firstDifferent->Win();
    _secondDifferent->Win();
}

bool MatchPair::Contains(const Different& different) const {
    return &different == _firstDifferent || &different == _secondDifferent;
}

}  // namespace GameScripts::Levels
