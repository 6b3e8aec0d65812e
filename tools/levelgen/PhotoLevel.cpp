/*
 * Builds a two-picture level by editing patches of one supplied picture. The picture is fitted to
 * the level size and copied, and each wanted kind of edit is then tried at random places until one
 * passes the judge. Every try is painted on a throwaway copy, which replaces the bottom picture
 * only when accepted, so failed tries leave no trace. Placement, edit and sticker choices draw
 * from one shared generator, so adding or reordering a draw changes all that follows. The finished
 * pair is judged once more as a whole, and that judgement supplies the difficulty.
 */
#include "tools/levelgen/PhotoLevel.h"

#include <algorithm>
#include <cmath>

#include "tools/common/Color.h"
#include "tools/common/LevelJudge.h"
#include "tools/common/PixelDiff.h"
#include "tools/common/Rng.h"
#include "tools/levelgen/PropPainter.h"
#include "tools/levelgen/Scene.h"

namespace Tools::Levelgen {
namespace {

// Channels run 0..1; alpha is not carried, and Pack writes every pixel opaque.
struct Pixel {
    double r, g, b;
};

Pixel Unpack(std::uint32_t p) {
    return {((p >> 16) & 0xff) / 255.0, ((p >> 8) & 0xff) / 255.0, (p & 0xff) / 255.0};
}

// Clamps before rounding, so a blend that overshoots cannot spill into the neighbouring channel:
// 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
std::uint32_t Pack(const Pixel& p) {
    auto c = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return 0xff000000u | (c(p.r) << 16) | (c(p.g) << 8) | c(p.b);
}

// Scales by the larger of the two ratios so the picture covers the level, then centres it and lets
// the excess fall outside. A picture with twice the level's aspect ratio loses a quarter of its
// width on each side.
Canvas FitToLevel(const Canvas& picture) {
    Canvas out(kPictureWidth, kPictureHeight);
    double s = std::max(static_cast<double>(kPictureWidth) / picture.Width(),
                        static_cast<double>(kPictureHeight) / picture.Height());
    cairo_t* cr = out.Cr();
    // White shows wherever the picture is translucent, which keeps the level opaque.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Translated before scaling, so the offset is in level pixels; the other order would multiply
    // it by s.
    cairo_translate(cr, (kPictureWidth - picture.Width() * s) / 2,
                    (kPictureHeight - picture.Height() * s) / 2);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, picture.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    return out;
}

// An elliptic patch whose edge fades over the outer part, so edits blend into the photo.
double MaskWeight(const Rect& r, int x, int y) {
    // The half pixel samples the pixel's centre. nx and ny are 0 in the middle of the patch and
    // about 1 at its sides, so the corners lie outside the ellipse and get weight 0.
    double nx = (x + 0.5 - (r.x + r.w / 2.0)) / (r.w / 2.0);
    double ny = (y + 0.5 - (r.y + r.h / 2.0)) / (r.h / 2.0);
    double d = std::sqrt(nx * nx + ny * ny);
    // Full weight up to d = 0.8, then a straight fall to 0 at d = 1; d = 0.9 gives 0.5.
    return std::clamp((1.0 - d) / 0.2, 0.0, 1.0);
}

// Writes one edit into a picture it only refers to, as it does the generator; both must outlive
// it. The source must be a different canvas from the one written, or mirroring and zooming would
// read pixels this same edit has already changed.
class PhotoEditor {
public:
    PhotoEditor(Canvas& bottom, Rng& rng) : _bottom(bottom), _rng(rng) {}

