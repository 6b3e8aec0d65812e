/*
 * Turns a level list file into entries without judging their content. File, syntax and top-level
 * type errors end the read with a Failure, while an odd element still yields an entry, so entry i
 * always matches element i of the array.
 */
#include "tools/levelcheck/LevelList.h"

#include <fstream>
#include <sstream>

namespace Tools::Levelcheck {

Engine::Result<std::vector<LevelEntry>> ReadLevelList(const std::string& path) {
    using ListResult = Engine::Result<std::vector<LevelEntry>>;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ListResult::Failure(path + ": cannot open the level list");
    std::stringstream text;
    text << in.rdbuf();

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        return ListResult::Failure(path + ": not valid JSON: " + e.what());
    }
    if (!root.is_array()) return ListResult::Failure(path + ": expected a JSON array of levels");

    std::vector<LevelEntry> entries;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const nlohmann::json& level = root[i];
        LevelEntry entry;
        if (level.is_object()) {
            auto id = level.find("id");
            if (id != level.end() && id->is_string()) {
                entry.id = id->get<std::string>();
                entry.hasId = true;
            }
            auto frames = level.find("frames");
            // Copied as raw JSON of whatever type; ParseFrame in the pack check decides later what
            // counts as a frame.
            if (frames != level.end()) entry.frames = *frames;
        }
        // Positions count from 1, so the element at index 2 without an id is labelled "#3".
        entry.label = entry.hasId ? entry.id : "#" + std::to_string(i + 1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace Tools::Levelcheck
