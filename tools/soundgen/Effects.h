#pragma once

#include "tools/soundgen/Sound.h"

// The game's short effects, each under 1.5 s, normalised and faded at both ends.
namespace SoundGen {

Sound MakeClock();       // time is running out: a tick-tock
Sound MakeGameLose();    // a falling, drooping phrase
Sound MakeGameWin();     // a rising fanfare with a sparkle
Sound MakeSuccessTap();  // a bright two-note chime for a found difference
Sound MakeWrongTap();    // a soft low double bonk for a miss

}  // namespace SoundGen
