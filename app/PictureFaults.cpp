/*
 * Turns captured error lines into a map from picture path to failure reason. Of runs Collect
 * before it looks a path up, so its answer takes in lines logged since the last regular call.
 */
#include "app/PictureFaults.h"

#include "engine/core/Resources.h"

namespace App {

namespace {

constexpr std::string_view Start = "Picture '";
// The picture cache's two failure lines: "Picture 'PATH' could not ...: REASON".
constexpr std::string_view Failures[] = {"' could not be decoded: ",
                                         "' could not become a texture: "};

}  // namespace

std::optional<std::pair<std::string, std::string>> PictureFaults::Parse(std::string_view line) {
    if (!line.starts_with(Start)) return std::nullopt;
    for (std::string_view failure : Failures) {
        // The path may hold anything, quotes too: the last match ends it.
        const std::size_t at = line.rfind(failure);
        // In "Picture ' could not be decoded: x" the failure text matches at 8, inside the
        // 9-character prefix, and the unsigned length below would wrap around.
        if (at == std::string_view::npos || at < Start.size()) continue;
        return std::pair{std::string(line.substr(Start.size(), at - Start.size())),
                         std::string(line.substr(at + failure.size()))};
    }
    return std::nullopt;
}

void PictureFaults::Collect() {
    for (const Engine::Log::Line& line : _capture.Lines()) {
        if (line.level != Engine::Log::Level::Error) continue;
        // try_emplace keeps the first reason found for a path; later lines about the same path
        // change nothing.
        if (auto fault = Parse(line.text)) _faults.try_emplace(fault->first, fault->second);
    }
    _capture.Clear();
}

std::optional<std::string> PictureFaults::Of(const Engine::Picture& picture) {
    Collect();
    if (_faults.empty()) return std::nullopt;
    auto it = _faults.find(picture.Path().native());
    if (it == _faults.end()) return std::nullopt;
    return it->second;
}

}  // namespace App
