#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/scenes/IScene.h"
#include "shell/scenes/LaunchOptions.h"

namespace CLI {
class App;
}

namespace App {

// The scenes the executable can start, and the command-line options that ask for them.
//
// At start the app picks the scene named by --scene, else the first registered scene whose
// launch options ask for it (e.g. --preview-level N), else the fallback. Adding a scene takes one
// Add() call in RegisterScenes (app/Scenes.cpp).
class SceneRegistry {
public:
    struct Entry {
        std::string name;
        // Adds this scene's options to the command line (may be empty). The options' values
        // live in whatever the lambdas capture.
        std::function<void(CLI::App&)> addOptions;
        // True when the launch options ask for this scene (may be empty: never by itself).
        std::function<bool(const Core::Scenes::LaunchOptions&)> requested;
        std::function<std::unique_ptr<Core::Scenes::IScene>()> create;
    };

    void Add(Entry entry);
    // The scene started when nothing asks for another one.
    void SetFallback(std::string name) { _fallback = std::move(name); }

    void AddOptions(CLI::App& cli) const;
    // The scene to start; null when `name` is given and unknown (or nothing is registered).
    const Entry* Choose(std::string_view name, const Core::Scenes::LaunchOptions& launch) const;
    const Entry* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::vector<Entry> _entries;
    std::string _fallback;
};

// The composition root's list of scenes.
void RegisterScenes(SceneRegistry& registry);

}  // namespace App
