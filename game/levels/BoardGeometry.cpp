#include "game/levels/BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace GameScripts::Levels {

Vector2 ClampOffset(const Bounds& viewBounds, const Bounds& contentBounds) {
    const Vector2 viewMin = viewBounds.Min().XY(), viewMax = viewBounds.Max().XY();
    const Vector2 contentMin = contentBounds.Min().XY(), contentMax = contentBounds.Max().XY();
    Vector2 offset;

    const float dMinX = viewMin.x - contentMin.x;
    const float dMaxX = viewMax.x - contentMax.x;
    if (viewMax.x > contentMax.x) {
        offset.x = std::min(dMinX, dMaxX);
    } else if (viewMin.x < contentMin.x) {
        offset.x = std::max(dMinX, dMaxX);
    }

    // The vertical tests run the other way round, so a short picture hugs the top edge.
    const float dMinY = viewMin.y - contentMin.y;
    const float dMaxY = viewMax.y - contentMax.y;
    if (viewMin.y < contentMin.y) {
        offset.y = std::max(dMinY, dMaxY);
    } else if (viewMax.y > contentMax.y) {
        offset.y = std::min(dMinY, dMaxY);
    }
    return offset;
}

Vector2 ComputePictureSize(Vector2 boardSize, const PictureMargins& margins, float preferredWidth,
                           float preferredHeight) {
    const float ratio = preferredWidth / preferredHeight;
    float width = boardSize.x - margins.left - margins.right;
    float height = width / ratio;
    if (margins.between + margins.bottom + margins.top + 2 * height > boardSize.y) {
        height = (boardSize.y - margins.top - margins.bottom - margins.between) * 0.5f;
        width = ratio * height;
    }
    return {width, height};
}

std::optional<MarkerRect> PlaceMarker(std::span<const int> frame, float scale) {
    if (frame.size() < 4) return std::nullopt;
    MarkerRect rect;
    // y is negated as a whole number first: the frame counts down from the top edge, the
    // content's y grows upwards.
    // In 64 bits, so that even a frame at INT_MIN negates (the catalogue refuses such frames,
    // but a level may be built from any config).
    const std::int64_t negatedY = -std::int64_t{frame[1]};
    rect.position = {scale * static_cast<float>(frame[0]), scale * static_cast<float>(negatedY)};
    rect.width = scale * static_cast<float>(frame[2]);
    rect.height = scale * static_cast<float>(frame[3]);
    return rect;
}

float DistanceToRect(Vector2 point, const Rect& rect) {
    const float dx = std::max({rect.x - point.x, 0.0f, point.x - (rect.x + rect.width)});
    const float dy = std::max({rect.y - point.y, 0.0f, point.y - (rect.y + rect.height)});
    return std::hypot(dx, dy);
}

std::optional<std::size_t> FrameForTap(Vector2 point, std::span<const Rect> frames, float reach) {
    std::optional<std::size_t> best;
    float bestDistance = reach;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const float distance = DistanceToRect(point, frames[i]);
        if (distance < bestDistance || (!best && distance <= reach)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

float ZoomOutStep(float startExcess, int step) {
    return startExcess / static_cast<float>(ZoomOutSteps) *
               static_cast<float>(ZoomOutSteps - 1 - step) +
           1.0f;
}

}  // namespace GameScripts::Levels
