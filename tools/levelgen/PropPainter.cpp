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
