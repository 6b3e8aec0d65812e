// uiart: draws the game's interface sprites at every density into a folder, with sprites.json.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "tools/uiart/AppIcon.h"
#include "tools/uiart/Catalog.h"
#include "tools/uiart/SpriteWriter.h"

// Runs the sprite step and then, on request, the icon step, turning the first non-empty error text
// into a message on stderr and exit code 1.
int main(int argc, char** argv) {
    CLI::App app{"Draws the interface sprites (PNG at 1x and 2x) and their list, sprites.json."};
    std::string folder;
    std::string icons;
    app.add_option("--out", folder, "folder to write into, e.g. build/assets/UI")->required();
    app.add_option("--icons", icons, "also the app's home-screen icons, into this folder");
    // This macro returns from main by itself on bad arguments, a missing --out or --help, so
    // nothing is drawn then.
    CLI11_PARSE(app, argc, argv);

    const auto sprites = UiArt::SpriteCatalog();
    const std::string failure = UiArt::WriteSprites(sprites, folder);
    if (!failure.empty()) {
        std::fprintf(stderr, "uiart: %s\n", failure.c_str());
        return 1;
    }
    std::printf("uiart: %zu sprites written to %s\n", sprites.size(), folder.c_str());
    // Without --icons the string stays empty and the step is skipped.
    if (!icons.empty()) {
        // A failure here still exits with 1, though the sprites are already written and reported.
        if (const std::string iconFailure = UiArt::WriteAppIcons(icons); !iconFailure.empty()) {
            std::fprintf(stderr, "uiart: %s\n", iconFailure.c_str());
            return 1;
        }
        std::printf("uiart: the app's icons written to %s\n", icons.c_str());
    }
    return 0;
}
