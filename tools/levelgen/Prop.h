#pragma once

#include "tools/common/Color.h"

namespace Tools::Levelgen {

// Every kind of object a scene can hold. Each has a painter in one of the Props*.cpp files.
enum class PropKind {
    // nature
    Tree,
    Pine,
    Palm,
    Bush,
    Flower,
    Rock,
    Mushroom,
    Cactus,
    Cloud,
    Sun,
    Haystack,
    Coral,
    Seaweed,
    // buildings
    House,
    Barn,
    Tower,
    Shop,
    Lighthouse,
    Tent,
    Snowman,
    Sandcastle,
    Pyramid,
    // vehicles
    Car,
    Bus,
    Sailboat,
    Rocket,
    Ufo,
    Satellite,
    Sled,
    // creatures
    Person,
    Cow,
    Sheep,
    Chicken,
    Bird,
    Fish,
    Crab,
    Starfish,
    Jellyfish,
    Turtle,
    Camel,
    Fox,
    Astronaut,
    // things
    Planet,
    Star,
    Parasol,
    BeachBall,
    LampPost,
    Bench,
    Barrel,
    Crate,
    Buoy,
    Chest,
    Pot,
    Kettle,
    Cup,
    Apple,
    Jar,
    WallClock,
    PlantPot,
    Bottle,
    Bread,
    Gift,
    Cupboard,
    Count
};

// One object placed in a scene. The painter draws it around its anchor (the middle of its
// base for things that stand on the ground, its centre for things that float), in its own units,
// which the scene scales to pixels.
struct Prop {
    PropKind kind = PropKind::Tree;
    double x = 0;  // anchor in picture pixels
    double y = 0;
    double scale = 1;       // pixels per unit
    bool mirrored = false;  // drawn facing the other way
    Rgb main;               // the colour a recolouring changes (body, walls, foliage...)
    Rgb accent;             // a second colour (roof, trunk, trim)
    bool detail = false;    // an optional feature: fruit on a tree, a chimney, stripes on a fish
    int variant = 0;        // small variations of shape the painter may use
    bool visible = true;
    bool editable = true;  // false for scenery that differences never touch
    int layer = 1;         // 0 sky, 1 the scene (drawn far to near by y), 2 in front of all
};

// What a painter of a kind supports, for choosing fair differences.
struct PropTraits {
    const char* name;
    bool hasDetail;  // toggling `detail` changes how it looks
};

const PropTraits& TraitsOf(PropKind kind);

}  // namespace Tools::Levelgen
