/*
 * Checks the help panel that is laid over a running level: opening it pauses the countdown,
 * pressing its close button resumes the level and destroys the panel, and taps don't reach what
 * lies below. The fixture makes a session, starts a level and builds the panel under a bare node
 * that takes the place of the game window. The panel is built closed, so each test calls OpenPanel
 * itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialTemplate.h"
#include "game/ui/windows/SettingsWindowTemplate.h"
#include "shell/ui/PressedButton.h"
#include "tests/game/ui/WindowsTestSupport.h"

namespace GameScripts::UI::Testing {
namespace {

class TutorialTest : public WindowsTest {
protected:
    TutorialTest() {
        std::vector<Core::UI::WindowTemplate> list;
        for (int i = 0; i < 3; ++i) list.push_back(Windows::SettingsWindowTemplate(art));
        Windows(std::move(list));
        MakeGame();
        game->CreateNewLevel();
        game->StartLevel();
        screen = &canvas.Root().AddChild("GameWindow");
        screen->Transform().StretchToParent();
        tutorial = &BuildTutorial(*screen, art, ModeColors::From(game->Configurations()), false);
    }

    Levels::Level& Level() { return *game->Level(); }

    Engine::UI::Node* screen = nullptr;
    Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, OpeningPausesTheCountdownAndThePressOfCloseEndsIt) {
    // The token expires when the node is destroyed, so it can be asked after the panel itself may
    // no longer be touched.
    const auto life = tutorial->GetNode().LifeToken();
    tutorial->OpenPanel(*game);
    EXPECT_TRUE(Level().Paused());
    EXPECT_TRUE(tutorial->GetNode().ActiveSelf());
    EXPECT_TRUE(tutorial->HelpBlocker->ActiveSelf());

    // The press alone dismisses it.
    Engine::UI::Node* close = FindNode(canvas.Root(), "Close");
    ASSERT_NE(close, nullptr);
    canvas.Events().Process(
        {Engine::UI::PointerInput::Type::Down, 0, close->Transform().WorldRect().Center()});
    EXPECT_FALSE(Level().Paused());
    EXPECT_FALSE(tutorial->HelpBlocker->ActiveSelf());
    // Destruction is put off until a frame runs, so the token is tested only after this step.
    frames.driver.Advance(1);
    EXPECT_TRUE(life.expired());
}

TEST_F(TutorialTest, ClosingAPanelThatIsNotOpenDoesNothing) {
    // The level is paused by hand, so a ClosePanel that resumed it without having been opened
    // would show up here.
    Level().Pause();
    tutorial->ClosePanel();  // never opened
    EXPECT_TRUE(Level().Paused());
    EXPECT_FALSE(tutorial->GetNode().DestroyPending());

    tutorial->OpenPanel(*game);
    // The button is fetched while the panel is open; no frame runs before it is raised below, so
    // it still exists by then.
    Core::UI::PressedButton& close = *tutorial->Close;
    tutorial->ClosePanel();
    Level().Pause();  // the game paused it for its own reasons since
    tutorial->ClosePanel();
    close.Down.Raise();  // no longer subscribed
    EXPECT_TRUE(Level().Paused());
}

TEST_F(TutorialTest, ItBlocksTapsOnTheBoardBelow) {
    int boardTaps = 0;
    Engine::UI::Node& board = screen->AddChild("board");
    // Index 0 puts the board before the tutorial among its siblings, and so underneath it.
    board.SetSiblingIndex(0);
    board.Transform().StretchToParent();
    board.AddComponent<Engine::UI::Image>();
    auto& button = board.AddComponent<Engine::UI::Button>();
    button.Clicked.Add([&] { ++boardTaps; });
    tutorial->OpenPanel(*game);
    const Engine::UI::Vector2 corner{20, 20};
    canvas.Events().Process({Engine::UI::PointerInput::Type::Down, 0, corner});
    canvas.Events().Process({Engine::UI::PointerInput::Type::Up, 0, corner});
    EXPECT_EQ(boardTaps, 0);
}

}  // namespace
}  // namespace GameScripts::UI::Testing
