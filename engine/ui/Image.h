#pragma once

#include <memory>

#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

// A picture stretched over the node's rect, tinted by its colour. Without a picture it draws
// a solid rectangle of its colour (panels, blockers, bars). A hit target by default.
class Image : public Graphic {
public:
    using Graphic::Graphic;

    const std::shared_ptr<Picture>& GetPicture() const { return _picture; }
    // Shows another picture (null: a solid rectangle).
    void SetPicture(std::shared_ptr<Picture> picture) { _picture = std::move(picture); }

    // Nine-slice borders in source pixels (left, bottom, right, top); all zero stretches.
    void SetBorder(float left, float bottom, float right, float top) {
        _border[0] = left, _border[1] = bottom, _border[2] = right, _border[3] = top;
    }
    const float* Border() const { return _border; }
    // Reference units per source pixel of the borders: 0.5 draws a 2x sprite's corners at
    // their 1x size, smaller values make a thinner frame. The middle still stretches.
    void SetBorderScale(float scale) { _borderScale = scale; }
    float BorderScale() const { return _borderScale; }

private:
    std::shared_ptr<Picture> _picture;
    float _border[4] = {0, 0, 0, 0};
    float _borderScale = 1;
};

}  // namespace Engine::UI
