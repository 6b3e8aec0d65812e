/*
 * Gives each test a freshly started headless SDL and an empty folder of its own. SetUp has to
 * succeed before Dir, WritePng or WriteSolidPng is used, because their paths start from the folder
 * it creates. Images are written from 0xAARRGGBB values; ToRgb, Near and PrintTo turn such pixels
 * into colours that can be compared with a tolerance and read in a failure message.
 */
#pragma once

// Shared by the backend's tests: a headless SDL per test, a scratch folder, small PNG files and
// pixel helpers.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/sdl/SdlSystem.h"

namespace Engine::Sdl::Testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Alpha is dropped: 0x80ff0010 gives {255, 0, 16}, so pixels that differ only in alpha compare
// equal.
inline Rgb ToRgb(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
            static_cast<int>(argb & 0xff)};
}

// GoogleTest finds this through the namespace of Rgb, so it has to stay beside the struct.
inline void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// True when every channel is within `tolerance` of the expected one.
inline bool Near(Rgb actual, Rgb expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance &&
           std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

class HeadlessSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto started = SdlSystem::Start(VideoMode::Headless);
        // A failure leaves SetUp at once; GoogleTest then skips the test body but still calls
        // TearDown, with _dir empty.
        ASSERT_TRUE(started.system) << started.message;
        _sdl = std::move(started.system);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests that run at the same time out of each other's
        // folders.
        _dir = std::filesystem::temp_directory_path() /
               (std::string("spotdiff-sdl-") + info->test_suite_name() + "-" + info->name() + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    const std::filesystem::path& Dir() const { return _dir; }

    // Writes a width x height PNG whose pixel (x, y from the top-left) is `colorAt(x, y)` as
    // 0xAARRGGBB.
    std::filesystem::path WritePng(const std::string& name, int width, int height,
                                   const std::function<std::uint32_t(int, int)>& colorAt) {
        const auto path = _dir / (name + ".png");
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < height; ++y) {
            // The pitch is in bytes and may exceed width * 4, so the row is located before the
            // cast to pixels.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         y * s->pitch);
            for (int x = 0; x < width; ++x) row[x] = colorAt(x, y);
        }
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return path;
    }
    std::filesystem::path WriteSolidPng(const std::string& name, int width, int height,
                                        std::uint32_t argb) {
        return WritePng(name, width, height, [argb](int, int) { return argb; });
    }

private:
    std::unique_ptr<SdlSystem> _sdl;
    std::filesystem::path _dir;
};

}  // namespace Engine::Sdl::Testing
