/*
 * Turns names and difference numbers into points, rects and texts by searching the canvas's tree
 * afresh on each call. Nothing is kept between calls, so an answer fits the layout, pan and zoom
 * of that moment and a caller can ask again after a failure. The named lookups share FindOpenNode,
 * which picks the window and then a node inside it; the difference lookups share ActiveBoard and
 * measure the level's markers against its pictures.
 */
#include "app/ScriptTargets.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/levels/Different.h"
#include "game/levels/LevelView.h"
#include "game/levels/MatchPair.h"
#include "game/levels/ZoomableImage.h"
#include "shell/ui/WindowBase.h"

namespace App {

namespace {

using Engine::UI::Node;
using Engine::UI::Vector2;
using R = Engine::Result<Vector2>;

// Depth first, in drawing order: the first active node called `name` under `node`.
const Node* FindActive(const Node& node, std::string_view name) {
    // An inactive child is skipped with its whole subtree, so testing ActiveSelf is enough for
    // each node reached. The start node itself is not compared, so a window's own name does not
    // find its root. A child is tested before its descendants: an outer node wins over a nested
    // one.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node& child = node.Child(i);
        if (!child.ActiveSelf()) continue;
        if (child.Name() == name) return &child;
        if (const Node* found = FindActive(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

namespace {

// The node FindNodeTarget aims at.
Engine::Result<const Node*> FindOpenNode(Engine::UI::Canvas& canvas, std::string_view window,
                                         std::string_view name) {
    using NodeResult = Engine::Result<const Node*>;
    std::vector<Core::UI::WindowBase*> windows;
    canvas.Root().GetComponentsInChildren(windows);
    const Core::UI::WindowBase* open = nullptr;
    for (const Core::UI::WindowBase* candidate : windows) {
        // There is no break, so when several open windows share the name, the last one collected
        // wins. A window that exists but is not open counts as missing.
        if (candidate->GetNode().Name() == window && candidate->IsOpened()) open = candidate;
    }
    if (!open) return NodeResult::Failure(fmt::format("no open window '{}'", window));
    const Node* node = FindActive(open->GetNode(), name);
    if (!node) {
        return NodeResult::Failure(
            fmt::format("window '{}' has no active node '{}'", window, name));
    }
    return node;
}

}  // namespace

Engine::Result<Engine::UI::Rect> FindNodeRect(Engine::UI::Canvas& canvas, std::string_view window,
                                              std::string_view name) {
    auto node = FindOpenNode(canvas, window, name);
    if (!node.Ok()) return Engine::Result<Engine::UI::Rect>::Failure(node.ErrorMessage());
    return (*node)->Transform().WorldRect();
}

Engine::Result<std::string> FindNodeText(Engine::UI::Canvas& canvas, std::string_view window,
                                         std::string_view name) {
    auto node = FindOpenNode(canvas, window, name);
    if (!node.Ok()) return Engine::Result<std::string>::Failure(node.ErrorMessage());
    std::vector<Engine::UI::Text*> texts;
    (*node)->GetComponentsInChildren(texts);
    if (texts.empty()) {
        return Engine::Result<std::string>::Failure(
            fmt::format("node '{}' of window '{}' shows no text", name, window));
    }
    return texts.front()->GetText();
}

R FindNodeTarget(Engine::UI::Canvas& canvas, std::string_view window, std::string_view name) {
    auto rect = FindNodeRect(canvas, window, name);
    if (!rect.Ok()) return R::Failure(rect.ErrorMessage());
    return rect->Center();
}

namespace {

const GameScripts::Levels::LevelView* ActiveBoard(Engine::UI::Canvas& canvas) {
    std::vector<GameScripts::Levels::LevelView*> boards;
    canvas.Root().GetComponentsInChildren(boards);
    const GameScripts::Levels::LevelView* board = nullptr;
    for (const auto* candidate : boards) {
        // Boards are collected from the canvas root, so a parent may be switched off while the
        // board's own flag is on; ActiveInHierarchy covers that.
        if (candidate->GetNode().ActiveInHierarchy()) board = candidate;
    }
    return board;
}

}  // namespace

R FindDifferenceTarget(Engine::UI::Canvas& canvas, int difference, bool bottom) {
    const GameScripts::Levels::LevelView* board = ActiveBoard(canvas);
    if (!board) return R::Failure("no level is shown");
    // The pairs the level uses; spare markers stay hidden.
    int seen = 0;
    for (const GameScripts::Levels::MatchPair& pair : board->DifferentPairs()) {
        const GameScripts::Levels::Different* marker = bottom ? pair.Second() : pair.First();
        // Skipped before counting: with pairs active, hidden, active, difference 2 is the third
        // pair. A number of 0 or less matches nothing and ends in the last failure below.
        if (!marker || !marker->GetNode().ActiveSelf()) continue;
        if (++seen != difference) continue;
        const GameScripts::Levels::ZoomableImage& image =
            bottom ? board->BottomImage() : board->TopImage();
        // Aims at the part of the marker inside the picture. If a marker spans x 90 to 130 and the
        // picture ends at 100, the point is at x 95, not at the marker's own centre of 110.
        const Engine::UI::Rect shown = Engine::UI::Rect::Intersect(
            marker->GetNode().Transform().WorldRect(), image.GetNode().Transform().WorldRect());
        if (shown.width <= 0 || shown.height <= 0) {
            return R::Failure(fmt::format("difference {} is out of view on the {} picture",
                                          difference, bottom ? "bottom" : "top"));
        }
        return shown.Center();
    }
    // Reached only after the whole list was walked, so seen is now the full count of active
    // markers.
    return R::Failure(fmt::format("the level shown has {} differences, not {}", seen, difference));
}

std::vector<DifferenceSpot> ListDifferences(Engine::UI::Canvas& canvas) {
    std::vector<DifferenceSpot> spots;
    const GameScripts::Levels::LevelView* board = ActiveBoard(canvas);
    if (!board) return spots;
    const Engine::UI::Rect picture = board->TopImage().GetNode().Transform().WorldRect();
    // Skips the same pairs as FindDifferenceTarget does for the top picture, so spots[i] is
    // difference i + 1. Markers out of view keep their entry, or the numbers after them would
    // shift.
    for (const GameScripts::Levels::MatchPair& pair : board->DifferentPairs()) {
        const GameScripts::Levels::Different* marker = pair.First();
        if (!marker || !marker->GetNode().ActiveSelf()) continue;
        const Engine::UI::Rect rect = marker->GetNode().Transform().WorldRect();
        const Engine::UI::Rect shown = Engine::UI::Rect::Intersect(rect, picture);
        DifferenceSpot spot;
        spot.inView = shown.width > 0 && shown.height > 0;
        spot.center = spot.inView ? shown.Center() : rect.Center();
        spot.found = pair.IsClicked();
        spots.push_back(spot);
    }
    return spots;
}

std::optional<float> BoardZoom(Engine::UI::Canvas& canvas) {
    const GameScripts::Levels::LevelView* board = ActiveBoard(canvas);
    if (!board) return std::nullopt;
    return board->TopImage().Zoom();
}

}  // namespace App
