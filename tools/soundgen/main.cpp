// soundgen: synthesises the game's effects and music as 16-bit WAV files into a folder.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/soundgen/Catalog.h"

// Clips are made and written one at a time, and the first failure ends the run with status 1,
// leaving the files already written in place.
int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound effects and background music (16-bit WAV)."};
    std::string folder;
    app.add_option("--out", folder, "folder to write into, e.g. build/assets/Audio")->required();
    // The macro returns from main by itself on a help request or bad arguments, so the code below
    // can rely on the folder option.
    CLI11_PARSE(app, argc, argv);

    std::error_code error;
    // With an error code the call reports failure instead of throwing; a folder that already
    // exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    for (const auto& spec : SoundGen::SoundCatalog()) {
        const SoundGen::Sound sound = spec.make();
        const std::string path = (std::filesystem::path(folder) / (spec.name + ".wav")).string();
        const std::string failure = SoundGen::WriteWav(sound, path);
        if (!failure.empty()) {
            std::fprintf(stderr, "soundgen: %s\n", failure.c_str());
            return 1;
        }
        std::printf("soundgen: %s (%.2f s)\n", path.c_str(), sound.Seconds());
    }
    return 0;
}
