/*
 * Saves and loads the list of levels and their frames as JSON text. Writing builds the whole text
 * in memory, puts it in a temporary file and renames that over the target, so a failure before the
 * rename leaves the old list as it was. Reading turns the file back into entries in file order.
 */
#include "tools/levelgen/PackWriter.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Tools::Levelgen {

Engine::Result<bool> WriteLevelList(const std::string& path,
                                    const std::vector<LevelEntry>& levels) {
    std::ostringstream out;
    out << "[\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // dump() adds the quotes and escapes the id, so a quote or backslash in it still gives
        // valid JSON.
        out << "  {\"id\": " << nlohmann::json(levels[i].id).dump() << ", \"frames\": [";
        for (std::size_t f = 0; f < levels[i].frames.size(); ++f) {
            const Rect& r = levels[i].frames[f];
            out << (f ? ", " : "") << "[" << r.x << ", " << r.y << ", " << r.w << ", " << r.h
                << "]";
        }
        out << "]}" << (i + 1 < levels.size() ? "," : "") << "\n";
    }
    out << "]\n";

    // Write next to the target and rename, so a reader never sees half a list.
    std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return Engine::Result<bool>::Failure(path + ": cannot write the level list");
        file << out.str();
        // Flushing brings out a write error, such as a full disk, before the rename can replace
        // the old list.
        if (!file.flush()) return Engine::Result<bool>::Failure(path + ": write failed");
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) return Engine::Result<bool>::Failure(path + ": " + error.message());
    return true;
}

Engine::Result<std::vector<LevelEntry>> ReadLevelList(const std::string& path) {
    using ListResult = Engine::Result<std::vector<LevelEntry>>;
    std::vector<LevelEntry> levels;
    if (!std::filesystem::exists(path)) return levels;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json root = nlohmann::json::parse(text.str());
        for (const nlohmann::json& level : root) {
            LevelEntry entry{level.at("id").get<std::string>(), {}};
            for (const nlohmann::json& f : level.at("frames")) {
                // at() throws when one of the four numbers is missing; values after the fourth are
                // ignored.
                entry.frames.push_back({f.at(0).get<int>(), f.at(1).get<int>(), f.at(2).get<int>(),
                                        f.at(3).get<int>()});
            }
            levels.push_back(std::move(entry));
        }
    } catch (const std::exception& e) {
        // One bad entry fails the whole read and drops the levels gathered so far. An empty file
        // also ends here, since it holds no JSON value.
        return ListResult::Failure(path + ": not a level list: " + e.what());
    }
    return levels;
}

}  // namespace Tools::Levelgen
