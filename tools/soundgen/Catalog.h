#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Sound.h"

namespace SoundGen {

struct SoundSpec {
    std::string name;  // the resource name under Audio/, without ".wav"
    std::function<Sound()> make;
};

// Every sound the game plays: the five effects and the background music.
std::vector<SoundSpec> SoundCatalog();

}  // namespace SoundGen
