#pragma once

namespace Core::UI {

// The base of every intent: the plain object an opener fills with a window's inputs and, for a
// window with a choice, reads the outcome from after the window closed. Make a new one for
// every opening.
class EmptyIntent {
public:
    virtual ~EmptyIntent() = default;
};

}  // namespace Core::UI
