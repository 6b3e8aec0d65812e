/*
 * Offers four tester commands on the debug console and carries them out on the save and the
 * running game. `Commands` supplies the descriptions, the constructor attaches a handler to each
 * and registers it, and the registrations are kept in the component. Each handler passes its
 * parsed arguments to a static function, which needs no component, and builds the reply. Three
 * commands write the store, two of those then reload the scene, and the fourth goes to the lobby's
 * lives controller.
 */
#include "game/Cheats.h"

#include <limits>

#include "engine/core/Log.h"
#include "game/LiveController.h"
#include "game/PlayerPreferences.h"

namespace GameScripts {

namespace {

using Engine::ConsoleArguments;
using Engine::ConsoleParameter;
using Engine::Result;

// The save's lobby layout key; start-up reads it to pick the lobby.
constexpr std::string_view LOBBY_KEY = "Lobby";
constexpr int LivesAddedInLobby = 5;

// a + b, held at the ends of int instead of overflowing (a damaged save may hold anything).
int SaturatingAdd(int a, int b) {
    // Widened before adding, so the sum itself cannot overflow. The largest int plus 1 becomes
    // 2147483648 here and is returned as 2147483647.
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

// The order is a contract with the constructor, which attaches handlers by index: an entry moved
// here would run another command's code.
std::vector<Engine::ConsoleRegistry::Command> Cheats::Commands() {
    return {
        {"Add Hint", "", "Cheat", {ConsoleParameter::Int("count")}, {}},
        {"Set Level", "", "Cheat", {ConsoleParameter::Int("level")}, {}},
        {"Full Live", "Work only in Lobby!!!", "Cheat", {}, {}},
        {"Pick Window", "", "Config", {ConsoleParameter::Enumeration("window", {"Standard", "Scroll"})}, {}},
    };
}

// The handlers capture `this`, so they must not run after the component is gone. `hooks.store` is
// used without a null check and must be set; the two functions may be left empty.
Cheats::Cheats(Engine::UI::Node& node, Engine::ConsoleRegistry& console, Hooks hooks)
    : Component(node), _hooks(std::move(hooks)) {
    std::vector<Engine::ConsoleRegistry::Command> commands = Commands();
    commands[0].handler = [this](const ConsoleArguments& a) -> Result<std::string> {
        AddHint(*_hooks.store, a.Int(0));
        // Reads the store again, so the reply shows the stored total after any clamping.
        return "Hints: " + std::to_string(_hooks.store->GetInt(PlayerPreferences::HINTS_KEY));
    };
    commands[1].handler = [this](const ConsoleArguments& a) -> Result<std::string> {
        SetLevel(*_hooks.store, a.Int(0), _hooks.reloadActiveScene);
        return "Level: " + std::to_string(a.Int(0)) + ", reloading";
    };
    commands[2].handler = [this](const ConsoleArguments&) -> Result<std::string> {
        // A missing hook and a closed lobby both give null. `SetLive` returns false for it, so
        // `lives` is dereferenced only when it points to something.
        LiveController* lives = _hooks.lobbyLives ? _hooks.lobbyLives() : nullptr;
        if (!SetLive(lives)) return Result<std::string>::Failure("works only in the lobby, and no lobby is open");
        return "Lives: " + std::to_string(lives->Lives());
    };
    commands[3].handler = [this](const ConsoleArguments& a) -> Result<std::string> {
        PickWindow(*_hooks.store, a.Enum<Window>(0), _hooks.reloadActiveScene);
        return "Lobby: " + a.Text(0) + ", reloading";
    };
    for (Engine::ConsoleRegistry::Command& command : commands) _commands.push_back(console.Add(std::move(command)));
}

void Cheats::AddHint(Engine::IKeyValueStore& store, int count) {
    const int hints = store.GetInt(PlayerPreferences::HINTS_KEY, 0);
    store.SetInt(PlayerPreferences::HINTS_KEY, SaturatingAdd(hints, count));
}

void Cheats::SetLevel(Engine::IKeyValueStore& store, int level, const std::function<void()>& reload) {
    store.SetInt(PlayerPreferences::LEVEL_KEY, level);
    // Runs after the write, so that the restarted scene finds the new level.
    if (reload) reload();
}

bool Cheats::SetLive(LiveController* lobbyLives) {
    if (lobbyLives == nullptr) {
        Engine::Log::Warning("[Cheats] \"Full Live\" works only in the lobby, and no lobby is open");
        return false;
    }
    lobbyLives->AddHealth(LivesAddedInLobby);
    return true;
}

void Cheats::PickWindow(Engine::IKeyValueStore& store, Window window, const std::function<void()>& reload) {
    // Written before the reload, because start-up picks the lobby from this key.
    store.SetInt(LOBBY_KEY, window == Window::Standard ? 0 : 1);
    if (reload) reload();
}

}  // namespace GameScripts
