/*
 * Turns console commands into writes to the save or to the lobby's lives. Table pairs each command
 * with a private Run member, and the constructor registers those pairs with handlers bound to this
 * component. A Run member unpacks the arguments, calls the matching static function, which does
 * the work and needs no console, and then words the reply. Level and layout changes are stored
 * before the scene reloads, so that the restarted scene can read them.
 */
#include "game/Cheats.h"

#include <limits>

#include "engine/core/Log.h"
#include "game/LiveController.h"
#include "game/LobbyLayout.h"
#include "game/PlayerPreferences.h"

namespace GameScripts {

namespace {

using Engine::ConsoleArguments;
using Engine::ConsoleParameter;
using Engine::Result;

constexpr int LivesAddedInLobby = 5;

// a + b, held at the ends of int instead of overflowing (a damaged save may hold anything).
int SaturatingAdd(int a, int b) {
    // Added in a wider type, so the sum itself cannot overflow: 2147483647 + 1 becomes 2147483648
    // here and is returned as 2147483647.
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

// Every command with the member that runs it, in the order the console lists them. A new
// cheat is one row here and one Run member.
std::vector<Cheats::Entry> Cheats::Table() {
    return {
        {{"Add Hint", "", "Cheat", {ConsoleParameter::Int("count")}, {}}, &Cheats::RunAddHint},
        {{"Set Level", "", "Cheat", {ConsoleParameter::Int("level")}, {}}, &Cheats::RunSetLevel},
        {{"Full Live", "Work only in Lobby!!!", "Cheat", {}, {}}, &Cheats::RunFullLive},
        {{"Pick Window",
          "",
          "Config",
          {ConsoleParameter::Enumeration("window", {"Standard", "Scroll"})},
          {}},
         &Cheats::RunPickWindow},
    };
}

// Table builds new entries on each call, so moving the commands out of them takes nothing from a
// registered component.
std::vector<Engine::ConsoleRegistry::Command> Cheats::Commands() {
    std::vector<Engine::ConsoleRegistry::Command> commands;
    for (Entry& entry : Table()) commands.push_back(std::move(entry.command));
    return commands;
}

Cheats::Cheats(Engine::UI::Node& node, Engine::ConsoleRegistry& console, Hooks hooks)
    : Component(node), _hooks(std::move(hooks)) {
    for (Entry& entry : Table()) {
        // The member pointer is copied into the handler because the table is gone after the loop.
        // The handler also holds this, so its registration is kept in _commands, which belongs to
        // the component.
        entry.command.handler = [this, run = entry.run](const ConsoleArguments& a) {
            return (this->*run)(a);
        };
        _commands.push_back(console.Add(std::move(entry.command)));
    }
}

Result<std::string> Cheats::RunAddHint(const ConsoleArguments& a) {
    // The store hook is dereferenced untested and must be set, unlike the two function hooks,
    // which may be empty.
    AddHint(*_hooks.store, a.Int(0));
    // Read back from the store, so the reply shows the limited sum: 3 hints and a count of 5 give
    // "Hints: 8".
    return "Hints: " + std::to_string(_hooks.store->GetInt(PlayerPreferences::HINTS_KEY));
}

Result<std::string> Cheats::RunSetLevel(const ConsoleArguments& a) {
    SetLevel(*_hooks.store, a.Int(0), _hooks.reloadActiveScene);
    return "Level: " + std::to_string(a.Int(0)) + ", reloading";
}

Result<std::string> Cheats::RunFullLive(const ConsoleArguments& /*a*/) {
    // Null either because the hook is not set or because no lobby is open; SetLive refuses both
    // alike. The use of lives below relies on that refusal having returned first.
    LiveController* lives = _hooks.lobbyLives ? _hooks.lobbyLives() : nullptr;
    if (!SetLive(lives)) {
        return Result<std::string>::Failure("works only in the lobby, and no lobby is open");
    }
    return "Lives: " + std::to_string(lives->Lives());
}

Result<std::string> Cheats::RunPickWindow(const ConsoleArguments& a) {
    // Table lists the window names in the order of the Window values, Standard 0 and Scroll 1;
    // keep the two in step.
    PickWindow(*_hooks.store, a.Enum<Window>(0), _hooks.reloadActiveScene);
    return "Lobby: " + a.Text(0) + ", reloading";
}

void Cheats::AddHint(Engine::IKeyValueStore& store, int count) {
    const int hints = store.GetInt(PlayerPreferences::HINTS_KEY, 0);
    store.SetInt(PlayerPreferences::HINTS_KEY, SaturatingAdd(hints, count));
}

void Cheats::SetLevel(Engine::IKeyValueStore& store, int level,
                      const std::function<void()>& reload) {
    // Written before the reload, which would otherwise start the scene with the old level. With an
    // empty reload the value is stored and the running scene stays.
    store.SetInt(PlayerPreferences::LEVEL_KEY, level);
    if (reload) reload();
}

bool Cheats::SetLive(LiveController* lobbyLives) {
    if (lobbyLives == nullptr) {
        Engine::Log::Warning(
            "[Cheats] \"Full Live\" works only in the lobby, and no lobby is open");
        return false;
    }
    lobbyLives->AddHealth(LivesAddedInLobby);
    return true;
}

void Cheats::PickWindow(Engine::IKeyValueStore& store, Window window,
                        const std::function<void()>& reload) {
    store.SetInt(LobbyLayout::Key,
                 window == Window::Standard ? LobbyLayout::Standard : LobbyLayout::Map);
    if (reload) reload();
}

}  // namespace GameScripts
