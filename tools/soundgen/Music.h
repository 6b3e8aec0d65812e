#pragma once

#include "tools/soundgen/Sound.h"

namespace SoundGen {

// The lobby and board music: 30 s of a light, unhurried tune in stereo that loops without a
// seam (every note that rings past the end continues at the start).
Sound MakeBackgroundMusic();

}  // namespace SoundGen
