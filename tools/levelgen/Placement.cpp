/*
 * Decides whether props may stand where they do, by comparing their ink boxes and their depth, for
 * which y stands in. Clash holds the rules for one pair; PlacementFaultOf runs it for one prop
 * against the rest and stops at the first hit, while PlacementFaults runs it over all pairs. Only
 * visible props of layer 1 are compared.
 */
#include "tools/levelgen/Placement.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/PropPainter.h"

namespace Tools::Levelgen {

bool IsCreature(PropKind kind) {
    switch (kind) {
        case PropKind::Person:
        case PropKind::Cow:
        case PropKind::Sheep:
        case PropKind::Chicken:
        case PropKind::Camel:
        case PropKind::Fox:
        case PropKind::Astronaut:
        case PropKind::Crab:
        case PropKind::Turtle:
            return true;
        default:
            return false;
    }
}

// Separate from IsCreature, not its opposite: a turtle is in both lists, and a bench in neither. A
// new kind is in neither until added.
bool Floats(PropKind kind) {
    switch (kind) {
        case PropKind::Cloud:
        case PropKind::Sun:
        case PropKind::Bird:
        case PropKind::Fish:
        case PropKind::Jellyfish:
        case PropKind::Turtle:
        case PropKind::Ufo:
        case PropKind::Satellite:
        case PropKind::Rocket:
        case PropKind::Planet:
        case PropKind::Star:
            return true;
        default:
            return false;
    }
}

bool IsBackdropLike(PropKind kind) {
    switch (kind) {
        case PropKind::House:
        case PropKind::Barn:
        case PropKind::Tower:
        case PropKind::Shop:
        case PropKind::Lighthouse:
        case PropKind::Pyramid:
        case PropKind::Cupboard:
            return true;
        default:
            return false;
    }
}

// The verdict does not depend on which prop comes first; only the order of names in the message
// does.
std::optional<std::string> Clash(const Prop& a, const Rect& boxA, const Prop& b, const Rect& boxB) {
    if (!a.visible || !b.visible || a.layer != 1 || b.layer != 1) return std::nullopt;
    // A row of houses along a street may touch.
    if (a.kind == PropKind::Tower && b.kind == PropKind::Tower) return std::nullopt;
    const Rect shared = boxA.Intersected(boxB);
    if (shared.Empty()) return std::nullopt;
    const double area = static_cast<double>(shared.w) * shared.h;
    // Overlap is measured against the smaller box, so a small thing behind a large one still
    // counts as hidden. Take boxes of 100 by 100 and 50 by 80 sharing 20 by 20: 400 exceeds 4% of
    // 4000, so they clash when their y differ by less than 36, yet 400 is under the 30% limit, so
    // further apart they may stand.
    const double smaller =
        std::min(static_cast<double>(boxA.w) * boxA.h, static_cast<double>(boxB.w) * boxB.h);
    const std::string pair = std::string(TraitsOf(a.kind).name) + " and " + TraitsOf(b.kind).name;
    // At about the same depth two solid things would run into each other: a person inside a
    // sandcastle, two snowmen grown together. The depth that keeps them apart grows with them.
    const double depth = std::max(36.0, 0.35 * std::min(boxA.h, boxB.h));
    if (area > 0.04 * smaller && std::abs(a.y - b.y) < depth)
        return pair + " stand inside each other";
    // One in front of the other may hide a little of it, or most of a building.
    const Prop& back = a.y < b.y ? a : b;
    if (area > 0.3 * smaller && !IsBackdropLike(back.kind))
        return pair + ": one hides most of the other";
    return std::nullopt;
}

std::optional<std::string> PlacementFaultOf(const Scene& scene, std::size_t index) {
    const Prop& p = scene.props[index];
    if (!p.visible || p.layer != 1) return std::nullopt;
    const Rect box = InkBounds(p);
    for (std::size_t k = 0; k < scene.props.size(); ++k) {
        if (k == index || scene.props[k].layer != 1 || !scene.props[k].visible) continue;
        if (auto clash = Clash(p, box, scene.props[k], InkBounds(scene.props[k]))) return clash;
    }
    return std::nullopt;
}

std::vector<std::string> PlacementFaults(const Scene& scene) {
    std::vector<Rect> boxes;
    // Each box is measured once, since measuring means running the painter. Other layers get an
    // empty placeholder to keep the indexes in step with the props.
    for (const Prop& p : scene.props) boxes.push_back(p.layer == 1 ? InkBounds(p) : Rect{});
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < scene.props.size(); ++i) {
        for (std::size_t k = i + 1; k < scene.props.size(); ++k) {
            if (auto clash = Clash(scene.props[i], boxes[i], scene.props[k], boxes[k]))
                faults.push_back(*clash);
        }
    }
    return faults;
}

}  // namespace Tools::Levelgen
