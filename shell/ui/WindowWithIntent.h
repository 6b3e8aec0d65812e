#pragma once

#include <memory>
#include <type_traits>

#include "shell/interfaces/IIntentSetter.h"
#include "shell/ui/EmptyIntent.h"
#include "shell/ui/WindowBase.h"

namespace Core::UI {

// A window that takes its inputs (and gives its outcome) through an intent of type TIntent.
// Every window of the game derives from it.
template <class TIntent>
class WindowWithIntent : public WindowBase, public Interfaces::IIntentSetter<TIntent> {
    static_assert(std::is_base_of_v<EmptyIntent, TIntent>, "an intent derives from EmptyIntent");

public:
    using WindowBase::WindowBase;

    const std::shared_ptr<TIntent>& Intent() const override { return _intent; }
    void SetIntent(std::shared_ptr<TIntent> intent) override { _intent = std::move(intent); }

private:
    std::shared_ptr<TIntent> _intent;
};

}  // namespace Core::UI
