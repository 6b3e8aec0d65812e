/*
 * Tests the save notice in two parts: the text wrapping by itself, then the banner's life on a
 * canvas. The wrapping is compared with fixed results and with the overlay's own line length. The
 * banner is built beside a scene node and driven by hand at 60 frames a second until it removes
 * itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/SaveNoticeOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

namespace App {
namespace {

TEST(SaveNoticeOverlay, WrapsAtSpacesWithinTheLineLength) {
    // A line may also break after a slash: at 8, "/a/b/c/" takes 7 characters and "d/" would make
    // 9. A piece with no break point stays whole even when it is too long.
    const struct {
        const char* text;
        std::size_t length;
        const char* wrapped;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"a muchtoolongword b", 5, "a\nmuchtoolongword\nb"},
        {"at /tmp/data/save.db.corrupt-1 now", 14, "at /tmp/data/\nsave.db.corrupt-1\nnow"},
        {"moved to /a/b/c/d/e/f", 8, "moved to\n/a/b/c/\nd/e/f"},
        {"", 5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveNoticeOverlay::Wrap(c.text, c.length), c.wrapped) << c.text;
    }
    const std::string notice =
        "Your saved progress comes from a newer version of the game. It is kept safe, but this "
        "session will not be saved.";
    // Walks the wrapped text line by line, with end at the next line break or at the end of the
    // text.
    for (std::size_t start = 0, end = 0; start <= notice.size(); start = end + 1) {
        const std::string wrapped = SaveNoticeOverlay::Wrap(notice, SaveNoticeOverlay::LineLength);
        end = std::min(wrapped.find('\n', start), wrapped.size());
        EXPECT_LE(end - start, SaveNoticeOverlay::LineLength);
        if (end == wrapped.size()) break;
    }
}

TEST(SaveNoticeOverlay, ShowsTheNoticeAboveTheSceneAndGoesAwayByItself) {
    Engine::UI::Canvas canvas;
    canvas.Root().AddChild("Scene");
    SaveNoticeOverlay::Build(canvas.Root(), "Your saved progress can't be read right now.");
    Engine::UI::Node* banner = canvas.Root().Find("SaveNotice");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(canvas.Root().ChildCount(), 2u);
    const auto* text = banner->Find("Text")->GetComponent<Engine::UI::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Your saved progress can't be read right now.");
    const auto run = [&canvas](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            canvas.RunComponents(1.0f / 60);
            canvas.EndFrame();
        }
    };
    run(7 * 60);
    EXPECT_FALSE(banner->DestroyPending()) << "still showing after 7 s";
    run(2 * 60);
    // Looked up by name again, since the banner pointer may no longer be valid once the node is
    // destroyed.
    EXPECT_EQ(canvas.Root().Find("SaveNotice"), nullptr) << "gone after 8 s";
}

}  // namespace
}  // namespace App
