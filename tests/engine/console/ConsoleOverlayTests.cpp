/*
 * Drives the on-screen console by tapping the middle of named nodes, and checks what the session
 * holds and whether the game behind it was touched. A tap goes through the canvas's events, fills
 * the session's input line or runs a command, and the result is read back from the overlay's text
 * nodes. Frames are stepped by hand, so a change made straight on the session needs one before its
 * nodes are looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ConsoleSession.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using Engine::ConsoleArguments;
using Engine::ConsoleParameter;
using Engine::ConsoleRegistry;
using Engine::ConsoleSession;
using namespace Engine::UI;

// Finds the first active node called `name` at any depth below `node`.
Node* FindActive(Node& node, const std::string& name) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = node.Child(i);
        // Skipping a child skips its whole branch. A node waiting to be destroyed is still among
        // the children, and could be found in place of a new one with the same name.
        if (!child.ActiveInHierarchy() || child.DestroyPending()) continue;
        if (child.Name() == name) return &child;
        if (Node* found = FindActive(child, name)) return found;
    }
    return nullptr;
}

// Member order matters: `session` and `pick` need `registry` to exist first, and on the way out
// `pick` is dropped while `registry` and `calls` are still there.
struct OverlayFixture : ::testing::Test {
    Engine::TestFrameContext frame;
    Canvas canvas;
    ConsoleRegistry registry;
    ConsoleSession session{registry};
    std::vector<std::string> calls;
    ConsoleRegistry::Registration pick = RegisterPick("picked");
    int gameTaps = 0;
    Engine::Log::Capture log;

    OverlayFixture() {
        canvas.Attach(frame.loop);
        // The game under the console: one button over the whole screen.
        Node& game = canvas.Root().AddChild("Game");
        game.Transform().StretchToParent();
        game.AddComponent<Image>();
        game.AddComponent<Button>().Clicked.Add([this] { ++gameTaps; });
        ConsoleOverlay::Build(canvas.Root(), session);
        frame.driver.Advance(1);
    }

    // The outcome is copied into the handler, so each registration keeps its own word: with
    // "picked", choosing Scroll adds "picked Scroll" to `calls`. The command lasts only while the
    // returned registration is held.
    ConsoleRegistry::Registration RegisterPick(std::string outcome) {
        return registry.Add({"Pick Window",
                             "Choose the lobby",
                             "Config",
                             {ConsoleParameter::Enumeration("window", {"Standard", "Scroll"})},
                             [this, outcome](const ConsoleArguments& a) {
                                 calls.push_back(outcome + " " + a.Text(0));
                                 return outcome;
                             }});
    }

    void Tap(Vector2 point) {
        canvas.Events().Process({PointerInput::Type::Down, 0, point});
        canvas.Events().Process({PointerInput::Type::Up, 0, point});
        frame.driver.Advance(1);
    }
    // A failed ASSERT leaves only this helper; the test itself goes on without the tap.
    void TapNode(const std::string& name) {
        Node* node = FindActive(canvas.Root(), name);
        ASSERT_NE(node, nullptr) << name;
        Tap(node->Transform().WorldRect().Center());
    }
    // A missing node and one without Text both give "?", so a comparison fails instead of
    // following a null pointer.
    std::string TextOf(const std::string& name) {
        Node* node = FindActive(canvas.Root(), name);
        return node != nullptr && node->GetComponent<Text>() ? node->GetComponent<Text>()->GetText()
                                                             : "?";
    }
};

TEST_F(OverlayFixture, AClosedConsoleLetsEveryTapThroughToTheGame) {
    Tap({540, 960});
    EXPECT_EQ(gameTaps, 1);
    EXPECT_EQ(FindActive(canvas.Root(), "Pick Window"), nullptr);
}

TEST_F(OverlayFixture, ATesterPicksACommandAndItsArgumentByTapping) {
    session.SetOpen(true);
    frame.driver.Advance(1);
    EXPECT_EQ(TextOf("Name"), "\"Pick Window\" window: Standard|Scroll");
    EXPECT_EQ(TextOf("Description"), "Choose the lobby");

    // The name goes in quoted because it holds a space, and a space follows it, ready for the next
    // word.
    TapNode("Pick Window");
    EXPECT_EQ(session.Input(), "\"Pick Window\" ");
    TapNode("Scroll#Pick Window");
    EXPECT_EQ(session.Input(), "\"Pick Window\" Scroll ");
    TapNode("runButton");
    EXPECT_EQ(calls, std::vector<std::string>{"picked Scroll"});
    EXPECT_EQ(gameTaps, 0);  // the console's panel keeps every tap off the game
    EXPECT_EQ(TextOf("Output1"), "picked");

    TapNode("closeButton");
    EXPECT_FALSE(session.IsOpen());
    Tap({540, 960});
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(OverlayFixture, TheListFollowsCommandsRegisteredAgainByANewScene) {
    session.SetOpen(true);
    frame.driver.Advance(1);
    // Clearing needs its own statement: in a single assignment the new command would be added
    // first, while its name was still taken, and Add throws on that.
    pick = {};  // the scene goes, and its successor registers its own command
    pick = RegisterPick("reloaded");
    frame.driver.Advance(2);
    TapNode("Pick Window");
    session.AppendWord("Standard");
    (void)session.Submit();
    EXPECT_EQ(calls, std::vector<std::string>{"reloaded Standard"});
}

}  // namespace
