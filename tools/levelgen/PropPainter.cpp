/*
 * Ties each kind of prop to its name, its painter and its plausible colours. The table is indexed
 * directly by the enum value, and both the trait lookup and DrawProp read from it. InkBounds runs
 * DrawProp on a recording surface, so the measured box follows the same position, scale and
 * mirroring as the painted object. The colour lists live apart from the table, in a switch whose
 * default list also serves as the mark of a kind without colours of its own.
 */
#include "tools/levelgen/PropPainter.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "tools/levelgen/PropPainters.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {
namespace {

// One row of the table: what the edits may ask of a kind, next to the function that draws it.
struct KindEntry {
    PropTraits traits;
    Painters::Painter paint;
};

// In the order of PropKind.
const KindEntry kKinds[] = {
    {{"tree", true}, Painters::Tree},
    {{"pine", true}, Painters::Pine},
    {{"palm", true}, Painters::Palm},
    {{"bush", true}, Painters::Bush},
    {{"flower", true}, Painters::Flower},
    {{"rock", true}, Painters::Rock},
    {{"mushroom", true}, Painters::Mushroom},
    {{"cactus", true}, Painters::Cactus},
    {{"cloud", false}, Painters::Cloud},
    {{"sun", true}, Painters::Sun},
    {{"haystack", false}, Painters::Haystack},
    {{"coral", true}, Painters::Coral},
    {{"seaweed", true}, Painters::Seaweed},
    {{"house", true}, Painters::House},
    {{"barn", true}, Painters::Barn},
    {{"tower", true}, Painters::Tower},
    {{"shop", true}, Painters::Shop},
    {{"lighthouse", true}, Painters::Lighthouse},
    {{"tent", true}, Painters::Tent},
    {{"snowman", true}, Painters::Snowman},
    {{"sandcastle", true}, Painters::Sandcastle},
    {{"pyramid", true}, Painters::Pyramid},
    {{"car", true}, Painters::Car},
    {{"bus", true}, Painters::Bus},
    {{"sailboat", true}, Painters::Sailboat},
    {{"rocket", true}, Painters::Rocket},
    {{"ufo", true}, Painters::Ufo},
    {{"satellite", true}, Painters::Satellite},
    {{"sled", true}, Painters::Sled},
    {{"person", true}, Painters::Person},
    {{"cow", true}, Painters::Cow},
    {{"sheep", true}, Painters::Sheep},
    {{"chicken", true}, Painters::Chicken},
    {{"bird", false}, Painters::Bird},
    {{"fish", true}, Painters::Fish},
    {{"crab", false}, Painters::Crab},
    {{"starfish", true}, Painters::Starfish},
    {{"jellyfish", true}, Painters::Jellyfish},
    {{"turtle", true}, Painters::Turtle},
    {{"camel", true}, Painters::Camel},
    {{"fox", true}, Painters::Fox},
    {{"astronaut", true}, Painters::Astronaut},
    {{"planet", true}, Painters::Planet},
    {{"star", false}, Painters::Star},
    {{"parasol", true}, Painters::Parasol},
    {{"beach ball", false}, Painters::BeachBall},
    {{"lamp post", true}, Painters::LampPost},
    {{"bench", true}, Painters::Bench},
    {{"barrel", true}, Painters::Barrel},
    {{"crate", true}, Painters::Crate},
    {{"buoy", true}, Painters::Buoy},
    {{"chest", true}, Painters::Chest},
    {{"pot", true}, Painters::Pot},
    {{"kettle", true}, Painters::Kettle},
    {{"cup", true}, Painters::Cup},
    {{"apple", true}, Painters::Apple},
    {{"jar", true}, Painters::Jar},
    {{"wall clock", true}, Painters::WallClock},
    {{"plant pot", true}, Painters::PlantPot},
    {{"bottle", true}, Painters::Bottle},
    {{"bread", true}, Painters::Bread},
    {{"gift", true}, Painters::Gift},
    {{"cupboard door", true}, Painters::Cupboard},
};
// Compares the counts only. Two rows swapped would still compile and give each kind the other's
// painter, so a new row must go in at the same place as its enumerator.
static_assert(std::size(kKinds) == static_cast<std::size_t>(PropKind::Count),
              "every PropKind needs a painter, in enum order");

}  // namespace

