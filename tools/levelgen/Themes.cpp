/*
 * Composes a picture scene as a list of props from a theme, a mood, a layout number and a seed.
 * ComposeScene fills in the scene's own fields, passes it with one random generator to the theme's
 * Compose function, and sorts the props at the end. Those functions are mostly tables of Spread
 * rows; Composer::Add turns a row into props by rolling places and looks and testing them against
 * what already stands. The order of rows matters twice: earlier rows claim room first, and a row
 * added, moved or removed changes what later rows draw from the same seed. Mirror flips a finished
 * scene and needs no new sort.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/common/Rng.h"
#include "tools/levelgen/Layouts.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/PropPainter.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {
namespace {

using Palette = std::vector<unsigned>;
// Colours are 0xRRGGBB numbers that become Rgb values only when Add picks one. These vectors are
// filled during start-up, so code that runs before main in another source file must not compose a
// scene.
const Palette kFoliage{0x5aa83a, 0x4c9a3b, 0x7cbf45, 0x3f8a4a, 0x8bbf3a};
const Palette kPines{0x2f7a4a, 0x3a8a52, 0x2a6a48};
const Palette kBright{0xe8322b, 0xf28c28, 0xf6c52a, 0x4aa3df,
                      0x7b5ec4, 0xe85a9a, 0x2fb59a, 0x3f6fd8};
const Palette kWalls{0xf2e2c4, 0xe9c9a0, 0xcfe0e8, 0xf4d0c0, 0xe6e0f0, 0xf6e6a0};
const Palette kRoofs{0xc0443a, 0x8a4f3a, 0x3f5f8a, 0x5a5a64, 0x2f7a6a};
const Palette kWood{0xa0683a, 0x8a5a34, 0xb87a44};
const Palette kBark{0x7a5233, 0x6b4423};
const Palette kStone{0x9a9aa4, 0x8a8580, 0xa8a09a};
const Palette kTowers{0xc9b8a6, 0x9fb3c8, 0xd8c8b0, 0xa8a4b8, 0xc89a80, 0xb0c8b8};
const Palette kCloud{0xffffff, 0xf4f8fc};
// Braces make a list holding this one colour; parentheses would take the number as the length of
// the list.
const Palette kSun{0xffd23a};
const Palette kSand{0xe8c98a, 0xf0d49a};
const Palette kDark{0x3a3f4a, 0x4a3a34};
const Palette kWhiteish{0xfbfaf5, 0xf0ece0};
const Palette kCoral{0xf26a8a, 0xf29a4a, 0xb05ad8, 0xf2d04a};
const Palette kMetal{0xb8bcc8, 0x9aa0b0, 0xd0c8b8};
const Palette kPanels{0x3f6fd8, 0x2a4a9a};
const Palette kVisor{0xf2b84a, 0x6ac0f0};
const Palette kCamel{0xd8a868, 0xc89858};
const Palette kFox{0xe8742a, 0xd8602a, 0xf0962e};
// Snow roofs go in as the accent colours of winter houses, where other themes pass kRoofs.
// ComposeWinter swaps in the sunset or night shades by mood.
const Palette kSnowRoof{0xf4f8fc, 0xeaf0f8};

// Where and how large a kind appears: anchors anywhere in [x0, x1] x [y0, y1], scaled from
// `farScale` at y0 to `nearScale` at y1, so that things further back look smaller.
struct Spread {
    PropKind kind;
    // The number of props Add attempts, not a promise: one that finds no room is left out, so
    // fewer than minCount can appear. A minimum of 0 makes the kind optional.
    int minCount;
    int maxCount;
    // Equal ends pin a coordinate: shelf things use y0 == y1 to stand exactly on their board, and
    // cupboard doors pin both x and y.
    double x0, x1, y0, y1;
    double farScale, nearScale;
    // The lists must live until Add returns but no longer, since a prop keeps the picked colour
    // and not the list. That is why palettes local to a function work here.
    const Palette* mains;
    const Palette* accents;
    // Layer 0 holds what lies behind, such as the sky's objects and wall clocks; it skips the
    // water test and keeps its order of placing. Layer 1 is sorted by y.
    int layer = 1;
    bool editable = true;
    double overlap = 0.2;  // how much of its box may be covered by earlier props
};

// The sky's objects take the light of the level's time of day.
const Palette kCloudSunset{0xf8d0c4, 0xf4bcb4};
const Palette kCloudNight{0x4a5482, 0x56608e};
const Palette kBirdsSunset{0x6a3a4a, 0x8a4a3a, 0x4a3a5a};
const Palette kBirdsNight{0x2a3050, 0x363a5a};
const Palette kSnowRoofNight{0xb8c4e4, 0xaab8dc};
const Palette kSnowRoofSunset{0xfbe4dc, 0xf6dad6};
// What lies on top of a rock in each place.
const Palette kGrassCap{0x5e9e3a, 0x6aa844};
// Passed as the accents of rocks in the desert and on the island. The moon takes kDustCap, winter
// kSnowCap, and the other themes with rocks kGrassCap.
const Palette kSandCap{0xf0c888, 0xe8c07a};
const Palette kDustCap{0x8c8898, 0x9a94a8};
const Palette kSnowCap{0xf4f8fc};

// Places props into a scene and remembers their boxes so that later props can be tested against
// them. It keeps references, so the scene and the generator must outlive it. The scene's theme and
// layout have to be set before the first Add, which reads them, and Finish belongs after the last
// one, because Add appends in order of placing and not of depth.
class Composer {
public:
    Composer(Scene& scene, Rng& rng) : _scene(scene), _rng(rng) {}

    // A prop gets up to 14 attempts, and each rolls place, size and looks afresh. Rejected
    // attempts have still advanced the generator, so a change to a test or to a box size also
    // shifts what is placed later for the same seed. When no attempt succeeds the prop is dropped
    // without notice.
    void Add(const Spread& s) {
        // A count of 0 skips the loop, so the division by count inside it cannot meet a zero.
        int count = _rng.Int(s.minCount, s.maxCount);
        for (int i = 0; i < count; ++i) {
            // Try a few places; keep the first that does not hide what is already there.
            for (int attempt = 0; attempt < 14; ++attempt) {
                Prop p;
                p.kind = s.kind;
                // Spread the anchors evenly across the region with some jitter.
                double slot = (i + _rng.Uniform(0.1, 0.9)) / count;
                // Only the first attempt uses the slot; retries take any x in the range, because
                // the slot itself may be full. With count 4, i 2 and a jitter of 0.5 the slot is
                // 2.5 / 4 = 0.625, so a range from 100 to 500 gives x = 350.
                p.x = attempt == 0 ? s.x0 + (s.x1 - s.x0) * slot : _rng.Uniform(s.x0, s.x1);
                p.y = _rng.Uniform(s.y0, s.y1);
                // Runs from 0 at the far edge to 1 at the near one. A range without height would
                // divide by zero, so it takes 0.5, which gives the mean of the two scales.
                double t = s.y1 > s.y0 ? (p.y - s.y0) / (s.y1 - s.y0) : 0.5;
                // With scales 0.75 and 1.05 and y halfway, the size is 0.9 before the jitter and
                // between 0.828 and 0.972 after it. A prop can therefore be up to 8 percent
                // outside the scales of its row.
                p.scale = (s.farScale + (s.nearScale - s.farScale) * t) * _rng.Uniform(0.92, 1.08);
                // Cupboard doors are fitted to their openings.
                if (s.kind == PropKind::Cupboard) p.scale = s.farScale;
                p.mirrored = _rng.Chance(0.5);
                // On layer 1, kinds with colours of their own ignore the row's main list. Layer 0
                // keeps the list, so the sunset and night shades chosen in Sky come through.
                p.main = Rgb::Hex(_rng.Pick(
                    HasOwnColours(s.kind) && s.layer == 1 ? PlausibleColours(s.kind) : *s.mains));
                p.accent = Rgb::Hex(_rng.Pick(*s.accents));
                // The random number is drawn only when the kind can have a detail in this theme,
                // so the answer of HasDetailIn also shifts the draws that follow.
                p.detail = HasDetailIn(s.kind, _scene.theme) && _rng.Chance(0.5);
                p.variant = _rng.Int(0, 63);
                p.layer = s.layer;
                p.editable = s.editable;
                // Measured once the prop's place, size and looks are set; a field changed after
                // this line would not be reflected in the box that the tests use and later props
                // avoid.
                Rect box = InkBounds(p);
                // Sky objects on layer 0 may hang above a pond, so only layer 1 is tested. Failing
                // either test moves on to the next attempt.
                if (p.layer == 1 && StandsInWater(p, box)) continue;
                if (!Fits(p, box, s.overlap)) continue;
                // Fits reads _boxes and _placed with the same index, so a prop has to be added to
                // both or to neither.
                _boxes.push_back(box);
                _placed.push_back(p);
                _scene.props.push_back(p);
                break;
            }
        }
    }

    // Puts the props in back-to-front order: lower layers first, then on layer 1 by the y of the
    // anchor, so that nearer things follow those behind them.
    void Finish() {
        std::stable_sort(_scene.props.begin(), _scene.props.end(),
                         [](const Prop& a, const Prop& b) {
                             if (a.layer != b.layer) return a.layer < b.layer;
                             // On layer 1 a prop at y 900 comes after one at y 700. Within another
                             // layer no prop counts as smaller, so the stable sort leaves them as
                             // placed: sun, clouds, then birds.
                             return a.layer == 1 && a.y < b.y;
                         });
    }

    Rng& Random() { return _rng; }

private:
    // Things that stand on the ground keep their feet out of ponds, lakes and rivers.
    bool StandsInWater(const Prop& p, const Rect& box) const {
        // Tests the anchor and a point a third of the box width to either side. A box 90 wide at x
        // 500 is tested at 470, 500 and 530, so a wide prop with a dry middle is still refused
        // when one side reaches the water.
        const double spread = box.w / 3.0;
        for (double dx : {-spread, 0.0, spread}) {
            if (InWater(_scene.theme, _scene.layout, p.x + dx, p.y)) return true;
        }
        return false;
    }

    // Compares the box with everything placed so far, whatever its layer. Three things can refuse
    // it: too much area shared with a single prop, a Clash with one, or too much shared area in
    // total.
    bool Fits(const Prop& p, const Rect& box, double overlap) const {
        // A prop may stick out of the picture by a third of its width on either side: a box 90
        // wide may start at x -30 but no further left.
        if (box.x < -box.w / 3 || box.Right() > kPictureWidth + box.w / 3) return false;
        double area = static_cast<double>(box.w) * box.h;
        double covered = 0;
        for (std::size_t k = 0; k < _boxes.size(); ++k) {
            const Rect& other = _boxes[k];
            Rect i = box.Intersected(other);
            double shared = static_cast<double>(i.w) * i.h;
            covered += shared;
            double otherArea = static_cast<double>(other.w) * other.h;
            double smaller = std::min(area, otherArea);
            // Measured against the smaller of the two, so a small prop cannot vanish behind a
            // large one. With overlap 0.2 and areas 10000 and 2000, more than 400 shared is
            // refused, although that is only 4 percent of the large box.
            if (shared > overlap * smaller) return false;
            // Nothing inside another, nothing hiding most of another (Placement.h).
            if (Clash(p, box, _placed[k], other)) return false;
        }
        // Several small overlaps together may reach one and a half times the single limit: at
        // overlap 0.2 and area 10000, that is 3000. Where earlier boxes overlap each other, the
        // common part counts twice. An overlap of 0 allows no shared area at all.
        return covered <= overlap * area * 1.5;
    }

    Scene& _scene;
    Rng& _rng;
    std::vector<Rect> _boxes;
    std::vector<Prop> _placed;
};

using K = PropKind;
// A double, so that fractions of the width and std::min with the plans' double coordinates work
// without casts.
constexpr double W = kPictureWidth;

// The sky of a level: the sun by day, clouds and birds in the light of the time of day.
void Sky(Composer& c, Mood mood, bool sun, int clouds = 3, int birds = 2) {
    // Night drops the sun even if the caller asks for it. It is placed before the clouds, which
    // then have to find room around it.
    if (sun && mood != Mood::Night)
        c.Add({K::Sun, 1, 1, 160, W - 160, 110, 200, 0.9, 1.1, &kSun, &kSun, 0});
    const Palette* cloud = mood == Mood::Day      ? &kCloud
                           : mood == Mood::Sunset ? &kCloudSunset
                                                  : &kCloudNight;
    const Palette* bird = mood == Mood::Day      ? &kBright
                          : mood == Mood::Sunset ? &kBirdsSunset
                                                 : &kBirdsNight;
    // The argument is the lower bound and the upper is one more: clouds = 2 asks for two or three.
    c.Add(
        {K::Cloud, clouds, clouds + 1, 80, W - 80, 90, 300, 0.8, 1.2, cloud, cloud, 0, true, 0.05});
    // Birds are left out at night, while clouds stay and take the night palette.
    if (mood != Mood::Night)
        c.Add({K::Bird, birds, birds + 1, 100, W - 100, 120, 360, 0.9, 1.2, bird, bird, 0, true,
               0.0});
}

// A range [x0, x1] on the chosen side of the picture: 0 the left part, 1 the right part.
struct Side {
    double x0, x1;
};
// The right part is the left one reflected: the defaults give 8 to 46 percent of the width on the
// left and 54 to 92 percent on the right. Any side other than 0 means right.
Side PartOf(int side, double from = 0.08, double to = 0.46) {
    return side == 0 ? Side{W * from, W * to} : Side{W * (1 - to), W * (1 - from)};
}

void ComposeMeadow(Composer& c, Mood mood, int layout) {
    Sky(c, mood, true, 2 + layout % 2, 1 + layout % 3);
    double h = MeadowHorizon(layout);
    // Even layouts put the farm on the left and odd ones on the right. The house takes the
    // opposite part, which keeps it apart from the barn.
    Side farm = PartOf(layout % 2);
    Side other = PartOf(1 - layout % 2);
    // Layouts 2 and 5 trade the barn for a second house, ask for six or seven trees instead of
    // three or four, and have fewer cows to leave room.
    bool orchard = layout == 2 || layout == 5;
    if (!orchard)
        c.Add({K::Barn, 1, 1, farm.x0, farm.x1, h + 50, h + 70, 1.0, 1.05, &kRoofs, &kRoofs});
    c.Add({K::House, orchard ? 2 : 1, orchard ? 2 : 1, other.x0, other.x1, h + 40, h + 60, 0.95,
           1.0, &kWalls, &kRoofs});
    c.Add({K::Tree, orchard ? 6 : 3, orchard ? 7 : 4, 60, W - 60, h + 10, h + 130, 0.75, 1.05,
           &kFoliage, &kBark});
    if (layout != 4)
        c.Add({K::Haystack, 1, 2, farm.x0, farm.x1, h + 90, h + 170, 0.9, 1.1, &kSand, &kSand});
    c.Add({K::Cow, orchard ? 1 : 2, orchard ? 2 : 3, 100, W - 160, h + 150, h + 300, 0.8, 1.05,
           &kDark, &kDark});
    c.Add({K::Sheep, layout == 3 ? 3 : 1, layout == 3 ? 4 : 3, 100, W - 100, h + 150, h + 320, 0.85,
           1.1, &kWhiteish, &kDark});
    c.Add({K::Chicken, 1, 3, 100, W - 100, 800, 960, 0.95, 1.25, &kWhiteish, &kWhiteish});
    c.Add({K::Person, 1, 2, 120, W - 120, 760, 900, 1.0, 1.2, &kBright, &kDark});
    c.Add({K::Bush, 1, 3, 60, W - 60, h + 60, h + 200, 0.8, 1.1, &kFoliage, &kBright});
    c.Add({K::Flower, 3, 6, 60, W - 60, 930, 1040, 1.3, 1.6, &kBright, &kBright});
    c.Add({K::Rock, 1, 2, 60, W - 60, 900, 1020, 1.0, 1.3, &kStone, &kGrassCap});
    c.Add({K::Mushroom, 0, 2, 60, W - 60, 960, 1040, 1.2, 1.4, &kBright, &kBright});
}

void ComposeBeach(Composer& c, Mood mood, int layout) {
    Sky(c, mood, true, 2 + layout % 2, 2);
    // The ranges for boats and buoys end just above this line, so it has to lie at 480 or lower
    // down the picture; otherwise the buoys' range from 470 to shore - 10 would turn round.
    double shore = BeachShore(layout);
    Side palms = PartOf(layout % 2, 0.04, 0.34);
    // Boats and buoys float on the sea, between the horizon and the shore.
    c.Add({K::Sailboat, 1, 3, 120, W - 120, 440, shore - 20, 0.55, 0.8, &kBright, &kWhiteish});
    c.Add({K::Buoy, 1, 2, 120, W - 120, 470, shore - 10, 0.7, 0.9, &kBright, &kBright});
    c.Add(
        {K::Palm, 1, 3, palms.x0, palms.x1, shore + 60, shore + 160, 1.0, 1.2, &kFoliage, &kBark});
    c.Add({K::Parasol, 1, 3, 120, W - 120, shore + 100, shore + 260, 0.9, 1.1, &kBright, &kBright});
    c.Add({K::Person, 1, 2, 120, W - 120, shore + 140, shore + 320, 1.0, 1.2, &kBright, &kBright});
    c.Add({K::Sandcastle, 1, 2, 120, W - 120, 840, 960, 1.0, 1.2, &kSand, &kBright});
    c.Add({K::BeachBall, 1, 2, 120, W - 120, 780, 980, 1.1, 1.3, &kBright, &kBright});
    c.Add({K::Crab, 1, 3, 100, W - 100, 880, 1030, 1.0, 1.2, &kCoral, &kCoral});
    c.Add({K::Starfish, 1, 3, 100, W - 100, 900, 1020, 0.9, 1.1, &kCoral, &kCoral});
    c.Add({K::Rock, 1, 2, 60, W - 60, shore + 80, shore + 200, 0.9, 1.1, &kStone, &kGrassCap});
}

void ComposeCity(Composer& c, Mood mood, int layout) {
    Sky(c, mood, mood == Mood::Day, 2 + layout % 2, 1 + layout % 2);
    // Layouts 2 and 5 have fewer towers, may go without shops, and get more trees and benches.
    bool park = layout == 2 || layout == 5;
    // Towers come first because they need the most width. Their limit of 0.25 lets neighbours
    // overlap a little.
    c.Add({K::Tower, park ? 3 : 5, park ? 4 : 6, 60, W - 60, 706, 712, 1.0, 1.05, &kTowers, &kRoofs,
           1, true, 0.25});
    // Street things stand directly in front of the towers, so the default limit would turn most
    // places down. At 0.6 a prop may share up to 0.6 * 1.5 = 0.9 of its own area in total.
    c.Add({K::Shop, park ? 0 : 1, 2, 150, W - 150, 716, 720, 1.0, 1.0, &kBright, &kWalls, 1, true,
           0.6});
    c.Add({K::Tree, park ? 4 : 2, park ? 5 : 3, 80, W - 80, 770, 790, 0.8, 0.85, &kFoliage, &kBark,
           1, true, 0.6});
    c.Add({K::LampPost, 2, 3, 80, W - 80, 790, 810, 1.0, 1.05, &kDark, &kDark, 1, true, 0.6});
    c.Add({K::Bench, 1, park ? 3 : 2, 100, W - 100, 780, 800, 0.9, 1.0, &kWood, &kWood, 1, true,
           0.6});
    c.Add({K::Person, 2, 4, 80, W - 80, 780, 820, 1.0, 1.1, &kBright, &kDark, 1, true, 0.5});
    // Layouts 1 and 4 ask for exactly three cars, the others for one to three.
    c.Add({K::Car, layout % 3 == 1 ? 3 : 1, 3, 120, W - 120, 900, 1040, 1.0, 1.2, &kBright,
           &kBright});
    // The lower bound is the remainder itself: odd layouts ask for a bus, even ones may have none.
    c.Add({K::Bus, layout % 2, 1, 200, W - 200, 880, 920, 0.95, 1.0, &kBright, &kDark});
}

void ComposeHarbour(Composer& c, Mood mood, int layout) {
    Sky(c, mood, true, 2 + layout % 2, 2);
    // The y ranges below hang on this value from both sides: they run the right way only while it
    // lies between 600 and 950, since boats go from 560 to quay - 40 and people from quay + 70 to
    // 1020.
    double quay = HarbourQuay(layout);
    Side light = PartOf(layout % 2, 0.06, 0.3);
    c.Add({K::Lighthouse, 1, 1, light.x0, light.x1, 520, 560, 0.8, 0.9, &kBright, &kBright});
    // Small scales and a y above the boats' range make these a distant row on the far side.
    c.Add({K::House, 2, 3, 100, W - 100, 452, 458, 0.45, 0.5, &kWalls, &kRoofs, 1, true, 0.3});
    c.Add({K::Sailboat, 2, 4, 120, W - 120, 560, quay - 40, 0.6, 1.0, &kBright, &kWhiteish});
    c.Add({K::Buoy, 1, 2, 100, W - 100, 560, quay - 30, 0.7, 1.0, &kBright, &kBright});
    // The quay's things stand on its stones.
    c.Add({K::Barrel, 1, 3, 100, W - 100, quay + 50, 1000, 1.1, 1.3, &kWood, &kWood});
    c.Add({K::Crate, 1, 3, 100, W - 100, quay + 50, 1010, 1.0, 1.2, &kWood, &kWood});
    c.Add({K::Person, 1, 3, 100, W - 100, quay + 70, 1020, 1.1, 1.25, &kBright, &kDark});
    c.Add({K::Bench, 0, 1, 100, W - 100, quay + 70, quay + 90, 1.1, 1.1, &kWood, &kWood});
    c.Add({K::Crab, 0, 1, 100, W - 100, 960, 1040, 1.1, 1.2, &kCoral, &kCoral});
    c.Add({K::LampPost, 1, 2, 80, W - 80, quay + 30, quay + 50, 1.0, 1.0, &kDark, &kDark});
    c.Add({K::Chest, 0, 1, 100, W - 100, 960, 1030, 1.0, 1.1, &kWood, &kWood});
}

void ComposeForest(Composer& c, Mood mood, int layout) {
    Sky(c, mood, true, 2 + layout % 2, 1 + layout % 2);
    Side camp = PartOf(layout % 2, 0.1, 0.4);
    // Layouts 2 and 5 ask for fewer pines, which leaves more of the lake free.
    bool lake = layout == 2 || layout == 5;
    c.Add({K::Pine, lake ? 3 : 4, lake ? 4 : 6, 60, W - 60, 560, 640, 0.8, 1.0, &kPines, &kBark, 1,
           true, 0.3});
    c.Add({K::Tree, 2, 3, 60, W - 60, 600, 700, 0.9, 1.1, &kFoliage, &kBark, 1, true, 0.3});
    c.Add({K::Tent, layout == 4 ? 0 : 1, 1, camp.x0, camp.x1, 700, 760, 1.0, 1.1, &kBright,
           &kBright});
    c.Add({K::Bush, 2, 3, 60, W - 60, 700, 860, 0.9, 1.2, &kFoliage, &kBright});
    c.Add({K::Fox, 1, 2, 100, W - 100, 780, 920, 1.0, 1.2, &kFox, &kFox});
    // Uses the same part of the picture as the tent, so the person is found near the camp.
    c.Add({K::Person, 1, 1, camp.x0, camp.x1, 780, 900, 1.0, 1.15, &kBright, &kDark});
    c.Add({K::Rock, 1, 3, 60, W - 60, 800, 1000, 1.0, 1.3, &kStone, &kGrassCap});
    c.Add({K::Mushroom, 2, 4, 60, W - 60, 900, 1040, 1.2, 1.5, &kBright, &kBright});
    c.Add({K::Flower, 1, 4, 60, W - 60, 940, 1040, 1.3, 1.6, &kBright, &kBright});
}

// There is no sky here, so the mood is not used for placing; it is still stored in the scene by
// ComposeScene.
void ComposeReef(Composer& c, Mood, int layout) {
    Side wreck = PartOf(layout % 2, 0.1, 0.4);
    c.Add({K::Fish, 6, 9, 120, W - 120, 140, 780, 0.8, 1.2, &kBright, &kBright, 1, true, 0.1});
    c.Add({K::Jellyfish, 1, 2, 120, W - 120, 160, 500, 1.2, 1.4, &kCoral, &kCoral});
    c.Add({K::Turtle, 1, 1, 200, W - 200, 300, 600, 0.9, 1.1, &kFoliage, &kFoliage});
    c.Add({K::Coral, 2, 4, 80, W - 80, 880, 1020, 1.0, 1.3, &kCoral, &kCoral});
    c.Add({K::Seaweed, 2, 4, 60, W - 60, 880, 1040, 0.9, 1.2, &kFoliage, &kFoliage});
    c.Add({K::Starfish, 1, 2, 100, W - 100, 960, 1030, 0.8, 1.0, &kCoral, &kCoral});
    c.Add({K::Crab, 1, 2, 100, W - 100, 960, 1040, 1.0, 1.1, &kCoral, &kCoral});
    c.Add({K::Chest, 1, 1, wreck.x0, wreck.x1, 940, 1020, 1.0, 1.2, &kWood, &kWood});
    c.Add({K::Rock, 1, 2, 60, W - 60, 900, 1040, 1.1, 1.4, &kStone, &kGrassCap});
}

void ComposeSpace(Composer& c, Mood, int layout) {
    Side base = PartOf(layout % 2, 0.1, 0.45);
    // Stars and planets are on layer 0 and so sort behind the rocket and the other craft. Their
    // overlap of 0 keeps them clear of one another.
    c.Add({K::Star, 4, 6, 60, W - 60, 60, 700, 0.9, 1.2, &kSun, &kSun, 0, true, 0.0});
    c.Add({K::Planet, 1, layout >= 3 ? 2 : 3, 160, W - 160, 140, 600, 0.8, 1.1, &kBright, &kSand, 0,
           true, 0.0});
    c.Add({K::Rocket, 1, 1, base.x0, base.x1, 300, 560, 1.0, 1.2, &kWhiteish, &kBright});
    c.Add({K::Ufo, 1, 2, 160, W - 160, 200, 600, 0.9, 1.1, &kMetal, &kMetal});
    c.Add({K::Satellite, 1, 1, 200, W - 200, 200, 640, 0.9, 1.0, &kMetal, &kPanels});
    // Astronauts and rocks stand on the moon's ground.
    c.Add({K::Astronaut, 1, 2, 160, W - 160, 930, 1010, 1.0, 1.2, &kVisor, &kBright});
    c.Add({K::Rock, 2, 3, 60, W - 60, 960, 1040, 1.0, 1.3, &kStone, &kDustCap});
}

void ComposeWinter(Composer& c, Mood mood, int layout) {
    // The sun shows only by day here, not at sunset as in the meadow.
    Sky(c, mood, mood == Mood::Day, 2 + layout % 2, 1);
    const Palette* roofs = mood == Mood::Day      ? &kSnowRoof
                           : mood == Mood::Sunset ? &kSnowRoofSunset
                                                  : &kSnowRoofNight;
    Side village = PartOf(layout % 2, 0.05, 0.6);
    c.Add({K::House, 2, 4, village.x0, village.x1, 590, 640, 0.85, 1.0, &kWalls, roofs, 1, true,
           0.25});
    c.Add({K::Pine, 3, 5, 60, W - 60, 600, 720, 0.8, 1.1, &kPines, &kBark, 1, true, 0.3});
    // A second, nearer row of pines at 1.3 to 1.5 times size; the row above stands further back at
    // 0.8 to 1.1. Two rows leave the middle ground to people and snowmen.
    c.Add({K::Pine, 1, 3, 60, W - 60, 900, 1040, 1.3, 1.5, &kPines, &kBark, 1, true, 0.2});
    c.Add({K::Snowman, 1, 2, 120, W - 120, 760, 980, 1.0, 1.25, &kBright, &kBright, 1, true, 0.0});
    c.Add({K::LampPost, 1, 2, 80, W - 80, 700, 760, 1.0, 1.05, &kDark, &kDark});
    c.Add({K::Person, 2, 3, 100, W - 100, 780, 960, 1.0, 1.25, &kBright, &kDark});
    c.Add({K::Sled, 1, 2, 100, W - 100, 880, 1020, 1.0, 1.2, &kBright, &kBright});
    c.Add({K::Gift, 1, 2, 100, W - 100, 940, 1030, 1.0, 1.2, &kBright, &kBright});
    c.Add({K::Rock, 0, 1, 60, W - 60, 900, 1020, 1.0, 1.2, &kStone, &kSnowCap});
}

void ComposeKitchen(Composer& c, Mood, int layout) {
    const Palette jam{0xc0304a, 0xf28c28, 0x7b3aa0, 0xe8c03a};
    const Palette glass{0x3a8a52, 0x3a6ab0, 0x8a3a2a};
    const KitchenPlan plan = KitchenLayout(layout);
    c.Add({K::WallClock, 1, 1, plan.clockX0, plan.clockX1, 140, 170, 1.3, 1.4, &kBright, &kBright,
           0});
    for (const KitchenShelf& shelf : plan.shelves) {
        // A width of 0 marks a shelf this layout does not have.
        if (shelf.w <= 0) continue;
        // The inset of 30 at both ends keeps anchors off the edges of the board.
        double x0 = shelf.x + 30, x1 = shelf.x + shelf.w - 30, y = shelf.y;
        c.Add({K::Jar, 1, 2, x0, x1, y, y, 1.3, 1.3, &jam, &kBright, 1, true, 0.05});
        c.Add({K::Bottle, 0, 1, x0, x1, y, y, 1.2, 1.2, &glass, &kDark, 1, true, 0.05});
        c.Add({K::Cup, 0, 1, x0, x1, y, y, 1.3, 1.3, &kBright, &kBright, 1, true, 0.05});
        c.Add({K::PlantPot, 0, 1, x0, x1, y, y, 1.1, 1.1, &kCoral, &kBright, 1, true, 0.05});
    }
    // The counter.
    c.Add({K::Pot, 1, 1, 100, W - 100, 712, 724, 1.6, 1.7, &kBright, &kBright, 1, true, 0.05});
    c.Add({K::Kettle, 0, 1, 100, W - 100, 712, 724, 1.5, 1.6, &kBright, &kBright, 1, true, 0.05});
    c.Add({K::Bread, 0, 1, 100, W - 100, 712, 724, 1.5, 1.6, &kSand, &kSand, 1, true, 0.05});
    const Palette apples{0xe8322b, 0xc0304a, 0x8bd63a, 0xf6c52a};
    c.Add({K::Apple, 1, 3, 100, W - 100, 712, 724, 1.6, 1.7, &apples, &kFoliage, 1, true, 0.05});
    c.Add({K::Cup, 0, 2, 100, W - 100, 712, 724, 1.5, 1.6, &kBright, &kBright, 1, true, 0.05});
    c.Add({K::Bottle, 0, 1, 100, W - 100, 712, 724, 1.5, 1.5, &glass, &kDark, 1, true, 0.05});
    c.Add({K::PlantPot, 0, 1, 100, W - 100, 712, 724, 1.5, 1.6, &kCoral, &kBright, 1, true, 0.05});
    // The lower cupboards: each door is an object a difference may change.
    const Palette doors{plan.doorColour};
    // The door's colour and scale come from the plan, and Add leaves out the size jitter for
    // cupboards, so that doors match their openings.
    for (int i = 0; i < plan.doors; ++i) {
        // The middle of opening i: with doorX0 100 and doorStep 200, door 2 stands at 100 + 400 +
        // 100 = 600.
        double x = plan.doorX0 + i * plan.doorStep + plan.doorStep / 2;
        // Place and size are pinned, so further attempts cannot move a door out of the way.
        // Anything added earlier that reaches into an opening can cost the level that door.
        c.Add({K::Cupboard, 1, 1, x, x, plan.doorY, plan.doorY, plan.doorScale, plan.doorScale,
               &doors, &kSand, 1, true, 0.02});
    }
}

void ComposeDesert(Composer& c, Mood mood, int layout) {
    Sky(c, mood, true, 1 + layout % 2, 1 + layout % 2);
    Side oasis = PartOf(layout % 2, 0.1, 0.42);
    // Layouts 1 and 4 ask for two or three palms instead of one or two; they stand on the right in
    // layout 1 and on the left in layout 4.
    bool hasOasis = layout == 1 || layout == 4;
    c.Add({K::Pyramid, layout == 2 ? 0 : 1, 2, 240, W - 240, 600, 620, 0.7, 0.85, &kSand, &kSand, 1,
           true, 0.1});
    c.Add({K::Palm, hasOasis ? 2 : 1, hasOasis ? 3 : 2, oasis.x0, oasis.x1, 640, 700, 0.9, 1.0,
           &kFoliage, &kBark});
    c.Add({K::Tent, 1, 2, 120, W - 120, 680, 760, 0.95, 1.05, &kBright, &kBright});
    c.Add({K::Camel, 1, 3, 150, W - 150, 720, 900, 0.9, 1.1, &kBright, &kCamel});
    c.Add({K::Person, 1, 2, 100, W - 100, 760, 920, 1.0, 1.15, &kBright, &kWhiteish});
    c.Add({K::Cactus, 2, 4, 60, W - 60, 700, 1000, 0.8, 1.15, &kFoliage, &kFoliage});
    c.Add({K::Rock, 1, 2, 60, W - 60, 900, 1040, 1.0, 1.3, &kStone, &kSandCap});
}

void ComposePark(Composer& c, Mood mood, int layout) {
    Sky(c, mood, mood != Mood::Night, 1 + layout % 3, 2);
    // People range from h + 240 to 960, so the horizon must not exceed 720 or that range turns
    // round.
    const double h = ParkHorizon(layout);
    c.Add({K::Tree, 3, 5, 60, W - 60, h + 20, h + 160, 0.75, 1.0, &kFoliage, &kBark});
    c.Add({K::Bush, 2, 3, 60, W - 60, h + 60, h + 260, 0.8, 1.05, &kFoliage, &kBright});
    c.Add({K::LampPost, 1, 2, 80, W - 80, h + 120, h + 200, 0.95, 1.05, &kDark, &kDark});
    c.Add({K::Bench, 1, 2, 120, W - 120, h + 180, h + 300, 0.95, 1.1, &kWood, &kWood});
    c.Add({K::Person, 2, 3, 120, W - 120, h + 240, 960, 1.0, 1.2, &kBright, &kDark});
    c.Add({K::BeachBall, 0, 1, 120, W - 120, 880, 1000, 1.0, 1.15, &kBright, &kBright});
    // Flowers grow in the lawn; the promenade's are in the beds behind it.
    if (layout == 3)
        c.Add({K::Flower, 3, 5, 60, W - 60, h + 110, h + 220, 1.0, 1.2, &kBright, &kBright});
    else
        c.Add({K::Flower, 3, 5, 60, W - 60, 930, 1040, 1.3, 1.5, &kBright, &kBright});
    // On layer 1, unlike the birds in the sky, so this one sits on the grass and is sorted by y
    // among the things around it.
    c.Add({K::Bird, 0, 1, 120, W - 120, 900, 1000, 0.9, 1.0, &kBright, &kBright, 1});
    c.Add({K::Rock, 0, 1, 60, W - 60, 900, 1020, 1.0, 1.2, &kStone, &kGrassCap});
}

void ComposeMountains(Composer& c, Mood mood, int layout) {
    Sky(c, mood, true, 2 + layout % 2, 1 + layout % 2);
    // Ranges that start from this value end at fixed heights, such as m + 220 to 1000 for people,
    // so it has to stay at or below 780.
    const double m = MountainMeadow(layout);
    Side farm = PartOf(layout % 2, 0.06, 0.4);
    c.Add({K::Pine, 3, 5, 60, W - 60, m + 10, m + 120, 0.7, 0.95, &kPines, &kBark});
    c.Add({K::House, 1, 2, farm.x0, farm.x1, m + 40, m + 90, 0.7, 0.8, &kWalls, &kRoofs});
    c.Add({K::Tent, 0, 1, 120, W - 120, m + 120, m + 220, 0.85, 0.95, &kBright, &kBright});
    c.Add({K::Cow, 1, 2, 120, W - 160, m + 150, m + 320, 0.8, 1.0, &kDark, &kDark});
    c.Add({K::Sheep, 1, 2, 120, W - 120, m + 150, m + 340, 0.85, 1.05, &kWhiteish, &kDark});
    c.Add({K::Person, 1, 2, 120, W - 120, m + 220, 1000, 1.0, 1.15, &kBright, &kDark});
    c.Add({K::Rock, 1, 3, 60, W - 60, m + 200, 1030, 1.0, 1.3, &kStone, &kGrassCap});
    c.Add({K::Flower, 2, 4, 60, W - 60, 950, 1040, 1.3, 1.5, &kBright, &kBright});
    c.Add({K::Mushroom, 0, 1, 60, W - 60, 980, 1040, 1.2, 1.3, &kBright, &kBright});
}

void ComposeIsland(Composer& c, Mood mood, int layout) {
    Sky(c, mood, true, 2 + layout % 2, 2);
    const IslandPlan plan = IslandLayout(layout);
    // Things on land keep 320 inside the island's ends and at least 100 inside the picture. An
    // island from x -300 gives max(100, 20) = 100, one from x 200 gives 520. It must be wide
    // enough for x0 to stay below x1.
    const double x0 = std::max(100.0, plan.x0 + 320), x1 = std::min(W - 100, plan.x1 - 320);
    // Boats out on the sea, behind the island.
    c.Add({K::Sailboat, 1, 2, 120, W - 120, plan.horizon + 40, plan.shore - 30, 0.5, 0.75, &kBright,
           &kWhiteish});
    c.Add({K::Buoy, 0, 1, 120, W - 120, plan.horizon + 60, plan.shore - 20, 0.7, 0.85, &kBright,
           &kBright});
    c.Add({K::Palm, 2, 3, x0, x1, plan.shore + 40, plan.shore + 140, 0.9, 1.1, &kFoliage, &kBark});
    c.Add({K::Chest, 1, 1, x0, x1, 900, 1010, 1.0, 1.15, &kWood, &kWood});
    c.Add({K::Barrel, 1, 2, x0, x1, plan.shore + 120, 1000, 1.0, 1.2, &kWood, &kWood});
    c.Add({K::Person, 1, 1, x0, x1, plan.shore + 160, 1010, 1.0, 1.15, &kBright, &kBright});
    c.Add({K::Turtle, 0, 1, x0, x1, 960, 1030, 0.8, 0.9, &kFoliage, &kFoliage});
    c.Add({K::Crab, 1, 2, x0, x1, 940, 1040, 1.0, 1.15, &kCoral, &kCoral});
    c.Add({K::Starfish, 1, 2, x0, x1, 960, 1030, 0.9, 1.0, &kCoral, &kCoral});
    c.Add({K::Rock, 1, 2, x0, x1, plan.shore + 80, 1030, 0.9, 1.2, &kStone, &kSandCap});
}

// Where on the wall a clock may hang: the widest stretch the window leaves, below the ceiling.
Side ClockWall(const RoomPlan& plan) {
    if (plan.windowW <= 0) return {300, W - 300};
    // The free width on each side, less a gap of 140 to the window. For a window at x 700, 400
    // wide, in a picture 1600 wide, left is 560 and right is 360, so the clock hangs between x 120
    // and 560.
    const double left = plan.windowX - 140, right = W - (plan.windowX + plan.windowW) - 140;
    // The limits of 121 and W - 121 keep the range at least 1 wide when the window leaves hardly
    // any wall.
    return left > right ? Side{120, std::max(121.0, left)}
                        : Side{std::min(W - 121, plan.windowX + plan.windowW + 140), W - 120};
}

// The things of a room stand on its boards and its table; `onBoards` and `onTable` name them.
void FurnishRoom(Composer& c, const RoomPlan& plan, const std::vector<PropKind>& onBoards,
                 const std::vector<PropKind>& onTable, double scale) {
    const Palette jam{0xc0304a, 0xf28c28, 0x7b3aa0, 0xe8c03a};
    const Palette glass{0x3a8a52, 0x3a6ab0, 0x8a3a2a};
    // Returns pointers to the palettes above or to file-wide ones. They stay valid because Add
    // finishes with them before this function returns.
    auto mainsOf = [&](PropKind k) -> const Palette* {
        switch (k) {
            case K::Jar:
                return &jam;
            case K::Bottle:
                return &glass;
            case K::Bread:
                return &kSand;
            case K::PlantPot:
                return &kCoral;
            case K::Crate:
            case K::Barrel:
                return &kWood;
            default:
                return &kBright;
        }
    };
    // Kinds are tried in list order and each may ask for none, so on a crowded board the kinds
    // named first are the likelier to appear.
    for (const Board& b : plan.shelves) {
        if (b.w <= 0) continue;
        for (PropKind k : onBoards) {
            c.Add({k, 0, 2, b.x + 30, b.x + b.w - 30, b.y, b.y, scale, scale, mainsOf(k), &kBright,
                   1, true, 0.05});
        }
    }
    if (plan.table.w > 0) {
        for (PropKind k : onTable) {
            // Things on the table are 15 percent larger than on the shelves, being nearer: a scale
            // of 1.2 becomes 1.38.
            c.Add({k, 0, 2, plan.table.x + 40, plan.table.x + plan.table.w - 40, plan.table.y,
                   plan.table.y, scale * 1.15, scale * 1.15, mainsOf(k), &kBright, 1, true, 0.05});
        }
    }
}

void ComposeLivingRoom(Composer& c, Mood, int layout) {
    const RoomPlan plan = RoomLayout(Theme::LivingRoom, layout);
    const Side clock = ClockWall(plan);
    // On layer 0, so the clock sorts behind the room's other things while its box still keeps them
    // from covering it too far.
    c.Add({K::WallClock, 1, 1, clock.x0, clock.x1, 130, 150, 1.2, 1.3, &kBright, &kBright, 0});
    FurnishRoom(c, plan, {K::PlantPot, K::Jar, K::Cup, K::Bottle, K::Gift},
                {K::Cup, K::Apple, K::Kettle, K::Gift}, 1.2);
    // Toys and a big plant on the floor.
    c.Add({K::PlantPot, 1, 1, 80, W - 80, plan.floorY + 100, plan.floorY + 160, 2.2, 2.4, &kCoral,
           &kBright});
    c.Add(
        {K::BeachBall, 0, 1, 120, W - 120, plan.floorY + 180, 1040, 1.0, 1.1, &kBright, &kBright});
    c.Add({K::Gift, 0, 2, 120, W - 120, plan.floorY + 200, 1040, 1.3, 1.5, &kBright, &kBright});
}

void ComposeBakery(Composer& c, Mood, int layout) {
    const RoomPlan plan = RoomLayout(Theme::Bakery, layout);
    FurnishRoom(c, plan, {K::Bread, K::Jar, K::Bottle, K::Cup},
                {K::Bread, K::Apple, K::Cup, K::Kettle, K::Jar}, 1.25);
    // Only layout 3 gets things on the floor; in the others the goods stay on shelves and table.
    if (layout == 3) {
        c.Add({K::Crate, 1, 2, 120, W - 120, 1000, 1040, 1.0, 1.1, &kWood, &kWood});
        c.Add({K::Barrel, 0, 1, 120, W - 120, 1000, 1040, 1.0, 1.1, &kWood, &kWood});
    }
}

void ComposeGarage(Composer& c, Mood, int layout) {
    const RoomPlan plan = RoomLayout(Theme::Garage, layout);
    const Side clock = ClockWall(plan);
    c.Add({K::WallClock, 0, 1, clock.x0, clock.x1, 120, 140, 1.1, 1.2, &kBright, &kBright, 0});
    FurnishRoom(c, plan, {K::Bottle, K::Jar, K::Crate, K::Cup},
                {K::Bottle, K::Kettle, K::Cup, K::Jar, K::Pot}, 1.1);
    // The family car, parked: the largest thing in the room, never a difference.
    c.Add({K::Car, 1, 1, 520, W - 520, 1020, 1040, 2.6, 2.7, &kBright, &kBright, 1, false});
    c.Add({K::Barrel, 1, 2, 80, W - 80, plan.floorY + 120, 1040, 1.0, 1.2, &kBright, &kWood});
    c.Add({K::Crate, 1, 2, 80, W - 80, plan.floorY + 140, 1040, 1.0, 1.2, &kWood, &kWood});
    c.Add({K::Sled, 0, 1, 80, W - 80, plan.floorY + 140, 1040, 1.0, 1.1, &kBright, &kBright});
}

}  // namespace

// The names are string literals, so the pointer stays valid and needs no freeing. Count or a value
// outside the list gives "?".
const char* ThemeName(Theme theme) {
    switch (theme) {
        case Theme::Meadow:
            return "farm meadow";
        case Theme::Beach:
            return "beach";
        case Theme::City:
            return "city street";
        case Theme::Harbour:
            return "harbour";
        case Theme::Forest:
            return "forest";
        case Theme::Reef:
            return "coral reef";
        case Theme::Space:
            return "outer space";
        case Theme::Winter:
            return "winter village";
        case Theme::Kitchen:
            return "kitchen";
        case Theme::Desert:
            return "desert caravan";
        case Theme::Park:
            return "town park";
        case Theme::Mountains:
            return "mountain valley";
        case Theme::Island:
            return "treasure island";
        case Theme::LivingRoom:
            return "living room";
        case Theme::Bakery:
            return "bakery";
        case Theme::Garage:
            return "garage";
        case Theme::Count:
            break;
    }
    return "?";
}

// Flips the scene left to right by reflecting the anchors about the middle: x 100 becomes W - 100.
// The order of the props depends on layer and y alone, so it stays right. Calling it twice brings
// the scene back, and the scene's own flag records the current state.
void Mirror(Scene& scene) {
    scene.mirrored = !scene.mirrored;
    for (Prop& p : scene.props) {
        p.x = W - p.x;
        p.mirrored = !p.mirrored;
    }
}

// The same four arguments give the same scene, because the generator is made here from the seed
// and nothing else feeds it.
Scene ComposeScene(Theme theme, Mood mood, int layout, std::uint64_t seed) {
    Scene scene;
    scene.theme = theme;
    scene.mood = mood;
    scene.layout = layout;
    Rng rng(seed);
    // Drawn first, so the backdrop's seed depends on the seed alone and is not disturbed by
    // changes to the rows of a theme.
    scene.backdropSeed = rng.Next();
    Composer c(scene, rng);
    switch (theme) {
        case Theme::Meadow:
            ComposeMeadow(c, mood, layout);
            break;
        case Theme::Beach:
            ComposeBeach(c, mood, layout);
            break;
        case Theme::City:
            ComposeCity(c, mood, layout);
            break;
        case Theme::Harbour:
            ComposeHarbour(c, mood, layout);
            break;
        case Theme::Forest:
            ComposeForest(c, mood, layout);
            break;
        case Theme::Reef:
            ComposeReef(c, mood, layout);
            break;
        case Theme::Space:
            ComposeSpace(c, mood, layout);
            break;
        case Theme::Winter:
            ComposeWinter(c, mood, layout);
            break;
        case Theme::Kitchen:
            ComposeKitchen(c, mood, layout);
            break;
        case Theme::Desert:
            ComposeDesert(c, mood, layout);
            break;
        case Theme::Park:
            ComposePark(c, mood, layout);
            break;
        case Theme::Mountains:
            ComposeMountains(c, mood, layout);
            break;
        case Theme::Island:
            ComposeIsland(c, mood, layout);
            break;
        case Theme::LivingRoom:
            ComposeLivingRoom(c, mood, layout);
            break;
        case Theme::Bakery:
            ComposeBakery(c, mood, layout);
            break;
        case Theme::Garage:
            ComposeGarage(c, mood, layout);
            break;
        // Count is not a theme; it leaves the scene without props.
        case Theme::Count:
            break;
    }
    // Has to come after the theme's rows and before the return, as the props are still in order of
    // placing.
    c.Finish();
    return scene;
}

}  // namespace Tools::Levelgen
