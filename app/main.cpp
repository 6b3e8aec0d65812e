// spotdiff: the game. See README.md for the command line.

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/SceneRegistry.h"

int main(int argc, char** argv) {
    App::AppOptions options;
    App::SceneRegistry scenes;
    App::RegisterScenes(scenes);

    CLI::App cli{"Spot the Difference: find every difference between two pictures."};
    cli.get_formatter()->column_width(34);
    App::AddOptions(cli, options);
    scenes.AddOptions(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return App::RunApplication(options, scenes);
}