// Returns a reference to a list built on the first call and kept for the whole run, so callers may
// hold on to it. Which list is returned matters as well as its contents, because HasOwnColours
// compares addresses.
const std::vector<unsigned>& PlausibleColours(PropKind kind) {
    // The fallback for kinds that could be almost any colour, such as cars, gifts or a person.
    static const std::vector<unsigned> any{0xe8322b, 0xf28c28, 0xf6c52a, 0x4aa3df,
                                           0x7b5ec4, 0xe85a9a, 0x2fb59a, 0x3f6fd8,
                                           0x8bd63a, 0x2a2a34, 0xfbfaf5, 0x9a4a2a};
    static const std::vector<unsigned> foliage{0x5aa83a, 0x2f7a4a, 0x8bbf3a,
                                               0xe8902a, 0xd8b030, 0xc0443a};
    static const std::vector<unsigned> greens{0x5aa83a, 0x2f7a4a, 0x8bbf3a, 0x3f8a6a, 0xa8c84a};
    static const std::vector<unsigned> needles{0x2f7a4a, 0x3a8a52, 0x2a6a48, 0x1f5a4a, 0x4a8a6a};
    static const std::vector<unsigned> sandstone{0xe8c98a, 0xd8b070, 0xc89a60, 0xf0d49a};
    static const std::vector<unsigned> wood{0xa0683a, 0x8a5a34, 0xb87a44, 0x6b4423, 0xc8955a};
    static const std::vector<unsigned> glass{0x3a8a52, 0x3a6ab0, 0x8a3a2a, 0x5aa0a0};
    static const std::vector<unsigned> stone{0x9a9aa4, 0x8a6a50, 0xc8a070, 0x5a5a64, 0xd8d0c8};
    static const std::vector<unsigned> coat{0x3a3f4a, 0x8a5a34, 0xc8783a, 0xf0ece0, 0x9a9aa0};
    static const std::vector<unsigned> fox{0xe8742a, 0x9a9aa0, 0xf4f4f0, 0x8a4a2a};
    static const std::vector<unsigned> warm{0xffd23a, 0xf28c28, 0xfff2c0, 0xe8502a};
    static const std::vector<unsigned> straw{0xe8c98a, 0xc89a4a, 0xa8a050};
    static const std::vector<unsigned> bread{0xd8a050, 0x8a5a34, 0xf0d49a};
    static const std::vector<unsigned> apple{0xe8322b, 0x8bd63a, 0xf6c52a};
    static const std::vector<unsigned> mushroom{0xe8322b, 0xf28c28, 0x8a5a34, 0xe8c98a, 0xf6c52a};
    static const std::vector<unsigned> dark{0x2a2a34, 0x2f5a3a, 0x2a3a6a, 0x6a3a2a};
    static const std::vector<unsigned> towers{0xc9b8a6, 0x9fb3c8, 0xd8c8b0, 0xa8a4b8,
                                              0xc89a80, 0x6a7a8a, 0xe8e0d0};
    switch (kind) {
        case PropKind::Tree:
        case PropKind::Bush:
            return foliage;
        case PropKind::Pine:
            return needles;
        case PropKind::Pyramid:
        case PropKind::Sandcastle:
            return sandstone;
        case PropKind::Chest:
        case PropKind::Barrel:
            return wood;
        case PropKind::Bottle:
            return glass;
        case PropKind::Palm:
        case PropKind::Cactus:
        case PropKind::Seaweed:
        case PropKind::Turtle:
            return greens;
        case PropKind::Rock:
            return stone;
        case PropKind::Cow:
        case PropKind::Sheep:
        case PropKind::Chicken:
            return coat;
        case PropKind::Fox:
            return fox;
        case PropKind::Sun:
        case PropKind::Star:
            return warm;
        case PropKind::Haystack:
            return straw;
        case PropKind::Bread:
            return bread;
        case PropKind::Apple:
            return apple;
        case PropKind::Mushroom:
            return mushroom;
        case PropKind::LampPost:
            return dark;
        case PropKind::Tower:
            return towers;
        // A kind added to the enum without a case here lands on the general list, and
        // HasOwnColours then answers false for it.
        default:
            return any;
    }
}

// Person takes the default branch above, so its list stands for the general one: a fox gets a
// different list and answers true, a car gets the same one and answers false. If Person were given
// its own list, every kind on the general list would start to answer true.
bool HasOwnColours(PropKind kind) {
    return &PlausibleColours(kind) != &PlausibleColours(PropKind::Person);
}

// For every kind but the pine the theme plays no part and the table decides.
bool HasDetailIn(PropKind kind, Theme theme) {
    // A pine's detail is snow on its branches: only where snow lies.
    if (kind == PropKind::Pine) return theme == Theme::Winter;
    return TraitsOf(kind).hasDetail;
}

// The kind is used as an index unchecked, so Count, which has no row, must not be passed.
const PropTraits& TraitsOf(PropKind kind) {
    return kKinds[static_cast<std::size_t>(kind)].traits;
}

// Leaves the context as it found it, so props can be drawn one after another. The scale must not
// be zero: cairo cannot invert such a matrix and puts the context into an error state that stops
// later drawing too.
void DrawProp(cairo_t* cr, const Prop& prop) {
    if (!prop.visible) return;
    cairo_save(cr);
    cairo_translate(cr, prop.x, prop.y);
    // Applied after the translation, so the anchor stays in picture pixels while the painter works
    // in units around it. With x = 300 and scale 2, a point 10 units right of the anchor lands at
    // 320, or at 280 when mirrored. Line widths set by the painter grow with the scale too.
    cairo_scale(cr, prop.mirrored ? -prop.scale : prop.scale, prop.scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    kKinds[static_cast<std::size_t>(prop.kind)].paint(cr, prop);
    cairo_restore(cr);
}

// Measures by drawing, so a change to a painter needs no box updated by hand, but each call costs
// a full run of the painter. The box is in picture pixels and may reach past the picture.
Rect InkBounds(const Prop& prop) {
    if (!prop.visible) return {};
    // Null extents make the surface unbounded; with a fixed size, ink beyond it would be cut off
    // and the box would come out too small.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    DrawProp(cr, prop);
    // The surface holds its own reference, so it outlives the context and can still be asked for
    // its extents.
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    cairo_surface_destroy(recording);
    // A painter that left no ink gives an empty box, which Clash takes as touching nothing.
    if (w <= 0 || h <= 0) return {};
    // Rounds outwards and adds a pixel on each side. Ink from 10.3 with width 20.4 ends at 30.7:
    // left is 9, the right edge is 32, and the width is 23. floor matters for negative positions,
    // where a plain cast would round towards zero and cut into the ink.
    int left = static_cast<int>(std::floor(x)) - 1;
    int top = static_cast<int>(std::floor(y)) - 1;
    return {left, top, static_cast<int>(std::ceil(x + w)) + 1 - left,
            static_cast<int>(std::ceil(y + h)) + 1 - top};
}

}  // namespace Tools::Levelgen
