#pragma once

#include <filesystem>

namespace Engine::Sdl {

// The labels' font, DejaVu Sans: "Fonts/DejaVuSans.ttf" in the assets folder (what a phone
// build ships), else the system's copy. Empty when neither exists.
std::filesystem::path FindFont(const std::filesystem::path& assetsDir);

}  // namespace Engine::Sdl
