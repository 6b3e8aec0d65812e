/*
 * Declares one free function per kind of prop, all with the same signature, so that the kind table
 * can hold them as plain function pointers. The star path and the colours at the end are shared by
 * the painters, so a change there shows in many props at once. A new kind needs a PropKind value,
 * a declaration here, a definition and a table row.
 */
#pragma once

#include <cairo.h>

#include "tools/levelgen/Paint.h"
#include "tools/levelgen/Prop.h"

// The painters of every kind of prop. Each draws in the prop's own units around its anchor,
// facing right; DrawProp has already moved, scaled and (when mirrored) flipped the context.
namespace Tools::Levelgen::Painters {

using Painter = void (*)(cairo_t*, const Prop&);

// nature
void Tree(cairo_t*, const Prop&);
void Pine(cairo_t*, const Prop&);
void Palm(cairo_t*, const Prop&);
void Bush(cairo_t*, const Prop&);
void Flower(cairo_t*, const Prop&);
void Rock(cairo_t*, const Prop&);
void Mushroom(cairo_t*, const Prop&);
void Cactus(cairo_t*, const Prop&);
void Cloud(cairo_t*, const Prop&);
void Sun(cairo_t*, const Prop&);
void Haystack(cairo_t*, const Prop&);
void Coral(cairo_t*, const Prop&);
void Seaweed(cairo_t*, const Prop&);
// buildings
void House(cairo_t*, const Prop&);
void Barn(cairo_t*, const Prop&);
void Tower(cairo_t*, const Prop&);
void Shop(cairo_t*, const Prop&);
void Lighthouse(cairo_t*, const Prop&);
void Tent(cairo_t*, const Prop&);
void Snowman(cairo_t*, const Prop&);
void Sandcastle(cairo_t*, const Prop&);
void Pyramid(cairo_t*, const Prop&);
// vehicles
void Car(cairo_t*, const Prop&);
void Bus(cairo_t*, const Prop&);
void Sailboat(cairo_t*, const Prop&);
void Rocket(cairo_t*, const Prop&);
void Ufo(cairo_t*, const Prop&);
void Satellite(cairo_t*, const Prop&);
void Sled(cairo_t*, const Prop&);
// creatures
void Person(cairo_t*, const Prop&);
void Cow(cairo_t*, const Prop&);
void Sheep(cairo_t*, const Prop&);
void Chicken(cairo_t*, const Prop&);
// Centred on its anchor and drawn without a ground shadow. It does not read the detail flag, which
// agrees with its traits in the kind table.
void Bird(cairo_t*, const Prop&);
void Fish(cairo_t*, const Prop&);
void Crab(cairo_t*, const Prop&);
void Starfish(cairo_t*, const Prop&);
void Jellyfish(cairo_t*, const Prop&);
void Turtle(cairo_t*, const Prop&);
void Camel(cairo_t*, const Prop&);
void Fox(cairo_t*, const Prop&);
void Astronaut(cairo_t*, const Prop&);
// things
void Planet(cairo_t*, const Prop&);
void Star(cairo_t*, const Prop&);
void Parasol(cairo_t*, const Prop&);
void BeachBall(cairo_t*, const Prop&);
void LampPost(cairo_t*, const Prop&);
void Bench(cairo_t*, const Prop&);
void Barrel(cairo_t*, const Prop&);
void Crate(cairo_t*, const Prop&);
void Buoy(cairo_t*, const Prop&);
void Chest(cairo_t*, const Prop&);
void Pot(cairo_t*, const Prop&);
void Kettle(cairo_t*, const Prop&);
void Cup(cairo_t*, const Prop&);
void Apple(cairo_t*, const Prop&);
void Jar(cairo_t*, const Prop&);
void WallClock(cairo_t*, const Prop&);
void PlantPot(cairo_t*, const Prop&);
void Bottle(cairo_t*, const Prop&);
void Bread(cairo_t*, const Prop&);
void Gift(cairo_t*, const Prop&);
void Cupboard(cairo_t*, const Prop&);

// Shared bits.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
// A very dark violet rather than pure black, used for eyes, poles and similar small dark parts.
inline const Rgb kInk = Rgb::Hex(0x2a2430);
// Slightly off pure white. Painters darken it where a white part needs a visible edge.
inline const Rgb kWhite = Rgb::Hex(0xfbfaf5);
inline const Rgb kGlass = Rgb::Hex(0xbfe3f2);
// Also fills the lamp room of the lighthouse, whatever that prop's variant, so a change here
// reaches more than windows.
inline const Rgb kLitWindow = Rgb::Hex(0xffd86b);

}  // namespace Tools::Levelgen::Painters
