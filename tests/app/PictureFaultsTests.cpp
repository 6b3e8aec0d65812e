// The pictures the renderer could not decode, as the game learns of them: from the one error
// line the picture cache writes for each.

#include <gtest/gtest.h>

#include "app/PictureFaults.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace App {
namespace {

TEST(PictureFaults, TheCachesFailureLinesNameTheFileAndTheReasonAndNothingElseDoes) {
    using Fault = std::optional<std::pair<std::string, std::string>>;
    const std::pair<const char*, Fault> cases[] = {
        {"Picture '/a/Images/1_top.png' could not be decoded: Error reading the PNG file.",
         std::pair{std::string("/a/Images/1_top.png"), std::string("Error reading the PNG file.")}},
        {"Picture '/a/it's.png' could not become a texture: out of memory",
         std::pair{std::string("/a/it's.png"), std::string("out of memory")}},
        {"Picture '/a/1.png' was decoded", std::nullopt},
        {"Level catalogue: Picture '/a/1.png' could not be decoded: x", std::nullopt},
        {"A picture could not be copied into its texture: busy", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, fault] : cases) EXPECT_EQ(PictureFaults::Parse(line), fault) << line;
}

TEST(PictureFaults, APictureFailsOnceTheRendererSaysSoAndOthersStayFine) {
    const Engine::Picture bad("Images/1_top", "/assets/Images/1_top.png", 1928, 1066);
    const Engine::Picture good("Images/2_top", "/assets/Images/2_top.png", 1928, 1066);
    PictureFaults faults;
    EXPECT_EQ(faults.Of(bad), std::nullopt);
    Engine::Log::Error("Picture '{}' could not be decoded: {}", bad.Path().string(), "bad data");
    Engine::Log::Warning("Picture '{}' could not be decoded: {}", good.Path().string(), "a hint");
    faults.Collect();
    EXPECT_EQ(faults.Of(bad), std::optional<std::string>("bad data"));
    EXPECT_EQ(faults.Of(good), std::nullopt);  // only the cache's error lines count
    // Kept after the lines are gone, and the first reason stays.
    Engine::Log::Error("Picture '{}' could not be decoded: {}", bad.Path().string(), "later");
    for (int i = 0; i < 3; ++i) faults.Collect();
    EXPECT_EQ(faults.Of(bad), std::optional<std::string>("bad data"));
}

}  // namespace
}  // namespace App
