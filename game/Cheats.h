#pragma once

#include <functional>
#include <vector>

#include "engine/core/ConsoleRegistry.h"
#include "engine/core/IKeyValueStore.h"
#include "engine/ui/Component.h"

namespace GameScripts {

class LiveController;

// Testers' shortcuts, offered to the debug console while this component lives: add hints,
// jump the progress, refill lives in the lobby and force the lobby layout. The commands write
// the saved keys directly (bypassing the game's own rules, such as the furthest level never
// going down) and reload the scene where the game must start over to see the change.
class Cheats : public Engine::UI::Component {
public:
    // The console's names of the two lobby layouts (LobbyLayout::Standard and Map).
    enum class Window { Standard = 0, Scroll = 1 };

    // What the commands reach in the running game, handed in by the composition.
    struct Hooks {
        Engine::IKeyValueStore* store = nullptr;
        // Reloads the active scene by its name, so the game starts again from start-up.
        std::function<void()> reloadActiveScene;
        // The lives of the game shown by the open lobby window; null when no lobby is open.
        std::function<LiveController*()> lobbyLives;
    };

    Cheats(Engine::UI::Node& node, Engine::ConsoleRegistry& console, Hooks hooks);

    // The four commands as the console lists them, without their handlers: an automation
    // script checks its `cheat` lines against these before the run starts.
    static std::vector<Engine::ConsoleRegistry::Command> Commands();

    // "Hints" = the stored hints (0 when missing) + count; a negative count lowers them.
    static void AddHint(Engine::IKeyValueStore& store, int count);
    // "Level" = level as given (also lower than now), then the reload. "Current_Level" stays.
    static void SetLevel(Engine::IKeyValueStore& store, int level,
                         const std::function<void()>& reload);
    // Five more lives for the lobby's game, even past the maximum. False, with a warning,
    // when no lobby is open.
    static bool SetLive(LiveController* lobbyLives);
    // "Lobby" = 0 for Standard, 1 for any other value, then the reload.
    static void PickWindow(Engine::IKeyValueStore& store, Window window,
                           const std::function<void()>& reload);

private:
    // A console command and the member that runs it.
    struct Entry {
        Engine::ConsoleRegistry::Command command;
        Engine::Result<std::string> (Cheats::*run)(const Engine::ConsoleArguments&);
    };
    static std::vector<Entry> Table();

    Engine::Result<std::string> RunAddHint(const Engine::ConsoleArguments& a);
    Engine::Result<std::string> RunSetLevel(const Engine::ConsoleArguments& a);
    Engine::Result<std::string> RunFullLive(const Engine::ConsoleArguments& a);
    Engine::Result<std::string> RunPickWindow(const Engine::ConsoleArguments& a);

    Hooks _hooks;
    std::vector<Engine::ConsoleRegistry::Registration> _commands;
};

}  // namespace GameScripts
