/*
 * Tests how a scene is picked from the command line. The fixture registers two scenes, parses
 * arguments through a real CLI parser and asks the registry to choose. An explicit name comes
 * first, then a scene whose condition accepts the launch options, then the fallback. The last test
 * applies this to the scenes the application itself registers.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/SceneRegistry.h"

namespace App {
namespace {

class NamedScene final : public Core::Scenes::IScene {
public:
    void Build(Core::Scenes::SceneContext&) override {}
    void Teardown() override {}
};

// Two scenes; "preview" is asked for by the launch options (--preview-level N) and adds an
// option of its own.
struct Fixture {
    SceneRegistry registry;
    AppOptions options;
    bool outlined = false;

    // The preview entry's lambda captures this, so a fixture has to stay where it was built while
    // its registry is in use.
    Fixture() {
        registry.Add({"game", {}, {}, [] { return std::make_unique<NamedScene>(); }});
        registry.Add(
            {"preview", [this](CLI::App& cli) { cli.add_flag("--outline", outlined, "Outline"); },
             [](const Core::Scenes::LaunchOptions& launch) { return launch.previewLevel > 0; },
             [] { return std::make_unique<NamedScene>(); }});
        registry.SetFallback("game");
    }
    // Options must be added before parsing, and parsing must come before the choice. The parser is
    // new on each call, but the parsed values stay in the fixture.
    const SceneRegistry::Entry* ChooseWith(std::vector<const char*> argv, const char* name = "") {
        CLI::App cli;
        AddOptions(cli, options);
        registry.AddOptions(cli);
        argv.insert(argv.begin(), "spotdiff");
        cli.parse(static_cast<int>(argv.size()), argv.data());
        return registry.Choose(name, options.launch);
    }
};

TEST(SceneRegistryTest, OptionsAskForTheirSceneElseTheFallbackRuns) {
    Fixture a;
    ASSERT_NE(a.ChooseWith({}), nullptr);
    EXPECT_EQ(a.ChooseWith({})->name, "game");
    Fixture b;
    EXPECT_EQ(b.ChooseWith({"--preview-level", "3", "--outline"})->name, "preview");
    EXPECT_EQ(b.options.launch.previewLevel, 3);
    EXPECT_TRUE(b.outlined);
}

TEST(SceneRegistryTest, ANamedSceneWinsAndAnUnknownNameIsNothing) {
    Fixture f;
    EXPECT_EQ(f.ChooseWith({"--preview-level", "3"}, "game")->name, "game");
    // The preview level is still 3 here, yet an unknown name gives neither the preview nor the
    // fallback.
    EXPECT_EQ(f.registry.Choose("nope", f.options.launch), nullptr);
    EXPECT_EQ(f.registry.Names(), (std::vector<std::string>{"game", "preview"}));
}

TEST(SceneRegistryTest, TheExecutableAlwaysHasAScene) {
    SceneRegistry registry;
    RegisterScenes(registry);
    const SceneRegistry::Entry* chosen = registry.Choose("", Core::Scenes::LaunchOptions{});
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen->create(), nullptr);
}

}  // namespace
}  // namespace App
