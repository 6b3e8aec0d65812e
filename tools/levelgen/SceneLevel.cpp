#include "tools/levelgen/SceneLevel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "tools/common/LevelJudge.h"
#include "tools/common/Rng.h"
#include "tools/levelgen/Layouts.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Placement.h"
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
            // Any of eight directions; things on the ground move less up and down, where a
            // step is a step in depth.
            Rect ink = InkBounds(prop);
            double angle = rng.Int(0, 7) * 0.785398163397448 + rng.Uniform(-0.2, 0.2);
            double reach = std::clamp(std::max(ink.w, ink.h) * rng.Uniform(0.45, 0.7), 50.0, 130.0);
            double vertical = prop.layer != 1 || Floats(prop.kind) ? 1.0
                              : IsOutdoors(theme)                  ? 0.4
                                                                   : 0.0;
            p.x += reach * std::cos(angle);
            p.y += reach * std::sin(angle) * vertical;
            return p;
        }
        case Change::Resized: {
            // People and animals come in one size for where they stand.
            if (IsCreature(prop.kind)) return std::nullopt;
            Rect ink = InkBounds(prop);
            p.scale *= std::max(ink.w, ink.h) < 200 ? 1.4 : 0.68;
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

// Measured on the finished pictures a level comes out about 4 % easier than its differences
// measured one by one on their own regions.
constexpr double kRegionBias = 1.04;

class Planner {
public:
    // `choices`: how many fair changes of each kind are weighed before one is made.
    Planner(const Scene& scene, Rng& rng, const LevelPlan& plan, int choices)
        : _top(scene),
          _bottom(scene),
          _rng(rng),
          _plan(plan),
          _choices(choices),
          _target(plan.target / 100.0),
          // A cloud or a hat now and then, never as the rule.
          _cloudsAllowed(rng.Chance(0.25)),
          _hatsAllowed(rng.Chance(0.3)) {}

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
    // The level's score from the differences made, measured one by one.
    double Predicted() const { return ScoreOf(_chosen); }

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
        if (prop.kind == PropKind::Cloud && !_cloudsAllowed) return false;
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

    // The level's score if this option were made and the differences still to come met the
    // plan exactly: later choices make up for earlier ones.
    double Predicted(double difficulty) const {
        std::vector<double> scores = _chosen;
        scores.push_back(difficulty);
        while (scores.size() < static_cast<std::size_t>(FrameRules::kCount))
            scores.push_back(_target);
        return ScoreOf(scores);
    }

    static double ScoreOf(const std::vector<double>& difficulties) {
        std::vector<DifferenceMeasure> measures;
        for (double d : difficulties) {
            DifferenceMeasure m;
            m.difficulty = d;
            measures.push_back(m);
        }
        return LevelDifficulty(measures);
    }

    // Weighs a few fair changes of this kind and makes the one that brings the level nearest
    // its target.
    bool TryKind(Change change, std::vector<std::size_t>& candidates) {
        std::optional<Option> best;
        std::size_t bestAt = 0;
        int found = 0;
        for (std::size_t k = 0; k < candidates.size() && found < _choices; ++k) {
            std::size_t index = candidates[k];
            if (!Allowed(_top.props[index])) continue;
            // A move or a mirror image: the mirror where it shows, the move otherwise.
            std::optional<Option> option;
            if (change == Change::Moved && _rng.Chance(0.5))
                option = Evaluate(index, Change::Mirrored);
            if (!option) option = Evaluate(index, change);
            if (!option) continue;
            ++found;
            const double goal = _plan.target * kRegionBias;
            if (!best || std::abs(Predicted(option->difficulty) - goal) <
                             std::abs(Predicted(best->difficulty) - goal)) {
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
        if (change == Change::Detail && before.kind == PropKind::Person && !_hatsAllowed)
            return std::nullopt;
        std::optional<Prop> after = Edited(before, change, _top.theme, _rng);
        if (!after) return std::nullopt;
        // A moved thing lands on dry ground, as it was composed, and a moved, grown or added
        // thing stands clear of the others.
        if (change == Change::Moved && after->layer == 1 &&
            InWater(_top.theme, _top.layout, _top.mirrored ? kPictureWidth - after->x : after->x,
                    after->y))
            return std::nullopt;
        if (change == Change::Moved || change == Change::Resized) {
            Scene placed = _bottom;
            placed.props[index] = *after;
            if (PlacementFaultOf(placed, index)) return std::nullopt;
        }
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
        if (!judgement.Clean()) return std::nullopt;
        const DifferenceMeasure& m = judgement.differences[0];
        if (m.changed < FrameRules::kMinChanged || m.glance < _plan.minGlance) return std::nullopt;
        if (m.bounds.w < _plan.minExtent || m.bounds.h < _plan.minExtent) return std::nullopt;
        return Option{index, change, *after, frame, m.difficulty};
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
        _chosen.push_back(option.difficulty);
    }

    Scene _top;
    Scene _bottom;
    Rng& _rng;
    LevelPlan _plan;
    int _choices;
    double _target;
    bool _cloudsAllowed;
    bool _hatsAllowed;
    std::vector<Difference> _differences;
    std::vector<std::size_t> _changed;
    std::vector<double> _chosen;  // the difficulties of the differences made so far
};

}  // namespace

Judgement JudgeDifferences(const Canvas& top, const Canvas& bottom,
                           const std::vector<Difference>& differences) {
    // The pack checker's own judgement, so a level that passes here passes there.
    std::vector<Rect> frames;
    for (const Difference& d : differences) frames.push_back(d.frame);
    return JudgeLevel(top, bottom, frames, JudgeRules{});
}

Engine::Result<LevelPictures> MakeSceneLevel(int number, std::uint64_t seed) {
    const LevelPlan plan = PlanOfLevel(number);
    Rng rng(seed ^ (static_cast<std::uint64_t>(number) * 0x9e3779b97f4a7c15ull));
    // Scenes are drawn until one comes near the level's target; the nearest is kept. A scene
    // occasionally offers too few fair differences; then another one is composed.
    constexpr int kAttempts = 8;
    std::optional<LevelPictures> best;
    int tries = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ++tries;
        Scene scene = ComposeScene(plan.theme, plan.mood, plan.layout, rng.Next());
        if (plan.mirrored) Mirror(scene);
        // A scene that missed is followed by ones weighed more widely.
        Planner planner(scene, rng, plan, 4 + 2 * attempt);
        if (!planner.Plan()) continue;
        // A scene whose differences, measured one by one, already miss the target by far is
        // not worth drawing whole while other scenes may still be tried.
        const double predicted = planner.Predicted() / kRegionBias;
        if (attempt + 1 < kAttempts &&
            std::abs(predicted - plan.target) > 2 * kTargetTolerance * plan.target)
            continue;
        Canvas top = RenderAll(planner.Top());
        Canvas bottom = RenderAll(planner.Bottom());
        std::vector<Difference> differences = planner.Differences();
        std::sort(differences.begin(), differences.end(),
                  [](const Difference& a, const Difference& b) {
                      return a.frame.y != b.frame.y ? a.frame.y < b.frame.y : a.frame.x < b.frame.x;
                  });
        Judgement judgement = JudgeDifferences(top, bottom, differences);
        if (!judgement.Clean()) continue;
        double miss = std::abs(judgement.difficulty - plan.target);
        if (!best || miss < std::abs(best->difficulty - plan.target)) {
            best = LevelPictures{std::move(top), std::move(bottom), std::move(differences),
                                 ThemeName(plan.theme), judgement.difficulty};
        }
        if (miss <= kTargetTolerance * plan.target) break;
    }
    if (best) {
        best->title += " (" + std::to_string(tries) + (tries == 1 ? " scene)" : " scenes)");
        return std::move(*best);
    }
    return Engine::Result<LevelPictures>::Failure("level " + std::to_string(number) +
                                                  ": no scene with five fair differences");
}

}  // namespace Tools::Levelgen
