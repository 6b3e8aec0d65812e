#pragma once

#include <cairo.h>

#include <vector>

#include "tools/uiart/SpriteRecipe.h"

// The lobby's own sprites: its wallpaper, the lives plate, the like button
// and the level medal.
namespace UiArt {

void DrawWallpaperMagnifier(cairo_t* cr, double w, double h);
void DrawWallpaperTwinkle(cairo_t* cr, double w, double h);
void DrawLivesPlate(cairo_t* cr, double w, double h);
void DrawLikeHeart(cairo_t* cr, double w, double h);
void DrawLikeHeartLiked(cairo_t* cr, double w, double h);
void DrawLevelMedal(cairo_t* cr, double w, double h);

// The recipes above, in the order sprites.json lists them.
std::vector<SpriteRecipe> LobbySprites();

}  // namespace UiArt
