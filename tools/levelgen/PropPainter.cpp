#include "tools/levelgen/PropPainter.h"

#include <cmath>
#include <iterator>

#include "tools/levelgen/PropPainters.h"

namespace Tools::Levelgen {
namespace {

struct KindEntry {
    PropTraits traits;
    Painters::Painter paint;
};

// In the order of PropKind.
const KindEntry kKinds[] = {
    {{"tree", false, true}, Painters::Tree},
    {{"pine", false, true}, Painters::Pine},
    {{"palm", true, true}, Painters::Palm},
    {{"bush", false, true}, Painters::Bush},
    {{"flower", true, true}, Painters::Flower},
    {{"rock", true, true}, Painters::Rock},
    {{"mushroom", false, true}, Painters::Mushroom},
    {{"cactus", true, true}, Painters::Cactus},
    {{"cloud", true, false}, Painters::Cloud},
    {{"sun", false, true}, Painters::Sun},
    {{"haystack", false, false}, Painters::Haystack},
    {{"coral", true, true}, Painters::Coral},
    {{"seaweed", true, true}, Painters::Seaweed},
    {{"house", true, true}, Painters::House},
    {{"barn", false, true}, Painters::Barn},
    {{"tower", false, true}, Painters::Tower},
    {{"shop", true, true}, Painters::Shop},
    {{"lighthouse", false, true}, Painters::Lighthouse},
    {{"tent", false, true}, Painters::Tent},
    {{"snowman", true, true}, Painters::Snowman},
    {{"sandcastle", false, true}, Painters::Sandcastle},
    {{"pyramid", true, true}, Painters::Pyramid},
    {{"car", true, true}, Painters::Car},
    {{"bus", true, true}, Painters::Bus},
    {{"sailboat", true, true}, Painters::Sailboat},
    {{"rocket", false, true}, Painters::Rocket},
    {{"ufo", false, true}, Painters::Ufo},
    {{"satellite", true, true}, Painters::Satellite},
    {{"sled", true, true}, Painters::Sled},
    {{"person", true, true}, Painters::Person},
    {{"cow", true, true}, Painters::Cow},
    {{"sheep", true, true}, Painters::Sheep},
    {{"chicken", true, true}, Painters::Chicken},
    {{"bird", true, false}, Painters::Bird},
    {{"fish", true, true}, Painters::Fish},
    {{"crab", false, false}, Painters::Crab},
    {{"starfish", false, true}, Painters::Starfish},
    {{"jellyfish", false, true}, Painters::Jellyfish},
    {{"turtle", true, true}, Painters::Turtle},
    {{"camel", true, true}, Painters::Camel},
    {{"fox", true, true}, Painters::Fox},
    {{"astronaut", true, true}, Painters::Astronaut},
    {{"planet", false, true}, Painters::Planet},
    {{"star", false, false}, Painters::Star},
    {{"parasol", true, true}, Painters::Parasol},
    {{"beach ball", false, false}, Painters::BeachBall},
    {{"lamp post", false, true}, Painters::LampPost},
    {{"bench", false, true}, Painters::Bench},
    {{"barrel", false, true}, Painters::Barrel},
    {{"crate", false, true}, Painters::Crate},
    {{"buoy", false, true}, Painters::Buoy},
    {{"chest", false, true}, Painters::Chest},
    {{"pot", false, true}, Painters::Pot},
    {{"kettle", true, true}, Painters::Kettle},
    {{"cup", true, true}, Painters::Cup},
    {{"apple", false, true}, Painters::Apple},
    {{"jar", false, true}, Painters::Jar},
    {{"wall clock", false, true}, Painters::WallClock},
    {{"plant pot", false, true}, Painters::PlantPot},
    {{"bottle", false, true}, Painters::Bottle},
    {{"bread", false, true}, Painters::Bread},
    {{"gift", false, true}, Painters::Gift},
};
static_assert(std::size(kKinds) == static_cast<std::size_t>(PropKind::Count),
              "every PropKind needs a painter, in enum order");

}  // namespace

const PropTraits& TraitsOf(PropKind kind) {
    return kKinds[static_cast<std::size_t>(kind)].traits;
}

void DrawProp(cairo_t* cr, const Prop& prop) {
    if (!prop.visible) return;
    cairo_save(cr);
    cairo_translate(cr, prop.x, prop.y);
    cairo_scale(cr, prop.mirrored ? -prop.scale : prop.scale, prop.scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    kKinds[static_cast<std::size_t>(prop.kind)].paint(cr, prop);
    cairo_restore(cr);
}

Rect InkBounds(const Prop& prop) {
    if (!prop.visible) return {};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    DrawProp(cr, prop);
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
    cairo_surface_destroy(recording);
    if (w <= 0 || h <= 0) return {};
    int left = static_cast<int>(std::floor(x)) - 1;
    int top = static_cast<int>(std::floor(y)) - 1;
    return {left, top, static_cast<int>(std::ceil(x + w)) + 1 - left,
            static_cast<int>(std::ceil(y + h)) + 1 - top};
}

}  // namespace Tools::Levelgen
