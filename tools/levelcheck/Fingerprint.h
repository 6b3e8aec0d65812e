#pragma once

#include <string>

#include "engine/core/Result.h"

// What a shipped level is, in one line: its id, a hash of each picture's pixels and its frames.
// A level that shipped must keep its line forever: players' progress and the analytics' level
// ids mean that level. The pixels are hashed, not the PNG files, so a new compression library
// that packs the same pictures differently changes nothing.
namespace Tools::Levelcheck {

// One line per level of the list, in list order: "<id> <top hash> <bottom hash> <frames>".
Engine::Result<std::string> PackFingerprints(const std::string& listPath,
                                             const std::string& imagesDir);

}  // namespace Tools::Levelcheck
