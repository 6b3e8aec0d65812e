#pragma once

// What the script commands tap-node and tap-difference aim at, found in the canvas's tree.
// Points are in viewport pixels (origin bottom-left, y up), the canvas's world space.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"

namespace Engine::UI {
class Canvas;
}

namespace App {

// The centre of the first active node called `name`, at any depth, inside the open window
// whose type is `window` (its root node carries the type's name). The error says whether the
// window or the node was missing.
Engine::Result<Engine::UI::Vector2> FindNodeTarget(Engine::UI::Canvas& canvas,
                                                   std::string_view window, std::string_view name);

// The centre of what shows of difference `difference` (from 1) of the level on the active
// board, on its top or bottom picture, as the board is panned and zoomed now.
Engine::Result<Engine::UI::Vector2> FindDifferenceTarget(Engine::UI::Canvas& canvas, int difference,
                                                         bool bottom);

// The rect of the node FindNodeTarget aims at.
Engine::Result<Engine::UI::Rect> FindNodeRect(Engine::UI::Canvas& canvas, std::string_view window,
                                              std::string_view name);

// The text the node FindNodeTarget aims at shows (its own label, or its first child's).
Engine::Result<std::string> FindNodeText(Engine::UI::Canvas& canvas, std::string_view window,
                                         std::string_view name);

// Every difference of the level on the active board, as its top picture shows it now (the
// centre of what shows, or of the marker when it is out of view) and whether it was found.
struct DifferenceSpot {
    Engine::UI::Vector2 center;
    bool found = false;
    bool inView = false;
};
std::vector<DifferenceSpot> ListDifferences(Engine::UI::Canvas& canvas);

// The active board's zoom (1: the whole picture), or nothing when no level is shown.
std::optional<float> BoardZoom(Engine::UI::Canvas& canvas);

}  // namespace App
