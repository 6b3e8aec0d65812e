/*
 * Turns sprite recipes into PNG files and a JSON list describing them. WriteSprites drives the
 * work: it renders each recipe once per density, saves the image, and writes the list after the
 * last image. SpriteFileName supplies the names for both the files and the list, which keeps the
 * two in step.
 */
#include "tools/uiart/SpriteWriter.h"

#include <fstream>
#include <system_error>

namespace UiArt {

std::string SpriteFileName(const std::string& name, int density) {
    return density == 1 ? name + ".png" : name + "@" + std::to_string(density) + "x.png";
}

Canvas RenderSprite(const SpriteRecipe& sprite, int density) {
    Canvas canvas(sprite.width, sprite.height, density);
    // The recipe must hold a draw function; calling an empty std::function throws.
    sprite.draw(canvas.Context(), sprite.width, sprite.height);
    // Finishes pending cairo drawing before the pixels are read.
    cairo_surface_flush(canvas.Surface());
    return canvas;
}

nlohmann::json SpriteListJson(const std::vector<SpriteRecipe>& sprites) {
    nlohmann::json list = nlohmann::json::array();
    for (const SpriteRecipe& sprite : sprites) {
        nlohmann::json densities = nlohmann::json::object();
        for (const int density : kDensities) {
            const std::string file = SpriteFileName(sprite.name, density);
            densities[std::to_string(density) + "x"] = "UI/" + file.substr(0, file.size() - 4);
        }
        // The JSON library makes an object of a braced list when every item is a pair led by a
        // string.
        list.push_back({
            {"name", sprite.name},
            {"width", sprite.width},
            {"height", sprite.height},
            {"border",
             {{"left", sprite.border.left},
              {"top", sprite.border.top},
              {"right", sprite.border.right},
              {"bottom", sprite.border.bottom}}},
            {"tinted", sprite.coloring == Coloring::Tinted},
            {"padding", sprite.padding},
            {"resources", densities},
        });
    }
    return {{"densities", kDensities}, {"sprites", list}};
}

std::string WriteSprites(const std::vector<SpriteRecipe>& sprites,
                         const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "cannot create " + folder.string() + ": " + error.message();
    }
    for (const SpriteRecipe& sprite : sprites) {
        for (const int density : kDensities) {
            const Canvas canvas = RenderSprite(sprite, density);
            const std::string failure =
                canvas.WritePng((folder / SpriteFileName(sprite.name, density)).string());
            if (!failure.empty()) {
                // Stops at the first failure; images already written stay, and sprites.json is not
                // touched.
                return failure;
            }
        }
    }
    const std::filesystem::path listPath = folder / "sprites.json";
    std::ofstream list(listPath);
    list << SpriteListJson(sprites).dump(2) << '\n';
    // A failed open also leaves the stream in a failed state, so this covers it as well.
    if (!list) {
        return "cannot write " + listPath.string();
    }
    return {};
}

}  // namespace UiArt
