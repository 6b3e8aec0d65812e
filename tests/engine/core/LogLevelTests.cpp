#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// An argument that counts how often it is formatted.
struct Counted {
    int* formats;
};

}  // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
    auto format(const Counted& c, format_context& ctx) const {
        return fmt::formatter<int>::format(++*c.formats, ctx);
    }
};

namespace Engine {
namespace {

// Per-frame debug lines (a pan step's clamp) cost nothing at a level that drops them: the
// level is checked before any argument is formatted or any text is made.
TEST(LogLevel, LinesBelowTheLevelAreNeverFormatted) {
    int formats = 0;
    Log::Capture capture;
    Log::SetLevel(Log::Level::Info);
    Log::Debug("content at ({}, {})", Counted{&formats}, Counted{&formats});
    EXPECT_EQ(formats, 0);
    EXPECT_EQ(capture.Count("content at"), 0u);

    Log::Info("shown {}", Counted{&formats});
    EXPECT_EQ(formats, 1);
    Log::SetLevel(Log::Level::Debug);
    Log::Debug("content at ({}, {})", Counted{&formats}, Counted{&formats});
    EXPECT_EQ(formats, 3);
    EXPECT_TRUE(capture.Contains(Log::Level::Debug, "content at (2, 3)"));
}

}  // namespace
}  // namespace Engine
