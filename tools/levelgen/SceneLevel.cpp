#include "tools/levelgen/SceneLevel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tools/common/PixelDiff.h"
#include "tools/common/Rng.h"
#include "tools/levelgen/PropPainter.h"

namespace Tools::Levelgen {
namespace {

const unsigned kRecolours[] = {0xe8322b, 0xf28c28, 0xf6c52a, 0x4aa3df, 0x7b5ec4, 0xe85a9a,
                               0x2fb59a, 0x3f6fd8, 0x8bd63a, 0x2a2a34, 0xfbfaf5, 0x9a4a2a};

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
std::optional<Prop> Edited(const Prop& prop, Change change, Rng& rng) {
    const PropTraits& traits = TraitsOf(prop.kind);
    Prop p = prop;
    switch (change) {
        case Change::Removed:
        case Change::Added:
            p.visible = false;
            return p;
        case Change::Recoloured: {
            std::vector<Rgb> far;
            for (unsigned c : kRecolours) {
                if (Rgb::Hex(c).Distance(prop.main) > 0.55) far.push_back(Rgb::Hex(c));
            }
            if (far.empty()) return std::nullopt;
            p.main = rng.Pick(far);
            return p;
        }
        case Change::Mirrored:
            if (!traits.asymmetric) return std::nullopt;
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
            if (!traits.hasDetail) return std::nullopt;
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
    Planner(const Scene& scene, Rng& rng) : _top(scene), _bottom(scene), _rng(rng) {}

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
    bool TryKind(Change change, std::vector<std::size_t>& candidates) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            std::size_t index = candidates[k];
            Change actual = change;
            // Mirror what looks different mirrored; move the rest.
            if (change == Change::Moved && TraitsOf(_bottom.props[index].kind).asymmetric &&
                _rng.Chance(0.6))
                actual = Change::Mirrored;
            if (TryProp(index, actual)) {
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
                return true;
            }
        }
        return false;
    }

    bool TryProp(std::size_t index, Change change) {
        const Prop& before = _bottom.props[index];
        std::optional<Prop> after = Edited(before, change, _rng);
        if (!after) return false;
        Rect region = InkBounds(before)
                          .United(InkBounds(*after))
                          .Inflated(3)
                          .Intersected({0, 0, kPictureWidth, kPictureHeight});
        if (region.Empty() || region.w > 900 || region.h > 900) return false;

        Scene edited = _bottom;
        edited.props[index] = *after;
        PixelDiff diff = PixelDiff::Compare(RenderRegion(_bottom, region),
                                            RenderRegion(edited, region), FrameRules::kThreshold);
        Rect local{0, 0, region.w, region.h};
        if (diff.CountIn(local) < FrameRules::kMinChanged) return false;
        Rect changed = diff.BoundsIn(local);
        if (changed.w < FrameRules::kMinExtent || changed.h < FrameRules::kMinExtent) return false;
        changed.x += region.x;
        changed.y += region.y;
        Rect frame = FrameAround(changed, kPictureWidth, kPictureHeight);
        if (frame.Empty() || !KeepsApart(frame, _differences)) return false;

        if (change == Change::Added) {
            // Present only in the bottom picture: hide it in the top one instead.
            _top.props[index].visible = false;
        } else {
            _bottom.props[index] = *after;
        }
        _differences.push_back({change, TraitsOf(before.kind).name, frame});
        return true;
    }

    Scene _top;
    Scene _bottom;
    Rng& _rng;
    std::vector<Difference> _differences;
};

}  // namespace

bool DifferencesAreClean(const Canvas& top, const Canvas& bottom,
                         const std::vector<Difference>& differences) {
    // The same tolerances as the pack checker, so a level that passes here passes there.
    PixelDiff diff = PixelDiff::Compare(top, bottom, 40);
    std::vector<Rect> frames;
    for (const Difference& d : differences) {
        if (diff.CountIn(d.frame) < FrameRules::kMinChanged / 2) return false;
        frames.push_back(d.frame);
    }
    return diff.ChangesOutside(frames, 8, 12).empty();
}

Theme ThemeOfLevel(int number) {
    return static_cast<Theme>((number - 1) % static_cast<int>(Theme::Count));
}

Mood MoodOfLevel(int number) {
    int round = (number - 1) / static_cast<int>(Theme::Count);
    Theme theme = ThemeOfLevel(number);
    bool hasSky = theme != Theme::Reef && theme != Theme::Space;
    if (round % 3 == 1 && hasSky) return Mood::Sunset;
    if (round % 3 == 2 && (theme == Theme::City || theme == Theme::Winter)) return Mood::Night;
    return Mood::Day;
}

Engine::Result<LevelPictures> MakeSceneLevel(int number, std::uint64_t seed) {
    Theme theme = ThemeOfLevel(number);
    Mood mood = MoodOfLevel(number);
    Rng rng(seed ^ (static_cast<std::uint64_t>(number) * 0x9e3779b97f4a7c15ull));
    // A scene occasionally offers too few fair differences; compose another one.
    for (int attempt = 0; attempt < 12; ++attempt) {
        Scene scene = ComposeScene(theme, mood, rng.Next());
        Planner planner(scene, rng);
        if (!planner.Plan()) continue;
        Canvas top = RenderAll(planner.Top());
        Canvas bottom = RenderAll(planner.Bottom());
        if (!DifferencesAreClean(top, bottom, planner.Differences())) continue;
        std::vector<Difference> differences = planner.Differences();
        std::sort(differences.begin(), differences.end(),
                  [](const Difference& a, const Difference& b) {
                      return a.frame.y != b.frame.y ? a.frame.y < b.frame.y : a.frame.x < b.frame.x;
                  });
        return LevelPictures{std::move(top), std::move(bottom), std::move(differences),
                             ThemeName(theme)};
    }
    return Engine::Result<LevelPictures>::Failure("level " + std::to_string(number) +
                                                  ": no scene with five fair differences");
}

}  // namespace Tools::Levelgen
