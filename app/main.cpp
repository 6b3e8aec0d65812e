// spotdiff: the game. See README.md for the command line.

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/SceneRegistry.h"

int main(int argc, char** argv) {
    App::AppOptions options;
    App::SceneRegistry scenes;
    App::RegisterScenes(scenes);
    if (const auto exitCode = App::ParseCommandLine(argc, argv, options, scenes)) return *exitCode;
    return App::RunApplication(options, scenes);
}
