/*
 * Follows a scripted tap from text to a point on the canvas. ParseScript turns lines into
 * commands, ScriptRunner plays them frame by frame against a host that only takes notes, and
 * FindNodeTarget is tried on a real canvas with an opened window. The runner expects BeforeFrame
 * and AfterFrame in turn, the second with the seconds that passed. The safe area tests stand
 * apart: they parse four insets and turn them into a rectangle inside the game's viewport.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SafeAreaInsets.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/RectTransform.h"
#include "shell/ui/WindowBase.h"

namespace App {
namespace {

using Kind = ScriptCommand::Kind;

TEST(TapCommands, ParseWithTheirArgumentsAndRefuseWhatTheyCannotUse) {
    auto parsed = ParseScript(
        "tap-node LobbyWindow/playGameButton\ntap-difference 3\ntap-difference 5 bottom\n",
        "s.txt");
    ASSERT_TRUE(parsed.Ok()) << parsed.ErrorMessage();
    ASSERT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)[0].kind, Kind::TapNode);
    EXPECT_EQ((*parsed)[0].argument, "LobbyWindow/playGameButton");
    EXPECT_EQ((*parsed)[1].kind, Kind::TapDifference);
    EXPECT_EQ((*parsed)[1].difference, 3);
    // The line names no picture, so the parser itself fills in "top".
    EXPECT_EQ((*parsed)[1].argument, "top");
    EXPECT_EQ((*parsed)[2].argument, "bottom");
    EXPECT_EQ((*parsed)[2].line, 3);

    // Each bad line comes second, after a valid wait, so the error has to count lines to say 2.
    // The cases lack the slash or one side of it, put a space in a node name, or give a difference
    // that is absent, 0, not a number, or followed by an unknown picture or one word too many.
    for (const char* bad :
         {"tap-node playGameButton", "tap-node /x", "tap-node Lobby/", "tap-node A/b c",
          "tap-difference", "tap-difference 0", "tap-difference two", "tap-difference 1 left",
          "tap-difference 1 top more"}) {
        auto refused = ParseScript(std::string("wait 1\n") + bad, "s.txt");
        ASSERT_FALSE(refused.Ok()) << bad;
        EXPECT_NE(refused.ErrorMessage().find("s.txt: line 2: expected 'tap-"), std::string::npos)
            << refused.ErrorMessage();
    }
}

// Writes down what the runner asks, in order, and answers with fixed points, so a test can compare
// a single list. Keys, screenshots and cheats leave no note.
class AimingHost final : public IScriptHost {
public:
    std::vector<std::string> notes;
    bool findable = true;

    // Only Down is told apart; another type, a move included, would be noted as "up".
    void ScriptPointer(Engine::UI::PointerInput::Type type, int id, float x, float y) override {
        notes.push_back(fmt::format(
            "{} {} {} {}", type == Engine::UI::PointerInput::Type::Down ? "down" : "up", id, x, y));
    }
    void ScriptKey(std::string_view) override {}
    void ScriptScreenshot(const std::filesystem::path&) override {}
    void ScriptQuit() override { notes.push_back("quit"); }
    // The note comes before the failure is returned, so failed lookups can be counted too.
    Engine::Result<Engine::UI::Vector2> ScriptFindNode(std::string_view what) override {
        notes.push_back(fmt::format("find {}", what));
        if (!findable) return Engine::Result<Engine::UI::Vector2>::Failure("no open window 'X'");
        return Engine::UI::Vector2{100, 200};
    }
    Engine::Result<Engine::UI::Vector2> ScriptFindDifference(int n, bool bottom) override {
        notes.push_back(fmt::format("difference {} {}", n, bottom ? "bottom" : "top"));
        return Engine::UI::Vector2{10, 20};
    }
    Engine::Result<std::string> ScriptCheat(const std::vector<std::string>&) override {
        return std::string();
    }
};

TEST(TapCommands, TapWhereTheHostAimsAndReleaseOneFrameLater) {
    auto parsed = ParseScript("tap-node A/b\ntap-difference 2 bottom\n", "s");
    ScriptRunner runner(*parsed);
    AimingHost host;
    // Four frames are enough for both taps. The notes show one lookup just before each press, and
    // the release using the same point without a second lookup.
    for (int frame = 0; frame < 4; ++frame) {
        runner.BeforeFrame(host);
        runner.AfterFrame(0.1f);
    }
    EXPECT_EQ(host.notes,
              (std::vector<std::string>{"find A/b", "down 0 100 200", "up 0 100 200",
                                        "difference 2 bottom", "down 0 10 20", "up 0 10 20"}));
    EXPECT_TRUE(runner.Finished());
}

TEST(TapCommands, ATargetThatIsNotThereFailsTheRunNamingTheLine) {
    auto parsed = ParseScript("wait 0\n\ntap-node X/y\nquit\n", "s");
    ScriptRunner runner(*parsed);
    AimingHost host;
    host.findable = false;
    int frame = 0;
    // The cap of 1000 ends the loop even if the runner never finishes, and `frame` is left holding
    // the number of frames played. At 0.1 seconds a frame, ten seconds give 100 lookups, and the
    // final one makes 101.
    for (; frame < 1000 && !runner.Finished(); ++frame) {
        runner.BeforeFrame(host);
        runner.AfterFrame(0.1f);
    }
    // Looked for before each of the frames of ten seconds, and once more when they are over.
    std::vector<std::string> expected(101, "find X/y");
    expected.push_back("quit");
    EXPECT_EQ(host.notes, expected);
    EXPECT_EQ(frame, 101);
    EXPECT_EQ(runner.Failure(), "line 3: no open window 'X'");
}

TEST(SafeAreaOption, ParsesFourInsetsAndRefusesTheRest) {
    auto insets = ParseSafeArea("0,132,8,102");
    ASSERT_TRUE(insets.Ok());
    EXPECT_EQ(*insets, (Core::Scenes::SafeAreaInsets{0, 132, 8, 102}));
    // Refused are an empty text, three or five numbers, letters, a negative inset, an empty field
    // and a space before a comma.
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "-1,0,0,0", "1,,3,4", "1 ,2,3,4"}) {
        EXPECT_FALSE(ParseSafeArea(bad).Ok()) << bad;
    }
}

TEST(SafeAreaOption, InsetsBecomeTheViewportsSafeRectangle) {
    // A window the shape of the game: the viewport is all of it.
    const Engine::Sdl::Viewport whole{0, 0, 1080, 1920};
    // Insets run left, top, right, bottom, while the rectangle's y counts up from the bottom. The
    // bottom inset of 102 therefore becomes y, and the height left is 1920 - 132 - 102 = 1686.
    EXPECT_EQ(SafeAreaInViewport({0, 132, 0, 102}, whole, 1080, 1920, 1),
              (Engine::UI::Rect{0, 102, 1080, 1920 - 132 - 102}));
    // A taller window letterboxes the game: insets that fall in the bars cost nothing, the
    // rest is clipped to the viewport. 1080 x 2340 shows a 1080 x 1920 viewport 210 from top.
    const Engine::Sdl::Viewport tall{0, 210, 1080, 1920};
    // The bar below is 2340 - 210 - 1920 = 210 high, like the one above, so 132 and 102 both end
    // inside the bars.
    EXPECT_EQ(SafeAreaInViewport({0, 132, 0, 102}, tall, 1080, 2340, 1),
              (Engine::UI::Rect{0, 0, 1080, 1920}));
    // Only the part beyond a bar counts: 300 - 210 = 90 off the top and 260 - 210 = 50 off the
    // bottom, leaving y at 50 and a height of 1780.
    EXPECT_EQ(SafeAreaInViewport({0, 300, 0, 260}, tall, 1080, 2340, 1),
              (Engine::UI::Rect{0, 50, 1080, 1920 - 50 - 90}));
    // A window at half the output's density: insets count twice in output pixels.
    EXPECT_EQ(SafeAreaInViewport({10, 20, 30, 40}, whole, 1080, 1920, 2),
              (Engine::UI::Rect{20, 80, 1080 - 20 - 60, 1920 - 80 - 40}));
    // Insets that meet leave nothing.
    EXPECT_EQ(SafeAreaInViewport({0, 1000, 0, 1000}, whole, 1080, 1920, 1).height, 0);
}

// WindowBase with its constructors and nothing added, which is enough to open it and look inside.
class Plain final : public Core::UI::WindowBase {
public:
    using WindowBase::WindowBase;
};

TEST(NodeTarget, TheFirstActiveNodeOfThatNameInsideTheOpenWindow) {
    Engine::UI::Canvas canvas;
    Engine::UI::Node& root = canvas.Root().AddChild("LobbyWindow");
    root.Transform().StretchToParent();
    Engine::UI::Node& content = root.AddChild("content");
    content.Transform().StretchToParent();
    auto& window = root.AddComponent<Plain>();
    window.SetContent(&content);

    // An inactive node of the wanted name comes first in the tree, so the lookup has to pass over
    // it and go down into `bar` for the active one.
    Engine::UI::Node& hidden = content.AddChild("button");
    hidden.SetActive(false);
    Engine::UI::Node& bar = content.AddChild("bar");
    bar.Transform().StretchToParent();
    Engine::UI::Node& deep = bar.AddChild("button");
    // With anchors and pivot in the lower left corner, the place does not depend on the canvas
    // size. The node spans 100 to 300 across and 300 to 340 up, so its centre is (200, 320).
    auto& t = deep.Transform();
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    t.SetAnchoredPosition({100, 300});
    t.SetSizeDelta({200, 40});

    EXPECT_FALSE(FindNodeTarget(canvas, "LobbyWindow", "button").Ok());  // not open yet
    window.Open();
    auto found = FindNodeTarget(canvas, "LobbyWindow", "button");
    ASSERT_TRUE(found.Ok()) << found.ErrorMessage();
    EXPECT_FLOAT_EQ(found->x, 200);
    EXPECT_FLOAT_EQ(found->y, 320);
    // An open window without the node and a window that is not open give different messages, so a
    // failed script tells which half of its target was wrong.
    auto missing = FindNodeTarget(canvas, "LobbyWindow", "playGameButton");
    EXPECT_EQ(missing.ErrorMessage(), "window 'LobbyWindow' has no active node 'playGameButton'");
    EXPECT_EQ(FindNodeTarget(canvas, "GameWindow", "button").ErrorMessage(),
              "no open window 'GameWindow'");
    EXPECT_EQ(FindDifferenceTarget(canvas, 1, false).ErrorMessage(), "no level is shown");
    canvas.Clear();
}

}  // namespace
}  // namespace App
