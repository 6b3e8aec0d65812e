#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/Rect.h"
#include "tools/levelgen/Scene.h"

// Whether the things of a scene stand where they plausibly could: nothing inside another at
// the same depth, nothing hiding most of another unless that one is a building it stands in
// front of. The composer places by these rules and the level generator keeps every edit to them.
namespace Tools::Levelgen {

// People and animals: they come in one size for where they stand.
bool IsCreature(PropKind kind);
// Things that fly, float or swim, free to be anywhere in their space.
bool Floats(PropKind kind);
// Buildings and other large things others may stand in front of.
bool IsBackdropLike(PropKind kind);

// What is wrong with `a` standing where it does next to `b` (their ink boxes given); nothing
// when the two may stand so.
std::optional<std::string> Clash(const Prop& a, const Rect& boxA, const Prop& b, const Rect& boxB);

// The first clash of the scene's prop at `index` with any other, if any.
std::optional<std::string> PlacementFaultOf(const Scene& scene, std::size_t index);
// Every clash of the scene, each pair once.
std::vector<std::string> PlacementFaults(const Scene& scene);

}  // namespace Tools::Levelgen
