/*
 * Pairs each sound's resource name with the function that makes it, so nothing is synthesised
 * until a caller invokes make.
 */
#include "tools/soundgen/Catalog.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"

namespace SoundGen {

std::vector<SoundSpec> SoundCatalog() {
    return {
        {"Clock", MakeClock},       {"GameLose", MakeGameLose},
        {"GameWin", MakeGameWin},   {"SuccessTap", MakeSuccessTap},
        {"WrongTap", MakeWrongTap}, {"background_music_1", MakeBackgroundMusic},
    };
}

}  // namespace SoundGen
