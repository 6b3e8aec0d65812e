#pragma once

#include "engine/ui/Vector2.h"

// The two markers of one difference, one on each picture, and whether it has been found.

namespace GameScripts::Levels {

class Different;

class MatchPair {
public:
    MatchPair() = default;
    // `first` lies on the top picture, `second` on the bottom one.
    MatchPair(Different& first, Different& second)
        : _firstDifferent(&first), _secondDifferent(&second) {}

    Different* First() const { return _firstDifferent; }
    Different* Second() const { return _secondDifferent; }
    bool IsClicked() const { return _isClicked; }

    // Places both markers on the same rectangle and marks the difference as not found.
    void Initialize(Engine::UI::Vector2 position, float width, float height);
    // Shows both borders and marks the difference as found.
    void DifferentClicked();
    // The won look on both markers; the found flag stays as it is.
    void Win();
    // Whether `different` is one of this pair's two markers (by identity).
    bool Contains(const Different& different) const;

private:
    Different* _firstDifferent = nullptr;
    Different* _secondDifferent = nullptr;
    bool _isClicked = false;
};

}  // namespace GameScripts::Levels
