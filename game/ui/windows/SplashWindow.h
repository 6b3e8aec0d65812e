#pragma once

#include <optional>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "game/ui/WindowKit.h"
#include "game/ui/windows/SplashIntent.h"
#include "shell/ui/WindowWithIntent.h"

namespace Engine {
class IKeyValueStore;
}

namespace Engine::UI {
class Graphic;
class Image;
}  // namespace Engine::UI

namespace GameScripts::UI::Windows {

// The first window of a run, shown while the config store loads: it closes as soon as the
// store is ready (a failed load counts as ready) or after 5 seconds, whichever comes first;
// within its own opening when the store has already loaded. It has no animation and ignores
// the back key (the app decides, as on its main screen).
class SplashWindow : public Core::UI::WindowWithIntent<SplashIntent> {
public:
    static constexpr int DelayMilliseconds = 5000;

    struct Parts {
        Engine::UI::Image* background = nullptr;  // the mode colour
        std::vector<Engine::UI::Graphic*> inked;  // the opposite colour
        Engine::IKeyValueStore* store = nullptr;  // the dark-mode setting, read at opening
        ModeColors colors;
    };

    SplashWindow(Engine::UI::Node& node, Parts parts);
    ~SplashWindow() override;

    void SetColorMode(bool isDarkMode);

protected:
    void OnOpening() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    Engine::Task<> CloseWhenReady();

    Parts _parts;
    std::optional<Engine::Task<>> _delayTask;
    std::optional<Engine::CancellationTokenSource> _delayCancellation;
};

}  // namespace GameScripts::UI::Windows
