#include "tools/levelgen/SceneLevel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "tools/common/LevelJudge.h"
#include "tools/common/PixelDiff.h"
#include "tools/common/Rng.h"
#include "tools/levelgen/Layouts.h"
#include "tools/levelgen/PropPainter.h"

namespace Tools::Levelgen {
namespace {

Canvas RenderRegion(const Scene& scene, const Rect& region) {
    Canvas canvas(region.w, region.h);
    cairo_translate(canvas.Cr(), -region.x, -region.y);
    RenderScene(canvas.Cr(), scene);
    return canvas;
}

Canvas RenderAll(const Scene& scene) {
    Canvas canvas(kPictureWidth, kPictureHeight);
    RenderScene(canvas.Cr(), scene);
    return canvas;
}

// Makes the prop look different in the way the change asks; nothing when it cannot.
std::optional<Prop> Edited(const Prop& prop, Change change, Theme theme, Rng& rng) {
    Prop p = prop;
    switch (change) {
        case Change::Removed:
        case Change::Added:
            p.visible = false;
            return p;
        case Change::Recoloured: {
            // Clouds take the sky's light; recolouring one would look like a fault.
            if (prop.kind == PropKind::Cloud) return std::nullopt;
            std::vector<Rgb> far;
            for (unsigned c : PlausibleColours(prop.kind)) {
                if (Rgb::Hex(c).Distance(prop.main) > 0.55) far.push_back(Rgb::Hex(c));
            }
            if (far.empty()) return std::nullopt;
            p.main = rng.Pick(far);
            return p;
        }
        case Change::Mirrored:
            // Offered for every shape: whether the mirror image differs visibly is measured.
            p.mirrored = !p.mirrored;
            return p;
        case Change::Moved: {
            Rect ink = InkBounds(prop);
            double dx = std::clamp(ink.w * rng.Uniform(0.45, 0.7), 50.0, 130.0);
            p.x += rng.Chance(0.5) ? dx : -dx;
            return p;
        }
        case Change::Resized: {
            Rect ink = InkBounds(prop);
            p.scale *= std::max(ink.w, ink.h) < 200 ? 1.45 : 0.66;
            return p;
        }
        case Change::Detail:
            if (!HasDetailIn(prop.kind, theme)) return std::nullopt;
            p.detail = !p.detail;
            return p;
        case Change::Cloned:
        case Change::Erased:
            return std::nullopt;
    }
    return std::nullopt;
}

class Planner {
public:
    // `target` is the difficulty (0..1) each difference should come near.
    Planner(const Scene& scene, Rng& rng, double target)
        : _top(scene), _bottom(scene), _rng(rng), _target(target) {}

    // Chooses five differences of varied kinds; false when the scene has too few fair ones.
    bool Plan() {
        std::vector<Change> kinds{Change::Removed, Change::Added,   Change::Recoloured,
                                  Change::Moved,   Change::Resized, Change::Detail};
        _rng.Shuffle(kinds);
        // Five of the six, then fall back on any kind when a scene cannot offer one.
        std::vector<Change> wanted(kinds.begin(), kinds.begin() + FrameRules::kCount);
        std::vector<Change> fallback{kinds.back(), Change::Recoloured, Change::Detail,
                                     Change::Removed, Change::Resized};

        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < _top.props.size(); ++i) {
            if (_top.props[i].editable) candidates.push_back(i);
        }
        _rng.Shuffle(candidates);

        for (Change change : wanted) {
            if (TryKind(change, candidates)) continue;
            bool placed = false;
            for (Change other : fallback) {
                if ((placed = TryKind(other, candidates))) break;
            }
            if (!placed) return false;
        }
        return true;
    }

    const Scene& Top() const { return _top; }
    const Scene& Bottom() const { return _bottom; }
    const std::vector<Difference>& Differences() const { return _differences; }

private:
    static constexpr int kMaxSky = 1;       // differences among the sky's objects
    static constexpr int kMaxSameKind = 2;  // differences made to objects of one kind

    bool Allowed(const Prop& prop) const {
        int sky = 0, same = 0;
        for (std::size_t index : _changed) {
            const Prop& other = _top.props[index];
            sky += other.layer == 0 ? 1 : 0;
            same += other.kind == prop.kind ? 1 : 0;
        }
        return (prop.layer != 0 || sky < kMaxSky) && same < kMaxSameKind;
    }

    // A fair change of one object, measured, not yet made.
    struct Option {
        std::size_t index = 0;
        Change change = Change::Removed;
        Prop after;
        Rect frame;
        double difficulty = 0;
    };

    // Weighs a few fair changes of this kind and makes the one whose difficulty is nearest the
    // level's target.
    bool TryKind(Change change, std::vector<std::size_t>& candidates) {
        constexpr int kChoices = 3;
        std::optional<Option> best;
        std::size_t bestAt = 0;
        int found = 0;
        for (std::size_t k = 0; k < candidates.size() && found < kChoices; ++k) {
            std::size_t index = candidates[k];
            if (!Allowed(_top.props[index])) continue;
            // A move or a mirror image: the mirror where it shows, the move otherwise.
            std::optional<Option> option;
            if (change == Change::Moved && _rng.Chance(0.5)) option = Evaluate(index, Change::Mirrored);
            if (!option) option = Evaluate(index, change);
            if (!option) continue;
            ++found;
            if (!best || std::abs(option->difficulty - _target) < std::abs(best->difficulty - _target)) {
                best = option;
                bestAt = k;
            }
        }
        if (!best) return false;
        Apply(*best);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(bestAt));
        return true;
    }

