#pragma once

// The script that plays level 1 in the headless preview (the game screen on that level): one tap on
// a wrong place, then every difference. Tap positions come from the level list and the board
// layout, the same arithmetic the board uses, so a change of layout or content keeps the scripts
// honest.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/BoardGeometry.h"

namespace GameScripts::Levels::Testing {

namespace fs = std::filesystem;

inline constexpr float CanvasWidth = 1080;
inline constexpr float CanvasHeight = 1920;

struct LevelFrames {
    std::string id;
    std::vector<std::vector<int>> frames;
};

inline LevelFrames ReadLevel(const fs::path& assets, int index) {
    std::ifstream in(assets / "LevelsConfig.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    const nlohmann::json& level = list.at(static_cast<std::size_t>(index));
    return {level.at("id").is_string() ? level.at("id").get<std::string>()
                                       : std::to_string(level.at("id").get<int>()),
            level.at("frames").get<std::vector<std::vector<int>>>()};
}

// Where a point of the source picture lands on the reference canvas (origin top-left), on the
// top picture at zoom 1.
struct TopPicture {
    Vector2 topLeft;  // canvas, y down
    float scale = 1;  // canvas pixels per source pixel

    Vector2 ToCanvas(float x, float y) const {
        return {topLeft.x + x * scale, topLeft.y + y * scale};
    }
};

inline TopPicture LayOutTopPicture(int sourceWidth) {
    const PictureMargins margins;
    // The game screen's board: 420 units below the top of the canvas, 250 above its bottom.
    constexpr float BoardTop = 420;
    constexpr float BoardBottom = 250;
    const float boardHeight = CanvasHeight - BoardTop - BoardBottom;
    const Vector2 size = ComputePictureSize({CanvasWidth, boardHeight}, margins, 1928, 1066);
    // The top picture sits with its bottom edge half a gap above the board's centre line.
    const float bottom = BoardTop + boardHeight * 0.5f - margins.between * 0.5f;
    return {{CanvasWidth * 0.5f - size.x * 0.5f, bottom - size.y},
            size.x / static_cast<float>(sourceWidth)};
}

inline bool InsideAnyFrame(const std::vector<std::vector<int>>& frames, float x, float y,
                           float margin) {
    for (const auto& f : frames) {
        if (x >= f[0] - margin && x <= f[0] + f[2] + margin && y >= f[1] - margin &&
            y <= f[1] + f[3] + margin) {
            return true;
        }
    }
    return false;
}

inline std::string Tap(Vector2 p) {
    std::ostringstream line;
    line << "tap " << p.x << ' ' << p.y << '\n';
    return line.str();
}

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The play script for level 1 of the pack in `assets`; empty (and `problem` set) when the
// level cannot be played so.
inline std::string PlayLevelOneScript(const fs::path& assets, std::string& problem) {
    const LevelFrames level = ReadLevel(assets, 0);
    if (level.frames.size() < 5) {
        problem = "level " + level.id + " has fewer than 5 frames";
        return "";
    }

    const int sourceWidth = 1928;
    const TopPicture top = LayOutTopPicture(sourceWidth);

    // A wrong place: the first point of a coarse grid that lies well clear of every frame.
    Vector2 wrong{-1, -1};
    for (int gy = 1; gy < 10 && wrong.x < 0; ++gy) {
        for (int gx = 1; gx < 10; ++gx) {
            const float x = 1928.0f * static_cast<float>(gx) / 10.0f;
            const float y = 1066.0f * static_cast<float>(gy) / 10.0f;
            if (!InsideAnyFrame(level.frames, x, y, 60)) {
                wrong = top.ToCanvas(x, y);
                break;
            }
        }
    }
    if (wrong.x < 0) {
        problem = "no free spot on level " + level.id;
        return "";
    }

    // The board appears once the config store has loaded, two seconds of game time in.
    std::string script = "wait 2.1\nframes 3\n" + Tap(wrong) + "frames 10\n";
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& f = level.frames[i];
        script += Tap(top.ToCanvas(static_cast<float>(f[0]) + static_cast<float>(f[2]) * 0.5f,
                                   static_cast<float>(f[1]) + static_cast<float>(f[3]) * 0.5f));
        script += "frames 5\n";
    }
    script += "frames 60\nquit\n";
    return script;
}

}  // namespace GameScripts::Levels::Testing
