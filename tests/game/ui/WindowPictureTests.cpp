// The settings and splash windows drawn by the software renderer with the shipped art, in the
// light and the dark look: the screen shows the mode colours where the windows paint them.
// With SPOTDIFF_WINDOW_SHOTS set to a folder, every frame checked is also saved there as PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/Fonts.h"
#include "engine/sdl/Renderer.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/ui/DrawList.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialTemplate.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/SettingsWindowTemplate.h"
#include "game/ui/windows/SplashWindow.h"
#include "game/ui/windows/SplashWindowTemplate.h"
#include "tests/game/ui/WindowsTestSupport.h"

namespace GameScripts::UI::Testing {
namespace {

using Engine::Sdl::Renderer;

// Channels are plain ints from 0 to 255, so a difference between two of them can go negative
// without wrapping.
struct Rgb {
    int r, g, b;
};

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; alpha is dropped. For example
// 0xff1e2235 becomes 30, 34, 53.
Rgb ToRgb(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
            static_cast<int>(argb & 0xff)};
}

bool Near(Rgb actual, Engine::UI::Color expected) {
    // The expected channel is scaled from 0..1 to 0..255 and rounded, then three steps of
    // difference are allowed for blending and rounding. An expected 244/255 gives 244, so 241 to
    // 247 pass.
    auto close = [](int a, float e) { return std::abs(a - static_cast<int>(e * 255 + 0.5f)) <= 3; };
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b);
}

// Runs each picture test once per output height; the height is the test parameter, the width is
// fixed at 1080.
class WindowPictureTest : public WindowsTest, public ::testing::WithParamInterface<int> {
protected:
    // The order counts: the SDL system has to be up before a renderer is made, the renderer's
    // viewport gives the canvas its size, and the art must be loaded before the templates are
    // built from it. The ASSERT macros return from the function on failure, which a constructor
    // doesn't allow, so this work is done here.
    void SetUp() override {
        // Has to be set before SDL starts, so that no real sound device is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto started = Engine::Sdl::SdlSystem::Start(Engine::Sdl::VideoMode::Headless);
        ASSERT_TRUE(started.system) << started.message;
        sdl = std::move(started.system);
        Engine::Sdl::RendererOptions options;
        options.fontPath = Engine::Sdl::FindFont(SPOTDIFF_ASSETS_DIR);
        options.missPolicy = Engine::Sdl::PictureMissPolicy::DecodeNow;
        auto made = Renderer::Offscreen(1080, GetParam(), options);
        ASSERT_TRUE(made.Ok()) << made.ErrorMessage();
        renderer = std::move(made.Value());
        const auto& viewport = renderer->UpdateViewport();
        canvas.SetScreenSize(viewport.width, viewport.height);
        shippedArt = WindowArt::Load(shipped);

        // The first two splash entries only fill positions 0 and 1, which are left to the lobby;
        // the splash proper is at 2 and the settings window at 3.
        std::vector<Core::UI::WindowTemplate> list;
        list.push_back(Windows::SplashWindowTemplate(shippedArt, store));
        list.push_back(Windows::SplashWindowTemplate(shippedArt, store));
        list.push_back(Windows::SplashWindowTemplate(shippedArt, store));
        list.push_back(Windows::SettingsWindowTemplate(shippedArt));
        Windows(std::move(list));
    }

    // Draws the frame; saves it when asked to. Returns nothing: pixels are read afterwards.
    void Draw(const std::string& name) {
        Engine::UI::DrawList list;
        canvas.BuildDrawList(list);
        renderer->Render(list);
        if (const char* dir = std::getenv("SPOTDIFF_WINDOW_SHOTS")) {
            std::filesystem::create_directories(dir);
            // The height is part of the name, so the runs don't overwrite each other:
            // "splash-dark" at 2340 is saved as splash-dark-1080x2340.png.
            const auto path = std::filesystem::path(dir) /
                              (name + "-1080x" + std::to_string(GetParam()) + ".png");
            const auto error = renderer->SaveScreenshot(path);
            // SaveScreenshot returns an optional message, and an empty one means the file was
            // written.
            EXPECT_FALSE(error) << *error;
        }
    }
    // A pixel of the reference canvas (origin top-left), in output pixels.
    Rgb PixelAt(float x, float y) {
        const auto& v = renderer->GetViewport();
        // One scale serves both axes, taken from the width. With a viewport 540 pixels wide it
        // would be 0.5, and the point (170, 700) would be read at (85, 350) from the viewport's
        // corner.
        const float scale = static_cast<float>(v.width) / 1080.0f;
        return ToRgb(renderer->ReadPixel(v.x + static_cast<int>(x * scale),
                                         v.y + static_cast<int>(y * scale)));
    }