    std::optional<Option> Evaluate(std::size_t index, Change change) {
        const Prop& before = _bottom.props[index];
        std::optional<Prop> after = Edited(before, change, _top.theme, _rng);
        if (!after) return std::nullopt;
        // A moved thing lands on dry ground, as it was composed.
        if (change == Change::Moved && after->layer == 1 &&
            InWater(_top.theme, _top.layout, after->x, after->y))
            return std::nullopt;
        // The frame holds the whole object as it is drawn in either picture, so a tap anywhere
        // on it finds the difference.
        Rect object = InkBounds(before).United(InkBounds(*after));
        Rect frame = FrameAround(object, kPictureWidth, kPictureHeight);
        if (frame.Empty() || !KeepsApart(frame, _differences)) return std::nullopt;

        // Judge the change the way the checker judges the finished level, on the frame and a
        // border around it: visible, with a solid core, and nothing changed outside the frame.
        Rect region = frame.Inflated(24).Intersected({0, 0, kPictureWidth, kPictureHeight});
        Scene edited = _bottom;
        edited.props[index] = *after;
        Rect local{frame.x - region.x, frame.y - region.y, frame.w, frame.h};
        Canvas a = RenderRegion(_bottom, region);
        Canvas b = RenderRegion(edited, region);
        Judgement judgement = JudgeLevel(a, b, {local}, JudgeRules{});
        if (!judgement.Clean() || judgement.differences[0].changed < FrameRules::kMinChanged)
            return std::nullopt;
        Rect changed = PixelDiff::Compare(a, b, JudgeRules{}.threshold).BoundsIn(local);
        if (changed.w < FrameRules::kMinExtent || changed.h < FrameRules::kMinExtent)
            return std::nullopt;
        return Option{index, change, *after, frame, judgement.differences[0].difficulty};
    }

    void Apply(const Option& option) {
        const Prop& before = _bottom.props[option.index];
        _differences.push_back({option.change, TraitsOf(before.kind).name, option.frame});
        if (option.change == Change::Added) {
            // Present only in the bottom picture: hide it in the top one instead.
            _top.props[option.index].visible = false;
        } else {
            _bottom.props[option.index] = option.after;
        }
        _changed.push_back(option.index);
    }

    Scene _top;
    Scene _bottom;
    Rng& _rng;
    double _target;
    std::vector<Difference> _differences;
    std::vector<std::size_t> _changed;
};

}  // namespace

Judgement JudgeDifferences(const Canvas& top, const Canvas& bottom,
                           const std::vector<Difference>& differences) {
    // The pack checker's own judgement, so a level that passes here passes there.
    std::vector<Rect> frames;
    for (const Difference& d : differences) frames.push_back(d.frame);
    return JudgeLevel(top, bottom, frames, JudgeRules{});
}

Theme ThemeOfLevel(int number) {
    return static_cast<Theme>((number - 1) % static_cast<int>(Theme::Count));
}

double TargetDifficulty(int number) {
    // Each round through the themes aims its differences a little harder.
    int round = (number - 1) / static_cast<int>(Theme::Count);
    return std::min(0.2 + 0.07 * round, 0.7);
}

int LayoutOfLevel(int number) {
    return ((number - 1) / static_cast<int>(Theme::Count)) % kLayouts;
}

Mood MoodOfLevel(int number) {
    int round = (number - 1) / static_cast<int>(Theme::Count);
    Theme theme = ThemeOfLevel(number);
    bool hasSky = theme != Theme::Reef && theme != Theme::Space;
    if (round % 3 == 1 && hasSky) return Mood::Sunset;
    // The town scenes come back at night in the third round, the open country in the sixth.
    bool nightTown = theme == Theme::City || theme == Theme::Winter || theme == Theme::Harbour;
    bool nightCountry = theme == Theme::Meadow || theme == Theme::Desert || theme == Theme::City;
    if (round % 6 == 2 && nightTown) return Mood::Night;
    if (round % 6 == 5 && nightCountry) return Mood::Night;
    return Mood::Day;
}

Engine::Result<LevelPictures> MakeSceneLevel(int number, std::uint64_t seed) {
    Theme theme = ThemeOfLevel(number);
    Mood mood = MoodOfLevel(number);
    Rng rng(seed ^ (static_cast<std::uint64_t>(number) * 0x9e3779b97f4a7c15ull));
    // A scene occasionally offers too few fair differences; compose another one.
    for (int attempt = 0; attempt < 12; ++attempt) {
        Scene scene = ComposeScene(theme, mood, LayoutOfLevel(number), rng.Next());
        Planner planner(scene, rng, TargetDifficulty(number));
        if (!planner.Plan()) continue;
        Canvas top = RenderAll(planner.Top());
        Canvas bottom = RenderAll(planner.Bottom());
        std::vector<Difference> differences = planner.Differences();
        std::sort(differences.begin(), differences.end(),
                  [](const Difference& a, const Difference& b) {
                      return a.frame.y != b.frame.y ? a.frame.y < b.frame.y : a.frame.x < b.frame.x;
                  });
        Judgement judgement = JudgeDifferences(top, bottom, differences);
        if (!judgement.Clean()) continue;
        return LevelPictures{std::move(top), std::move(bottom), std::move(differences),
                             ThemeName(theme), judgement.difficulty};
    }
    return Engine::Result<LevelPictures>::Failure("level " + std::to_string(number) +
                                                  ": no scene with five fair differences");
}

}  // namespace Tools::Levelgen
