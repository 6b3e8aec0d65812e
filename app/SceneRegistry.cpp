/*
 * Keeps scene entries in the order they were added; that order matters, since both searches return
 * the first match.
 */
#include "app/SceneRegistry.h"

#include <CLI/CLI.hpp>

namespace App {

void SceneRegistry::Add(Entry entry) {
    // Growing the vector can move its entries, so a pointer from Find or Choose holds only until
    // the next Add.
    _entries.push_back(std::move(entry));
}

void SceneRegistry::AddOptions(CLI::App& cli) const {
    for (const Entry& e : _entries) {
        if (e.addOptions) e.addOptions(cli);
    }
}

const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) const {
    for (const Entry& e : _entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Choose(std::string_view name,
                                                  const Core::Scenes::LaunchOptions& launch) const {
    // A mistyped name gives null here instead of quietly starting the fallback.
    if (!name.empty()) return Find(name);
    for (const Entry& e : _entries) {
        if (e.requested && e.requested(launch)) return &e;
    }
    if (const Entry* fallback = Find(_fallback)) return fallback;
    return _entries.empty() ? nullptr : &_entries.front();
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> names;
    for (const Entry& e : _entries) names.push_back(e.name);
    return names;
}

}  // namespace App