    // Reads the real asset folder, unlike the resources of the base class, which point at a
    // temporary directory.
    Engine::Resources shipped{SPOTDIFF_ASSETS_DIR};
    WindowArt shippedArt;
    // Declared before the renderer, so that it is destroyed after it; the renderer needs a running
    // SDL until its end.
    std::unique_ptr<Engine::Sdl::SdlSystem> sdl;
    std::unique_ptr<Renderer> renderer;
};

TEST_P(WindowPictureTest, TheSplashPaintsTheModeColourBehindItsEmblem) {
    const ModeColors colors;
    for (int dark : {0, 1}) {
        store.SetInt("DarkModeEnableed", dark);
        // A source can be completed only once, so each pass makes its own.
        Engine::TaskCompletionSource<bool> config;
        auto& splash = windows->Open<Windows::SplashWindow>(
            std::make_shared<Windows::SplashIntent>(config.GetTask()));
        frames.driver.Advance(2);
        Draw(dark ? "splash-dark" : "splash-light");
        EXPECT_TRUE(Near(PixelAt(40, 40), colors.Mode(dark == 1))) << dark;
        config.SetResult(true);
        EXPECT_FALSE(splash.IsOpened());
        // Lets the closed splash disappear before the next pass opens and draws another.
        frames.driver.AdvanceSeconds(1.1);
    }
}

TEST_P(WindowPictureTest, TheSettingsPanelTakesTheModeColourAndFollowsTheSwitch) {
    MakeGame();
    windows->Open<Windows::SettingsWindow>(
        std::make_shared<Windows::SettingsIntent>(game->Settings(), *game));
    // The pop-in must be over, or the sampled point might not lie on the panel yet.
    frames.driver.AdvanceSeconds(0.5);
    const ModeColors colors = ModeColors::From(game->Configurations());
    // Over the lobby's colour, as it is opened in the game.
    canvas.SetBackgroundColor(colors.light);
    Draw("settings-light");
    // A bare spot of the panel, left of the title.
    EXPECT_TRUE(Near(PixelAt(170, 700), colors.light));
    Tap("darkModeToggle");
    frames.driver.AdvanceSeconds(0.3);
    canvas.SetBackgroundColor(colors.dark);
    Draw("settings-dark");
    EXPECT_TRUE(Near(PixelAt(170, 700), colors.Panel(true)));
}

TEST_P(WindowPictureTest, TheHelpPanelShowsOverTheGameInBothLooks) {
    MakeGame();
    game->CreateNewLevel();
    game->StartLevel();
    const ModeColors colors = ModeColors::From(game->Configurations());
    for (bool dark : {false, true}) {
        canvas.SetBackgroundColor(colors.Mode(dark));
        Engine::UI::Node& screen = canvas.Root().AddChild("GameWindow");
        screen.Transform().StretchToParent();
        Tutorial& tutorial = BuildTutorial(screen, shippedArt, colors, dark);
        tutorial.OpenPanel(*game);
        // One frame lets the newly built screen take its layout before it is drawn.
        frames.driver.Advance(1);
        Draw(dark ? "tutorial-dark" : "tutorial-light");
        // A bare spot of the panel, right of the title.
        EXPECT_TRUE(Near(PixelAt(860, 420), colors.Panel(dark))) << dark;
        // Closing resumes the level, so the second pass opens its panel over a running level
        // again; the frame after Destroy then removes the first look from the canvas.
        tutorial.ClosePanel();
        screen.Destroy();
        frames.driver.Advance(1);
    }
}

// The two heights give a 16:9 screen and a taller 19.5:9 one, so the sampled points have to hold
// in both layouts.
INSTANTIATE_TEST_SUITE_P(Heights, WindowPictureTest, ::testing::Values(1920, 2340));

}  // namespace
}  // namespace GameScripts::UI::Testing
