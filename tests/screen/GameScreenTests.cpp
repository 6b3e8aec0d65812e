#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "game/LiveController.h"
#include "game/ui/hud/CountdownLabel.h"
#include "game/ui/hud/HintButton.h"
#include "game/ui/hud/LevelPath.h"
#include "game/ui/windows/CloseWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/ModeColors.h"
#include "game/ui/windows/NoLiveWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/ui/windows/WindowGameScreens.h"
#include "tests/screen/ScreenFixture.h"

namespace GameScripts::UI::Windows::Testing {
namespace {

using Engine::UI::Color;
using State = Level::LevelState;

// The expected mode colours are written out here, apart from the ones the game computes, so a
// change of the game's colours shows up as a failure.
Color Light() {
    return {1.0f, 244 / 255.0f, 224 / 255.0f, 1};
}
Color Dark() {
    return {30 / 255.0f, 34 / 255.0f, 53 / 255.0f, 1};
}

// The tolerance of 0.002 is about half of one 8-bit step (1/255 is about 0.0039), so it absorbs
// float rounding but not a channel that is one step off.
void ExpectNear(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 0.002f);
    EXPECT_NEAR(a.g, b.g, 0.002f);
    EXPECT_NEAR(a.b, b.b, 0.002f);
    EXPECT_NEAR(a.a, b.a, 0.002f);
}

const Engine::UI::Text& TimerText(GameWindow& w) {
    return w.GetParts().timer->Label();
}

TEST_F(ScreenTest, OpeningShowsTheLevelAndFollowsIt) {
    world.store.SetInt("Hints", 2);
    GameWindow& w = PlayPastTutorial();
    EXPECT_TRUE(IsOpen<GameWindow>());
    EXPECT_EQ(w.GetParts().levelNumber->GetText(), "LVL 1");
    // The label rounds down: a 90 s level that has run for two frames already reads 01:29.
    EXPECT_EQ(TimerText(w).GetText(), "01:29");   // two frames in
    ExpectNear(TimerText(w).GetColor(), Dark());  // light mode: the dark ink
    EXPECT_EQ(w.GetParts().useHintButton->GetParts().hintsCount->GetText(), "2");
    EXPECT_TRUE(w.GetParts().useHintButton->GetParts().hintsCountImage->ActiveSelf());
    EXPECT_FALSE(w.GetParts().useHintButton->GetParts().hintsAdsImage->ActiveSelf());
    // One line in the log means one subscription; a second would make the screen handle each level
    // event twice.
    EXPECT_EQ(LogLines("Subscribe"), 1);
    EXPECT_TRUE(w.LevelSubscribed());
    EXPECT_EQ(ScreensOpened(), (std::vector<std::string>{"Game"}));

    Seconds(15.2);
    // 90 - 15.2 leaves 74.8 s, less the frames already played, which the label cuts to 1 minute
    // 14.
    EXPECT_EQ(TimerText(w).GetText(), "01:14");
    FindDifference(2);
    EXPECT_EQ(CurrentLevel().DifferentCount(), 1);
    EXPECT_FLOAT_EQ(w.GetParts().levelPath->Progress().Value(), 0.25f);
}

// A tuning whose wrong tap costs 7.5 s.
class PenaltyScreenTest : public ScreenTest {
protected:
    // WithPenalty is static because it is called before the base class has been constructed.
    PenaltyScreenTest() : ScreenTest(WithPenalty()) {}
    static std::string WithPenalty() {
        std::string config = GameScripts::Testing::StandardConfig;
        const std::string from = "\"time_penalty\": 5";
        // The text must match the standard config to the character. If it didn't, find would
        // return npos and replace would throw std::out_of_range, so the fixture can't quietly run
        // with the old penalty.
        config.replace(config.find(from), from.size(), "\"time_penalty\": 7.5");
        return config;
    }
};

TEST_F(PenaltyScreenTest, TheWrongTapFlashShowsThePenaltyTheTuningSets) {
    GameWindow& w = PlayPastTutorial();
    ASSERT_NE(w.GetParts().penaltyFlash, nullptr);
    EXPECT_EQ(w.GetParts().penaltyFlash->GetText(), "-7.5");
    const float before = CurrentLevel().Timer();
    // A point 300 units to the right of the marker lies outside the difference, which makes this a
    // wrong tap.
    TapAt(TopMarker(0) + Vector2{300, 0});
    // No frame runs between the two readings, so the drop of 7.5 s is the penalty alone.
    EXPECT_FLOAT_EQ(before - CurrentLevel().Timer(), 7.5f);
}

TEST_F(ScreenTest, EveryControlOfTheGameScreenStaysInsideTheSafeArea) {
    // A notch of 132 pixels at the top, a home bar of 102 at the bottom.
    const Engine::UI::Rect safe{0, 102, 1080, 1920 - 132 - 102};
    canvas.SetSafeArea(safe);
    GameWindow& w = PlayPastTutorial();
    std::vector<Engine::UI::Button*> buttons;
    w.GetNode().GetComponentsInChildren(buttons);
    // Guards the loop below, which would pass without checking much if the search found few or no
    // buttons.
    ASSERT_GE(buttons.size(), 4u);
    // The two labels aren't buttons, so they are added by hand to the nodes under test.
    std::vector<const Engine::UI::Node*> shown{&w.GetParts().levelNumber->GetNode(),
                                               &w.GetParts().timer->GetNode()};
    for (const Engine::UI::Button* button : buttons) shown.push_back(&button->GetNode());
    for (const Engine::UI::Node* node : shown) {
        const Engine::UI::Rect r = node->Transform().WorldRect();
        EXPECT_GE(r.y, safe.y) << node->Name();
        EXPECT_LE(r.y + r.height, safe.y + safe.height) << node->Name();
        EXPECT_GE(r.x, safe.x) << node->Name();
        EXPECT_LE(r.x + r.width, safe.x + safe.width) << node->Name();
    }
}

TEST_F(ScreenTest, TheGameScreenFadesInEachTimeItOpens) {
    // Marks the tutorial as already seen, so its panel doesn't open over the fade.
    world.store.SetInt(GameWindow::TutorialKey, 1);
    game->CreateNewLevel();
    // The window is opened here step by step and not through the fixture's play helpers, so the
    // very first frame of the fade can still be looked at.
    screen = &windows->Open<GameWindow>(std::make_shared<GameIntent>(*game));
    game->StartLevel();
    auto& fade = *screen->Content()->GetComponent<Engine::UI::CanvasGroup>();
    Frames(1);
    EXPECT_LT(fade.Alpha(), 0.5f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1.0f);
}

TEST_F(ScreenTest, TutorialOncePerInstallation) {
    Play();
    EXPECT_EQ(screens.tutorialsOpened, 1);
    EXPECT_EQ(world.store.GetInt("Tutorial", 0), 1);
    // The level waits for the panel.
    Seconds(5);
    // The full 90 s are left after five seconds, so the pause begins before the countdown loses
    // any time.
    EXPECT_FLOAT_EQ(CurrentLevel().Timer(), 90);
    screens.CloseTutorial();
    Seconds(1);
    EXPECT_LT(CurrentLevel().Timer(), 90);

    // Back to the lobby and in again: no tutorial.
    Engine::Forget(screen->OpenLobby());
    Frames(2);
    Play();
    EXPECT_EQ(screens.tutorialsOpened, 1);
}

TEST_F(ScreenTest, WarningAtTenSecondsOncePerLevelAndClearedByANewAttempt) {
    GameWindow& w = PlayPastTutorial();
    // The warning's threshold is approached from above here, then crossed by the next 0.2 s, which
    // brings the countdown from about 10.1 s to just under 10.
    Seconds(79.9);  // 10.1 s left
    EXPECT_EQ(Played("Clock"), 0);
    ExpectNear(TimerText(w).GetColor(), Dark());
    Seconds(0.2);
    EXPECT_EQ(Played("Clock"), 1);
    EXPECT_EQ(TimerText(w).GetColor(), (Color{1, 0, 0, 1}));
    Seconds(5);
    // Five more seconds below the threshold play no second sound, so the warning fires on the
    // crossing and not on each tick.
    EXPECT_EQ(Played("Clock"), 1);

    LoseByTime();
    ASSERT_TRUE(IsOpen<LoseWindow>());
    Seconds(0.5);
    Tap(In("LoseWindow", "restartButton"));
    Seconds(0.5);
    EXPECT_EQ(w.GetParts().levelNumber->GetText(), "LVL 1");
    EXPECT_EQ(TimerText(w).GetText(), "01:29");  // a fresh 90 s, half a second in
    ExpectNear(TimerText(w).GetColor(), Dark());
    // With the half second above this makes 81.5 s, leaving 8.5 of the fresh 90. The second sound
    // shows that the new attempt armed the warning again.
    Seconds(81);
    EXPECT_EQ(Played("Clock"), 2);
}

TEST_F(ScreenTest, HintsAtZeroAddThreeAndRevealNothingThenTheNextPressReveals) {
    world.store.SetInt("Hints", 0);
    GameWindow& w = PlayPastTutorial();
    const auto& hint = w.GetParts().useHintButton->GetParts();
    EXPECT_TRUE(hint.hintsAdsImage->ActiveSelf());
    EXPECT_FALSE(hint.hintsCountImage->ActiveSelf());

    // At zero the press only refills, from 0 to 3: no hint appears on the board and no use is
    // reported. The next press is the one that spends, taking 3 to 2.
    Tap(hint.button->GetNode());
    EXPECT_EQ(world.store.GetInt("Hints", -1), 3);
    EXPECT_EQ(hint.hintsCount->GetText(), "3");
    EXPECT_TRUE(hint.hintsCountImage->ActiveSelf());
    EXPECT_FALSE(Board().ActiveHint());
    EXPECT_EQ(Sent("use_hint"), 0);

    Tap(hint.button->GetNode());
    EXPECT_TRUE(Board().ActiveHint());
    EXPECT_EQ(hint.hintsCount->GetText(), "2");
    EXPECT_EQ(Sent("use_hint"), 1);
    // A second press while the hint shows uses none but is still reported.
    Tap(hint.button->GetNode());
    EXPECT_EQ(hint.hintsCount->GetText(), "2");
    EXPECT_EQ(Sent("use_hint"), 2);
}

TEST_F(ScreenTest, BounceWaitRestartsOnEveryFind) {
    GameWindow& w = PlayPastTutorial();
    HUD::HintButton& hint = *w.GetParts().useHintButton;
    Seconds(9.5);
    FindDifference(0);
    // 19 s have passed in all but only 9.5 since the find, so the missing bounce shows that the
    // find restarted the wait. The next 0.7 s brings it to 10.2, past its end.
    Seconds(9.5);
    EXPECT_FALSE(hint.Bouncing());
    Seconds(0.7);
    EXPECT_TRUE(hint.Bouncing());
    FindDifference(1);
    // A find during the bounce stops it and starts the wait over.
    EXPECT_FALSE(hint.Bouncing());
    EXPECT_TRUE(hint.Waiting());
}

TEST_F(ScreenTest, WinWaitsThreeSecondsThenTheWinWindowLeadsToTheNextLevel) {
    GameWindow& w = PlayPastTutorial();
    FindAll();
    EXPECT_EQ(CurrentLevel().State(), State::Won);
    // The win is saved as soon as the last difference is found, not when the win window opens.
    // Leaving during the pause therefore keeps it.
    EXPECT_EQ(world.store.GetInt("Level", 0), 1);
    EXPECT_EQ(LogLines("Unsubscribe"), 1);
    EXPECT_FALSE(w.LevelSubscribed());
    // Five found: the hint button does nothing in the pause.
    const int hints = world.store.GetInt("Hints", 0);
    Tap(w.GetParts().useHintButton->GetNode());
    EXPECT_EQ(world.store.GetInt("Hints", 0), hints);
    EXPECT_EQ(Sent("use_hint"), 0);

    // The pause is bracketed: nothing after 2.9 s, the window and its sound after 3.1.
    Seconds(2.9);
    EXPECT_FALSE(IsOpen<WinWindow>());
    EXPECT_EQ(Played("GameWin"), 0);
    Seconds(0.2);
    ASSERT_TRUE(IsOpen<WinWindow>());
    EXPECT_EQ(Played("GameWin"), 1);
    EXPECT_EQ(In("WinWindow", "levelNumber").GetComponent<Engine::UI::Text>()->GetText(), "1");

    Seconds(0.5);
    Tap(In("WinWindow", "nextLevelButton"));
    Tap(In("WinWindow", "nextLevelButton"));  // a second tap while it goes: one next level
    Seconds(0.5);
    EXPECT_FALSE(IsOpen<WinWindow>());
    EXPECT_EQ(CurrentLevel().LevelNumber(), 2);
    EXPECT_EQ(CurrentLevel().State(), State::Started);
    EXPECT_EQ(w.GetParts().levelNumber->GetText(), "LVL 2");
    // One report for the first level and one for the second; a next level started twice by the
    // double tap would give three.
    EXPECT_EQ(Sent("start_level"), 2);
    EXPECT_EQ(LogLines("Subscribe"), 2);
    EXPECT_FLOAT_EQ(w.GetParts().levelPath->Progress().Value(), 0);
}

TEST_F(ScreenTest, ALevelThatCannotBeDecodedSaysSoTakesNoLifeAndTheNextLevelFollows) {
    GameWindow& w = PlayPastTutorial();
    Seconds(3);
    // The id is kept because the level's number can't tell the two apart: the replacement starts
    // at the same place and is also shown as LVL 1.
    const std::string id = CurrentLevel().LevelId();
    const int health = world.store.GetInt("Health", 0);
    ASSERT_TRUE(game->LevelCannotBePlayed(*CurrentLevel().TopImage(), "has a damaged picture",
                                          "Its picture is damaged."));
    // Said over the board; the level is let go, and no window or sound of a loss follows.
    ASSERT_NE(w.GetParts().levelNoticePanel, nullptr);
    EXPECT_TRUE(w.GetParts().levelNoticePanel->ActiveInHierarchy());
    EXPECT_EQ(w.GetParts().levelNotice->GetText(), "Its picture is damaged.");
    EXPECT_FALSE(w.LevelSubscribed());
    // The notice stays for between 2.4 and 2.6 s: here the level is already out of play but the
    // next hasn't begun, and 0.2 s later it has.
    Seconds(2.4);
    EXPECT_EQ(CurrentLevel().State(), State::None);
    EXPECT_FALSE(IsOpen<LoseWindow>());
    EXPECT_EQ(Played("GameLose"), 0);
    // Once read, the next level starts at the same place in the progress.
    Seconds(0.2);
    EXPECT_EQ(CurrentLevel().State(), State::Started);
    EXPECT_NE(CurrentLevel().LevelId(), id);
    EXPECT_EQ(w.GetParts().levelNumber->GetText(), "LVL 1");
    EXPECT_FALSE(w.GetParts().levelNoticePanel->ActiveInHierarchy());
    EXPECT_TRUE(w.LevelSubscribed());
    EXPECT_EQ(world.store.GetInt("Health", 0), health);
    EXPECT_EQ(ScreensOpened(), (std::vector<std::string>{"Game"}));
}

TEST_F(ScreenTest, BackInThePauseAfterAWinGoesToTheLobbyAndNoWinWindowFollows) {
    GameWindow& w = PlayPastTutorial();
    FindAll();
    // One second in is well inside the three-second pause before the win window, which is the
    // moment under test.
    Seconds(1);
    Tap(w.GetParts().backButton->GetNode());
    EXPECT_EQ(screens.lobbiesOpened, 1);
    EXPECT_FALSE(IsOpen<CloseWindow>());  // no prompt
    EXPECT_FALSE(w.IsOpened());
    // Five seconds after the win the delayed window would long have opened, so its wait must have
    // been dropped when the screen closed.
    Seconds(4);
    EXPECT_FALSE(IsOpen<WinWindow>());
    EXPECT_EQ(Played("GameWin"), 0);
    EXPECT_EQ(ScreensOpened(), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(world.store.GetInt("Level", 0), 1);  // the win still counts
}

TEST_F(ScreenTest, SkipMovesOnAndIsRefusedInThePauseAfterAWin) {
    GameWindow& w = PlayPastTutorial();
    Tap(w.GetParts().skipLevelButton->GetNode());
    EXPECT_EQ(Sent("skip_level"), 1);
    EXPECT_EQ(CurrentLevel().LevelNumber(), 2);
    EXPECT_EQ(w.GetParts().levelNumber->GetText(), "LVL 2");
    EXPECT_TRUE(w.LevelSubscribed());
    Frames(1);
    FindAll();
    // The skip moved the progress from 0 to 1 and this win moves it to 2. The refused skip below
    // must leave it there.
    EXPECT_EQ(world.store.GetInt("Level", 0), 2);
    Tap(w.GetParts().skipLevelButton->GetNode());
    EXPECT_EQ(Sent("skip_level"), 1);
    EXPECT_EQ(world.store.GetInt("Level", 0), 2);
}

TEST_F(ScreenTest, LossWithLivesLeftOffersRestartCloseAndSolution) {
    PlayPastTutorial();
    LoseByTime();
    EXPECT_EQ(Played("GameLose"), 1);
    ASSERT_TRUE(IsOpen<LoseWindow>());
    // The loss takes one life from the full five.
    EXPECT_EQ(world.store.GetInt("Health", 0), 4);

    // The solution: every difference shown, the level won, the win window with its number.
    Seconds(0.5);
    Tap(In("LoseWindow", "solutionButton"));
    Seconds(0.5);
    EXPECT_FALSE(IsOpen<LoseWindow>());
    EXPECT_EQ(CurrentLevel().State(), State::Won);
    EXPECT_EQ(world.store.GetInt("Level", 0), 1);
    Seconds(3.1);
    ASSERT_TRUE(IsOpen<WinWindow>());
    EXPECT_EQ(In("WinWindow", "levelNumber").GetComponent<Engine::UI::Text>()->GetText(), "1");
    // The whole list is compared, so the order of the screens counts and no extra opening slips
    // through.
    EXPECT_EQ(ScreensOpened(), (std::vector<std::string>{"Game", "Lose", "Win"}));
}

// What the win and lose windows say: stars and the trophy only for a level the player solved.
TEST_F(ScreenTest, TheWinWindowSaysWhenTheSolutionWasShownAndTheLoseWindowThatALifeWent) {
    auto text = [&](const char* window, const char* name) {
        return In(window, name).GetComponent<Engine::UI::Text>()->GetText();
    };
    auto rewardsShown = [&] {
        int shown = 0;
        for (const char* name : {"star0", "star1", "star2", "trophy"}) {
            // ActiveSelf adds 1 for a node that is shown and 0 for one that is hidden, so the
            // total is 4 when the three stars and the trophy are all there.
            shown += In("WinWindow", name).ActiveSelf();
        }
        return shown;
    };
    PlayPastTutorial();
    LoseByTime();
    ASSERT_TRUE(IsOpen<LoseWindow>());
    EXPECT_EQ(text("LoseWindow", "lifeLost"), "You lost a life");
    Seconds(0.5);
    Tap(In("LoseWindow", "solutionButton"));
    // Covers the lose window's pop-out and the three-second pause before the win window.
    Seconds(3.6);
    ASSERT_TRUE(IsOpen<WinWindow>());
    EXPECT_EQ(text("WinWindow", "title"), "Solved with help");
    EXPECT_EQ(rewardsShown(), 0);
    EXPECT_TRUE(In("WinWindow", "helpedMark").ActiveSelf());

    // The next level, found by the player: the stars and the trophy pop in.
    Tap(In("WinWindow", "nextLevelButton"));
    Seconds(1);
    FindAll();
    // Just past the three-second pause, so the window is open but its first star is still near the
    // start of its growth. A longer wait would miss the small scale checked below.
    Seconds(3.05);
    ASSERT_TRUE(IsOpen<WinWindow>());
    EXPECT_EQ(text("WinWindow", "title"), "Well done!");
    EXPECT_EQ(rewardsShown(), 4);
    EXPECT_FALSE(In("WinWindow", "helpedMark").ActiveSelf());
    EXPECT_LT(In("WinWindow", "star0").Transform().LocalScale().x, 0.5f) << "still to arrive";
    Seconds(1.5);
    for (const char* name : {"star0", "star1", "star2", "trophy"}) {
        EXPECT_FLOAT_EQ(In("WinWindow", name).Transform().LocalScale().x, 1.0f) << name;
    }
}

TEST_F(ScreenTest, LoseWindowCloseGoesToTheLobbyAndTheBackKeyIsClose) {
    PlayPastTutorial();
    LoseByTime();
    Seconds(0.5);
    // The back key is taken as the close button, so one press removes the lose window and then the
    // game screen beneath it.
    EXPECT_TRUE(windows->HandleBackKey());
    Seconds(0.5);
    EXPECT_FALSE(IsOpen<LoseWindow>());
    EXPECT_FALSE(IsOpen<GameWindow>());
    EXPECT_EQ(screens.lobbiesOpened, 1);
}

TEST_F(ScreenTest, AHintShownWhenTheLevelIsLostIsHiddenWithTheLoss) {
    world.store.SetInt("Hints", 3);
    GameWindow& w = PlayPastTutorial();
    Tap(w.GetParts().useHintButton->GetNode());
    ASSERT_TRUE(Board().ActiveHint());
    LoseByTime();
    EXPECT_FALSE(Board().ActiveHint());
    Seconds(0.5);
    Tap(In("LoseWindow", "restartButton"));
    Seconds(0.5);
    EXPECT_FALSE(Board().ActiveHint());
    // The new attempt's hint press shows a new hint and uses one.
    Tap(w.GetParts().useHintButton->GetNode());
    EXPECT_TRUE(Board().ActiveHint());
    // Three hints at the start, one used before the loss and one in the new attempt, leave one.
    // Had the old hint survived, this press would have spent nothing and two would remain.
    EXPECT_EQ(world.store.GetInt("Hints", 0), 1);
}

TEST_F(ScreenTest, LastLifeLostOpensTheNoLivesWindowWhoseRewardRestartsTheLevel) {
    // Four hits bring the five lives down to one, so the loss below takes the last.
    for (int i = 0; i < 4; ++i) game->LiveController().HitHealth();
    PlayPastTutorial();
    LoseByTime();
    ASSERT_TRUE(IsOpen<NoLiveWindow>());
    EXPECT_FALSE(IsOpen<LoseWindow>());
    EXPECT_TRUE(game->LiveController().IsEmpty());
    // During the pop-in the buttons are not live yet.
    Tap(In("NoLiveWindow", "rewardButton"));
    // The tap was ignored: a reward granted during the pop-in would show one life here.
    EXPECT_EQ(game->LiveController().Lives(), 0);
    Seconds(0.5);
    Tap(In("NoLiveWindow", "rewardButton"));
    Tap(In("NoLiveWindow", "rewardButton"));  // a second tap while it goes: one life
    Seconds(0.5);
    EXPECT_FALSE(IsOpen<NoLiveWindow>());
    EXPECT_EQ(game->LiveController().Lives(), 1);
    EXPECT_EQ(CurrentLevel().LevelNumber(), 1);
    EXPECT_EQ(CurrentLevel().State(), State::Started);

    // Lost again: the same window instance, one life per reward.
    LoseByTime();
    // The window is used a second time, so whatever blocked the double tap in the first round has
    // to be reset when it opens again.
    ASSERT_TRUE(IsOpen<NoLiveWindow>());
    Seconds(0.5);
    Tap(In("NoLiveWindow", "rewardButton"));
    Seconds(0.5);
    EXPECT_EQ(game->LiveController().Lives(), 1);

    LoseByTime();
    Seconds(0.5);
    Tap(In("NoLiveWindow", "closeButton"));
    Seconds(0.5);
    EXPECT_EQ(screens.lobbiesOpened, 1);
    // Closing gives nothing back, unlike the reward, so the player reaches the lobby with no
    // lives.
    EXPECT_EQ(game->LiveController().Lives(), 0);
}

// Over each pop-up the game screen can leave for the lobby: the pop-up goes, then the screen,
// and exactly one lobby stays open on top.
TEST_F(ScreenTest, OpenLobbyOverEveryPopUpLeavesOneLobbyOnTop) {
    // The lobby becomes a real window here, so that it takes part in the manager's stack and can
    // be found on top of it.
    screens.lobbyIsAWindow = true;
    windows->RegisterWindow(0);  // the lobby's place in the list
    const std::vector<std::string> popUps = {"lose", "no lives", "quit prompt"};
    for (const std::string& popUp : popUps) {
        // The last life goes on the no-lives window's level; the others have lives to spare.
        LiveController& lives = game->LiveController();
        // The passes share one session, so the lives carry over: the first takes 5 to 4, the
        // second is brought down to 1 and loses it, and the third starts at 0 and is topped up.
        if (popUp == "no lives") {
            while (lives.Lives() > 1) lives.HitHealth();
        } else if (lives.Lives() < 2) {
            lives.AddHealth(5);
        }
        GameWindow& w = PlayPastTutorial();
        if (popUp == "quit prompt") {
            Tap(w.GetParts().backButton->GetNode());
        } else {
            LoseByTime();
        }
        Seconds(0.5);
        // The game screen and one pop-up above it.
        ASSERT_EQ(windows->OpenedWindows().size(), 2u) << popUp;
        // The counter runs on through the passes, so each compares with its own starting value.
        const int before = screens.lobbiesOpened;
        Engine::Forget(w.OpenLobby());
        Seconds(1);
        EXPECT_EQ(screens.lobbiesOpened, before + 1) << popUp;
        ASSERT_EQ(windows->OpenedWindows().size(), 1u) << popUp;
        EXPECT_NE(dynamic_cast<MainScreenStandIn*>(windows->OpenedWindows().back()), nullptr)
            << popUp;
        // The lobby is closed so that the next pass starts with an empty stack.
        windows->OpenedWindows().back()->Close();
        Seconds(1);
    }
}

TEST_F(ScreenTest, AHintNeedsTheLevelInPlayAndNoneOutlivesTryAgain) {
    world.store.SetInt("Hints", 2);
    GameWindow& w = PlayPastTutorial();
    LoseByTime();
    ASSERT_TRUE(IsOpen<LoseWindow>());
    // Calls the handler directly, since a tap would land on the lose window above and never reach
    // the button.
    w.OnUseHintsButtonClick();  // the preview's H key, over the lose window
    EXPECT_EQ(world.store.GetInt("Hints", 0), 2);
    EXPECT_FALSE(Board().ActiveHint());
    EXPECT_EQ(Sent("use_hint"), 0);
    Seconds(0.5);
    Tap(In("LoseWindow", "restartButton"));
    Seconds(1);
    EXPECT_EQ(CurrentLevel().State(), State::Started);
    EXPECT_FALSE(Board().ActiveHint());
    w.OnUseHintsButtonClick();  // in play again: it works
    EXPECT_EQ(world.store.GetInt("Hints", 0), 1);
    EXPECT_TRUE(Board().ActiveHint());
}

// The quit prompt's three ways out, each from a fresh level with full lives.
struct QuitCase {
    // The name of the prompt's button to tap, also the node that is looked up.
    const char* button;
    // Counted from five lives at the start, so 4 means the way out cost one.
    int livesAfter;
    // True when the button leaves the game screen for the lobby, false when play goes on.
    bool inLobby;
};

class QuitPromptTest : public ScreenTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitPromptTest, EachButtonDecidesTheLifeAndTheWayOut) {
    const QuitCase c = GetParam();
    GameWindow& w = PlayPastTutorial();
    Seconds(3);
    Tap(w.GetParts().backButton->GetNode());
    ASSERT_TRUE(IsOpen<CloseWindow>());
    EXPECT_TRUE(CurrentLevel().Paused());
    // The countdown is read while the prompt is up and compared again half a second later, so even
    // one running frame would show.
    const float frozen = CurrentLevel().Timer();
    // Nothing answers during the pop-in.
    Tap(In("CloseWindow", c.button));
    EXPECT_TRUE(IsOpen<CloseWindow>());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(CurrentLevel().Timer(), frozen);
    Tap(In("CloseWindow", c.button));
    // The second tap comes during the pop-out and must do nothing: a repeated close would take a
    // second life or open a second lobby.
    Tap(In("CloseWindow", c.button));
    Seconds(0.5);
    EXPECT_FALSE(IsOpen<CloseWindow>());
    EXPECT_EQ(game->LiveController().Lives(), c.livesAfter);
    EXPECT_EQ(screens.lobbiesOpened, c.inLobby ? 1 : 0);
    EXPECT_EQ(w.IsOpened(), !c.inLobby);
    // A level left for the lobby stays paused; only staying in the game resumes it.
    EXPECT_EQ(CurrentLevel().Paused(), c.inLobby);
}

// Staying costs nothing, closing takes one life (5 to 4) and goes to the lobby, and the reward
// goes to the lobby with all five kept.
INSTANTIATE_TEST_SUITE_P(Buttons, QuitPromptTest,
                         ::testing::Values(QuitCase{"backButton", 5, false},
                                           QuitCase{"closeButton", 4, true},
                                           QuitCase{"rewardButton", 5, true}));

TEST_F(ScreenTest, BackKeyOnTheScreenIsTheBackButtonAndOnThePromptStays) {
    PlayPastTutorial();
    EXPECT_TRUE(windows->HandleBackKey());
    ASSERT_TRUE(IsOpen<CloseWindow>());
    Seconds(0.5);
    // On the prompt the back key means staying, so two presses in a row return to the game and
    // don't lose the level by accident.
    EXPECT_TRUE(windows->HandleBackKey());
    Seconds(0.5);
    EXPECT_FALSE(IsOpen<CloseWindow>());
    EXPECT_TRUE(IsOpen<GameWindow>());
    EXPECT_FALSE(CurrentLevel().Paused());
    EXPECT_EQ(game->LiveController().Lives(), 5);
}

TEST_F(ScreenTest, BackButtonClosesTheTutorialFirst) {
    Play();
    ASSERT_TRUE(screens.tutorialShowing);
    // A single tap does two things in order: it dismisses the tutorial, which gives up its pause,
    // and then opens the quit prompt, which takes its own.
    Tap(screen->GetParts().backButton->GetNode());
    EXPECT_FALSE(screens.tutorialShowing);
    EXPECT_TRUE(CurrentLevel().Paused());  // by the prompt now
    Seconds(0.5);
    Tap(In("CloseWindow", "backButton"));
    Seconds(0.5);
    EXPECT_FALSE(CurrentLevel().Paused());
}

TEST_F(ScreenTest, OpenLobbyClosesTheWindowsAboveOneByOne) {
    PlayPastTutorial();
    LoseByTime();
    ASSERT_TRUE(IsOpen<LoseWindow>());
    Engine::Forget(screen->OpenLobby());
    EXPECT_EQ(screens.lobbiesOpened, 0);  // the lose window pops out first
    // The lobby waits for the pop-out above the game screen, so it is counted only after this half
    // second.
    Seconds(0.5);
    EXPECT_FALSE(IsOpen<LoseWindow>());
    EXPECT_FALSE(IsOpen<GameWindow>());
    EXPECT_EQ(screens.lobbiesOpened, 1);
}

TEST_F(ScreenTest, SettingsPauseTheLevelAndDarkModeRecoloursAtOnceButNotTheCountdown) {
    GameWindow& w = PlayPastTutorial();
    // 90 - 80.5 leaves 9.5 s, under the warning's threshold, and the pause that follows keeps it
    // there.
    Seconds(80.5);  // under 10 s: the countdown is red
    Tap(w.GetParts().settingsButton->GetNode());
    EXPECT_EQ(screens.settingsOpened, 1);
    EXPECT_TRUE(CurrentLevel().Paused());
    const auto* icon = w.GetParts().images.front();
    ExpectNear(icon->GetColor(), Light());
    ExpectNear(canvas.BackgroundColor(), Light());
    game->Settings().SetDarkModeEnabled(true);
    ExpectNear(icon->GetColor(), Dark());
    ExpectNear(canvas.BackgroundColor(), Dark());
    ExpectNear(w.GetParts().levelNumber->GetColor(), Light());
    // The warning's red outranks the mode colours, so the switch recolours the icons and the level
    // number but not this label.
    EXPECT_EQ(TimerText(w).GetColor(), (Color{1, 0, 0, 1}));
    screens.CloseSettings();
    EXPECT_FALSE(CurrentLevel().Paused());

    // The next SetTimer paints it in the dark mode's ink.
    Tap(w.GetParts().skipLevelButton->GetNode());
    ExpectNear(TimerText(w).GetColor(), Light());
}

TEST_F(ScreenTest, ACountdownWithoutItsWarningFollowsTheDarkModeAtOnce) {
    GameWindow& w = PlayPastTutorial();
    ExpectNear(TimerText(w).GetColor(), Dark());
    game->Settings().SetDarkModeEnabled(true);
    ExpectNear(TimerText(w).GetColor(), Light());
    // Switched back as well, so the label has to follow in both directions and not just once.
    game->Settings().SetDarkModeEnabled(false);
    ExpectNear(TimerText(w).GetColor(), Dark());
}

TEST_F(ScreenTest, WinWindowFollowsTheDarkModeWhileOpen) {
    PlayPastTutorial();
    FindAll();
    // The three-second pause plus half a second for the pop-in.
    Seconds(3.5);
    ASSERT_TRUE(IsOpen<WinWindow>());
    auto* panel = In("WinWindow", "background").GetComponent<Engine::UI::Image>();
    ExpectNear(panel->GetColor(), Light());
    game->Settings().SetDarkModeEnabled(true);
    ExpectNear(panel->GetColor(), Dark());
}

TEST_F(ScreenTest, TheHelpPanelPausesTheLevelUntilDismissedAndClosesOnce) {
    const UI::WindowArt windowArt = UI::WindowArt::Load(world.resources);
    WindowGameScreens real(windowArt);
    game->CreateNewLevel();
    game->StartLevel();
    Engine::UI::Node& host = canvas.Root().AddChild("host");
    host.Transform().StretchToParent();
    real.OpenTutorial(host, *game);
    ASSERT_NE(real.OpenTutorialPanel(), nullptr);
    EXPECT_TRUE(CurrentLevel().Paused());
    Seconds(2);
    EXPECT_FLOAT_EQ(CurrentLevel().Timer(), 90);
    real.CloseTutorial();
    EXPECT_FALSE(CurrentLevel().Paused());
    EXPECT_EQ(real.OpenTutorialPanel(), nullptr);
    // A second close, with the level paused by someone else, changes nothing.
    CurrentLevel().Pause();
    real.CloseTutorial();
    EXPECT_TRUE(CurrentLevel().Paused());
    Frames(2);  // the dismissed panel goes
    EXPECT_EQ(host.Find("Tutorial"), nullptr);
}

TEST_F(ScreenTest, LevelLeftThroughTheQuitPromptIsLetGoWhenTheNextStarts) {
    GameWindow& w = PlayPastTutorial();
    // The shared pointer keeps the first level alive after the game has moved on, so its events
    // can still be examined below. The session's own pointer changes when the next level is made.
    const std::shared_ptr<Level> first = game->Level();
    Tap(w.GetParts().backButton->GetNode());
    Seconds(0.5);
    Tap(In("CloseWindow", "rewardButton"));
    Seconds(0.5);
    ASSERT_EQ(screens.lobbiesOpened, 1);
    Play();
    EXPECT_NE(game->Level(), first);
    // The old level no longer reaches the screen.
    EXPECT_TRUE(first->TimerChanged.Empty());
    EXPECT_TRUE(first->DifferentCountChanged.Empty());
    // The counterpart to the two checks above: the screen has moved its subscriptions to the new
    // level, not merely dropped them.
    EXPECT_FALSE(game->Level()->TimerChanged.Empty());
}

}  // namespace
}  // namespace GameScripts::UI::Windows::Testing