    // Applies one edit of the kind in the patch, reading from `source` (the untouched picture).
    void Apply(Change change, const Rect& patch, const Canvas& source) {
        // A sticker is drawn through cairo with hard edges, so it skips the per-pixel blend below.
        if (change == Change::Added) {
            AddSticker(patch);
            return;
        }
        const double cx = patch.x + patch.w / 2.0, cy = patch.y + patch.h / 2.0;
        int dx = 0, dy = 0;
        if (change == Change::Cloned) {
            // The ranges keep the shifted patch inside the picture: with patch.x = 100 and a width
            // of 200, dx runs from -100 to kPictureWidth - 300. An offset near zero changes little
            // and is left to the checks in MakePhotoLevel to refuse.
            dx = _rng.Int(-patch.x, kPictureWidth - patch.Right());
            dy = _rng.Int(-patch.y, kPictureHeight - patch.Bottom());
        }
        // Takes the single pixel at the truncated position, clamped to the picture, so the edits
        // may ask for points beyond its border.
        auto at = [&](double x, double y) {
            int ix = std::clamp(static_cast<int>(x), 0, kPictureWidth - 1);
            int iy = std::clamp(static_cast<int>(y), 0, kPictureHeight - 1);
            return Unpack(source.Row(iy)[ix]);
        };
        for (int y = patch.y; y < patch.Bottom(); ++y) {
            std::uint32_t* row = _bottom.MutableRow(y);
            for (int x = patch.x; x < patch.Right(); ++x) {
                double w = MaskWeight(patch, x, y);
                if (w <= 0) continue;
                Pixel old = Unpack(row[x]);
                Pixel edited = old;
                switch (change) {
                    case Change::Recoloured: {
                        Rgb c = Rgb{old.r, old.g, old.b};
                        // Turning the hue does nothing to grey or black, so saturation and value
                        // are raised to a floor that makes the new hue show.
                        Rgb shifted = Rgb::Hsv(c.Hue() + 150, std::max(c.Saturation(), 0.65),
                                               std::max(c.Value(), 0.4));
                        edited = {shifted.r, shifted.g, shifted.b};
                        break;
                    }
                    case Change::Erased: {
                        // Averages a left-to-right and a top-to-bottom ramp between pixels just
                        // outside the patch. With left 0.2, right 0.6, u = 0.25 the first gives
                        // 0.3; with top 0.4, bottom 0.8, v = 0.5 the second gives 0.6; the result
                        // is 0.45.
                        double u = (x - patch.x + 0.5) / patch.w, v = (y - patch.y + 0.5) / patch.h;
                        Pixel l = at(patch.x - 2, y), r = at(patch.Right() + 1, y);
                        Pixel t = at(x, patch.y - 2), b = at(x, patch.Bottom() + 1);
                        edited = {0.5 * (l.r + (r.r - l.r) * u + t.r + (b.r - t.r) * v),
                                  0.5 * (l.g + (r.g - l.g) * u + t.g + (b.g - t.g) * v),
                                  0.5 * (l.b + (r.b - l.b) * u + t.b + (b.b - t.b) * v)};
                        break;
                    }
                    case Change::Mirrored:
                        edited = at(2 * cx - x, y);
                        break;
                    case Change::Resized:
                        // Reading nearer the centre enlarges the content: a pixel 80 from the
                        // centre shows what was 50 from it.
                        edited = at(cx + (x - cx) / 1.6, cy + (y - cy) / 1.6);
                        break;
                    case Change::Cloned:
                        edited = at(x + dx, y + dy);
                        break;
                    default:
                        break;
                }
                row[x] = Pack({old.r + (edited.r - old.r) * w, old.g + (edited.g - old.g) * w,
                               old.b + (edited.b - old.b) * w});
            }
        }
        // The rows were written directly, not through cairo, which has to be told before it uses
        // the surface again.
        _bottom.MarkDirty();
    }

private:
    // A small drawn object in the look of the illustrated levels.
    void AddSticker(const Rect& patch) {
        static const PropKind kinds[] = {PropKind::Star,  PropKind::Flower, PropKind::Bird,
                                         PropKind::Apple, PropKind::Gift,   PropKind::BeachBall};
        static const unsigned colours[] = {0xe8322b, 0xf6c52a, 0x4aa3df, 0xe85a9a, 0x7b5ec4};
        Prop p;
        // Both bounds are inclusive and match the array lengths, so a change to either array needs
        // its bound changed too.
        p.kind = kinds[_rng.Int(0, 5)];
        p.main = Rgb::Hex(colours[_rng.Int(0, 4)]);
        p.accent = Rgb::Hex(colours[_rng.Int(0, 4)]);
        p.detail = true;
        p.x = patch.x + patch.w / 2.0;
        p.y = patch.y + patch.h / 2.0;
        // Fit the object's ink into the patch.
        p.scale = 1;
        // Ink measured at scale 1 gives the factor: 100 by 50 in a patch of 200 takes 0.8 * min(2,
        // 4) = 1.6. It is measured again at that scale because the anchor is rarely the middle of
        // the ink, and the prop is shifted by what is left.
        Rect ink = InkBounds(p);
        p.scale = 0.8 * std::min(patch.w / static_cast<double>(ink.w),
                                 patch.h / static_cast<double>(ink.h));
        ink = InkBounds(p);
        p.x += (patch.x + patch.w / 2.0) - (ink.x + ink.w / 2.0);
        p.y += (patch.y + patch.h / 2.0) - (ink.y + ink.h / 2.0);
        cairo_t* cr = _bottom.Cr();
        cairo_save(cr);
        // The clip keeps stray ink inside the patch; the restore lifts it again for later drawing
        // on the same context.
        cairo_rectangle(cr, patch.x, patch.y, patch.w, patch.h);
        cairo_clip(cr);
        DrawProp(cr, p);
        cairo_restore(cr);
    }

