#pragma once

#include <vector>

#include "tools/uiart/SpriteRecipe.h"

// The pictures of the settings, splash and help windows, in their own colours.
namespace UiArt {

void DrawTutorialTap(cairo_t* cr, double w, double h);
void DrawTutorialPinch(cairo_t* cr, double w, double h);
void DrawSplashLogo(cairo_t* cr, double w, double h);

std::vector<SpriteRecipe> WindowSprites();

}  // namespace UiArt
