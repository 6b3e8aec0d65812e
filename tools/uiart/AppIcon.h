#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

// The game's icon on a phone's home screen and in its app switcher: two pictures one above
// the other, as the board shows them, with the difference ringed on the lower one.
namespace UiArt {

// Draws the icon into (0, 0, size, size). A maskable icon keeps everything that matters in
// the middle 80 % (the launcher crops it to a circle or a squircle) and fills every corner.
void DrawAppIcon(cairo_t* cr, double size, bool maskable);

// Writes the sizes browsers and home screens ask for into `folder` (created if missing):
// icon-192.png, icon-512.png, icon-maskable-512.png and apple-touch-icon.png (180). Returns
// an empty string on success, else what went wrong.
std::string WriteAppIcons(const std::filesystem::path& folder);

}  // namespace UiArt