    Canvas& _bottom;
    Rng& _rng;
};

}  // namespace

Engine::Result<LevelPictures> MakePhotoLevel(const Canvas& picture, std::uint64_t seed) {
    Rng rng(seed);
    Canvas top = FitToLevel(picture);
    Canvas bottom = top.Copy();
    std::vector<Change> kinds{Change::Recoloured, Change::Erased,  Change::Mirrored,
                              Change::Cloned,     Change::Resized, Change::Added};
    rng.Shuffle(kinds);
    // Shuffled, then cut, so no kind is wanted twice. kCount must not exceed the six kinds listed,
    // or resize would pad with zero-valued ones.
    kinds.resize(FrameRules::kCount);

    std::vector<Difference> differences;
    for (Change wanted : kinds) {
        bool placed = false;
        // A plain patch hides most edits (a mirrored sky looks the same): try other places,
        // and in the end fall back on adding an object, which shows anywhere.
        for (int attempt = 0; attempt < 80 && !placed; ++attempt) {
            Change change = attempt < 60 ? wanted : Change::Added;
            int side = rng.Int(140, 230);
            Rect patch{
                rng.Int(FrameRules::kEdge + 16, kPictureWidth - FrameRules::kEdge - 16 - side),
                rng.Int(FrameRules::kEdge + 16, kPictureHeight - FrameRules::kEdge - 16 - side),
                side, side};
            // Refused before any canvas is copied; the refusal still uses up an attempt.
            if (!KeepsApart(patch.Inflated(FrameRules::kMargin), differences)) continue;

            // The frame holds the whole edited patch, so a tap anywhere on it is right.
            Rect frame = FrameAround(patch, kPictureWidth, kPictureHeight);
            if (frame.Empty() || !KeepsApart(frame, differences)) continue;
            Canvas trial = bottom.Copy();
            // Reads from the top picture, so an edit never picks up the result of an earlier one.
            PhotoEditor(trial, rng).Apply(change, patch, top);
            // Judged as the checker judges a level: visible, solid, and inside its frame.
            Judgement judgement = JudgeLevel(bottom, trial, {frame}, JudgeRules{});
            // Compared with the bottom so far, not the top, so only this edit counts and one frame
            // is enough. The first difference is read only after the judgement is known to be
            // clean.
            if (!judgement.Clean() || judgement.differences[0].changed < FrameRules::kMinChanged)
                continue;
            // Measures what really changed, which can be far smaller than the patch when much of
            // it looks the same after the edit.
            Rect changed = judgement.differences[0].bounds;
            if (changed.w < FrameRules::kMinExtent || changed.h < FrameRules::kMinExtent) continue;
            bottom = std::move(trial);
            // Records the kind really applied, which is Added when the fallback was used.
            differences.push_back({change, "patch", frame});
            placed = true;
        }
        if (!placed) {
            return Engine::Result<LevelPictures>::Failure(
                "the picture offers no room for five separate differences");
        }
    }
    Judgement judgement = JudgeDifferences(top, bottom, differences);
    if (!judgement.Clean()) {
        return Engine::Result<LevelPictures>::Failure(
            "the edits could not be kept apart cleanly: " + judgement.faults[0].message);
    }
    // The moves come last because the judgement above still needed both pictures and the
    // differences.
    return LevelPictures{std::move(top), std::move(bottom), std::move(differences), "picture",
                         judgement.difficulty};
}

}  // namespace Tools::Levelgen
