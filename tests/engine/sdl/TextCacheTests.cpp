/*
 * Checks that redrawing a ticking label in place saves renders without changing a pixel. Two
 * offscreen renderers get the same labels, but only one list carries the ticking tag. Show fills
 * both lists, ExpectSameFrame renders and compares them, and the text cache's Renders and Redraws
 * counters then tell which way the new text was made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl/Renderer.h"
#include "engine/sdl/TextCache.h"
#include "tests/engine/sdl/SdlTestSupport.h"

namespace Engine::Sdl {
namespace {

using UI::DrawCommand;
using UI::DrawList;

// A ticking label (a countdown) against the same label rendered anew at every change: the
// pixels must not tell them apart, whichever way the label is drawn.
class TickingLabelTest : public Testing::HeadlessSdlTest {
protected:
    // A fatal failure in here makes gtest skip the test body.
    void SetUp() override {
        HeadlessSdlTest::SetUp();
        ticking = Make();
        fresh = Make();
        ASSERT_TRUE(ticking->Texts().HasFont()) << "DejaVu Sans is missing (fonts-dejavu-core)";
    }

    // EXPECT is used since gtest's fatal assertions need a function that returns void.
    static std::unique_ptr<Renderer> Make() {
        RendererOptions options;
        options.missPolicy = PictureMissPolicy::DecodeNow;
        options.fontPath = TextCache::FindFont({});
        auto made = Renderer::Offscreen(Width, Height, options);
        EXPECT_TRUE(made.Ok()) << made.ErrorMessage();
        return made.Ok() ? std::move(made.Value()) : nullptr;
    }

    // Three labels: one at its size (blended from its baked pixels once its tint holds), one
    // scaled by an animation, one fading (tinted at draw time every frame).
    void Show(const std::string& text, std::uint64_t key, float alpha) {
        for (DrawList* list : {&tickingList, &freshList}) {
            list->clearColor = {0.2f, 0.3f, 0.4f, 1};
            list->commands.clear();
            // Both texts of each case below fall on the same side of this limit, so a change of
            // size is never the cause of a new render.
            const float size = text.size() > 8 ? 9.0f : 22.0f;
            list->commands.push_back(
                DrawCommand::Label(text, {0, 110, 90, 40}, {1, 0.9f, 0.2f, 1}, size, key));
            list->commands.push_back(
                DrawCommand::Label(text, {0, 60, 90, 40}, {1, 1, 1, 1}, size, key));
            list->commands.back().text.drawScale = 1.25f;
            list->commands.push_back(
                DrawCommand::Label(text, {0, 10, 90, 40}, {0.3f, 1, 0.6f, alpha}, size, key));
        }
        // The tag is the only difference between the two lists.
        for (DrawCommand& command : tickingList.commands) command.text.tickingLabel = 77;
    }

    // A mismatch ends only this helper, so the calling test goes on to its counter checks.
    void ExpectSameFrame(const char* when) {
        ticking->Render(tickingList);
        fresh->Render(freshList);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                ASSERT_EQ(ticking->ReadPixel(x, y), fresh->ReadPixel(x, y))
                    << when << " at " << x << ", " << y;
            }
        }
    }

    // The label rectangles, 40 high at y 10, 60 and 110, fit in here without overlapping.
    static constexpr int Width = 90, Height = 160;
    std::unique_ptr<Renderer> ticking, fresh;
    DrawList tickingList, freshList;
};

TEST_F(TickingLabelTest, ANewTextThatDiffersInItsDigitsIsRedrawnInPlaceWithTheSamePixels) {
    struct Case {
        const char* from;
        const char* to;
        bool redrawn;
    };
    // A redraw is expected when the length is the same and only digits differ.
    const Case cases[] = {
        {"01:27", "01:26", true},
        {"09:59", "10:00", true},  // every digit changes
        {"00:10", "00:09", true},
        {"new live in 04:59", "new live in 04:58", true},
        {"99:59", "100:00", false},                         // longer: a new label
        {"new live in 00:10", "new life in 00:10", false},  // a letter changed
        {"Full lives", "new live in 05:00", false},
    };
    std::uint64_t key = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        std::string text = c.from;
        Show(text, ++key, 1.0f);
        for (int frame = 0; frame < 3; ++frame) ExpectSameFrame("before");
        // Read after the old text was shown, so the differences below count the change alone.
        const std::uint64_t renders = ticking->Texts().Renders();
        const std::uint64_t redraws = ticking->Texts().Redraws();
        text = c.to;
        Show(text, ++key, 0.7f);
        for (int frame = 0; frame < 3; ++frame) {
            ExpectSameFrame("after");
            // The last command is the fading label, drawn at alpha 0.7, 0.6 and 0.5; both lists
            // must change alike or the frames would differ.
            tickingList.commands.back().color.a -= 0.1f;
            freshList.commands.back().color.a -= 0.1f;
        }
        // Three labels over three frames still add up to one render or one redraw, since they
        // share text, size and key and differ in tint and scale.
        EXPECT_EQ(ticking->Texts().Renders() - renders, c.redrawn ? 0u : 1u);
        EXPECT_EQ(ticking->Texts().Redraws() - redraws, c.redrawn ? 1u : 0u);
    }
    EXPECT_GT(fresh->Texts().Renders(), ticking->Texts().Renders());
    EXPECT_EQ(fresh->Texts().Redraws(), 0u) << "a label that does not tick is rendered anew";
}

TEST_F(TickingLabelTest, ALabelWhoseTextureWasTrimmedIsRenderedAgain) {
    std::string text = "01:27";
    Show(text, 1, 1.0f);
    ExpectSameFrame("shown");
    // The first case above redraws this same change in place; with the cache emptied there is
    // nothing left to redraw, so a full render must follow.
    ticking->Texts().Clear();
    text = "01:26";
    Show(text, 2, 1.0f);
    // Show only fills the lists, so the count cannot move until the next frame is rendered.
    const std::uint64_t renders = ticking->Texts().Renders();
    ExpectSameFrame("after the cache was cleared");
    EXPECT_EQ(ticking->Texts().Renders(), renders + 1);
    EXPECT_EQ(ticking->Texts().Redraws(), 0u);
}

}  // namespace
}  // namespace Engine::Sdl
