#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "app/SceneRegistry.h"

namespace App {
namespace {

class NamedScene final : public IScene {
public:
    void Build(AppContext&) override {}
    void Teardown() override {}
};

// Two scenes; "preview" is asked for by its own option, as the board preview will be.
struct Fixture {
    SceneRegistry registry;
    int previewLevel = 0;

    Fixture() {
        registry.Add({"game", {}, {}, [] { return std::make_unique<NamedScene>(); }});
        registry.Add({"preview",
                      [this](CLI::App& cli) {
                          cli.add_option("--preview-level", previewLevel, "Show level N's board");
                      },
                      [this] { return previewLevel > 0; },
                      [] { return std::make_unique<NamedScene>(); }});
        registry.SetFallback("game");
    }
    const SceneRegistry::Entry* ChooseWith(std::vector<const char*> argv, const char* name = "") {
        CLI::App cli;
        registry.AddOptions(cli);
        argv.insert(argv.begin(), "spotdiff");
        cli.parse(static_cast<int>(argv.size()), argv.data());
        return registry.Choose(name);
    }
};

TEST(SceneRegistryTest, OptionsAskForTheirSceneElseTheFallbackRuns) {
    Fixture a;
    ASSERT_NE(a.ChooseWith({}), nullptr);
    EXPECT_EQ(a.ChooseWith({})->name, "game");
    Fixture b;
    EXPECT_EQ(b.ChooseWith({"--preview-level", "3"})->name, "preview");
    EXPECT_EQ(b.previewLevel, 3);
}

TEST(SceneRegistryTest, ANamedSceneWinsAndAnUnknownNameIsNothing) {
    Fixture f;
    EXPECT_EQ(f.ChooseWith({"--preview-level", "3"}, "game")->name, "game");
    EXPECT_EQ(f.registry.Choose("nope"), nullptr);
    EXPECT_EQ(f.registry.Names(), (std::vector<std::string>{"game", "preview"}));
}

TEST(SceneRegistryTest, TheExecutableAlwaysHasAScene) {
    SceneRegistry registry;
    RegisterScenes(registry);
    const SceneRegistry::Entry* chosen = registry.Choose("");
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen->create(), nullptr);
}

}  // namespace
}  // namespace App
