#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Tools::Levelcheck {

// One entry of a level list as written in the file, before any of it is trusted: the id may be
// missing and the frames may be anything. The checker judges these; the sheet draws them.
struct LevelEntry {
    std::string id;  // empty when the entry has no string "id"
    bool hasId = false;
    std::string label;      // the id, or "#<position>" when there is none, for messages
    nlohmann::json frames;  // the raw "frames" member (null when missing)
};

// Reads a level list file: a JSON array of level objects. Fails when the file cannot be read,
// does not parse or is not an array. An element that is not an object becomes an entry with
// no id and no frames, so the checker can report it with its position.
Engine::Result<std::vector<LevelEntry>> ReadLevelList(const std::string& path);

}  // namespace Tools::Levelcheck
