/*
 * Tests the window manager through small probe windows that write each lifecycle hook into one
 * shared list, together with the screen reports sent to analytics, so that the order between them
 * can be compared directly. Templates build the windows under a canvas run by hand; opening,
 * closing and reopening then go through the manager or the window, while frames move the
 * animations. Windows without an animation finish opening and closing inside the call, whereas
 * animated ones need frames, and many tests rest on that difference. Other tests cover waiting on
 * a close task, windows that are kept or destroyed after closing, and managers or scenes that go
 * away first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Node.h"
#include "shell/ui/WindowAnimationController.h"
#include "shell/ui/WindowWithIntent.h"
#include "shell/ui/WindowsController.h"
#include "tests/service_host/HostTestSupport.h"
#include "tests/shell/ui/UiTestSupport.h"

namespace Core::UI::Testing {
namespace {

using Engine::UI::Node;
using ::testing::ElementsAre;

// What every probe window writes its hooks into, with the analytics sends.
std::vector<std::string>* journal = nullptr;
// Probe windows are created by the manager and know nothing of the fixture, so they reach the list
// through a global pointer. Lines are dropped while no fixture is alive.
void Note(std::string line) {
    if (journal) journal->push_back(std::move(line));
}

// The tag tells one opening from another, so a line such as "OnClosed 2" shows which intent the
// window held when the hook ran.
class ProbeIntent : public EmptyIntent {
public:
    explicit ProbeIntent(int tag) : tag(tag) {}
    int tag;
};

// A window that notes its hooks, optionally with the pop animation and a close of its own
// within the opening (as the splash does over a loaded config).
class Probe : public WindowWithIntent<ProbeIntent> {
public:
    using WindowWithIntent::WindowWithIntent;

    // Null means the window has no animation controller; the base class animations then finish
    // without needing a frame.
    WindowAnimationController* animation = nullptr;
    bool closeWhenOpened = false;
    bool throwOnClosing = false;
    int backKeys = 0;

    // Closes the window and reports the key as handled; the counter shows which window was asked.
    bool OnBackKey() override {
        ++backKeys;
        Close();
        return true;
    }

protected:
    void OnOpening() override { Note("OnOpening " + Tag()); }
    Engine::Task<> AnimateOpening() override {
        if (animation) return animation->OpenAnimation();
        return WindowBase::AnimateOpening();
    }
    void OnOpened() override {
        Note("OnOpened " + Tag());
        if (closeWhenOpened) Close();
    }
    void OnClosing() override {
        Note("OnClosing " + Tag());
        // Thrown after the note is written, so the list still proves that the hook ran.
        if (throwOnClosing) throw std::runtime_error("closing broke");
    }
    Engine::Task<> AnimateClosing() override {
        if (animation) return animation->CloseAnimation();
        return WindowBase::AnimateClosing();
    }
    void OnClosed() override { Note("OnClosed " + Tag()); }

private:
    // The intent is read when the hook runs, not when the window opened. If the intent is replaced
    // while the window is open, later hooks carry the new number; without an intent the mark is
    // "-".
    std::string Tag() const { return Intent() ? std::to_string(Intent()->tag) : "-"; }
};

// Windows are registered and opened by type, so each kind needs a class of its own even though
// they all behave as Probe does.
#define PROBE_WINDOW(Name)            \
    class Name final : public Probe { \
    public:                           \
        using Probe::Probe;           \
    }
PROBE_WINDOW(PlainWindow);     // no animation, kept after closing
PROBE_WINDOW(PopupWindow);     // pop animation, kept
PROBE_WINDOW(FleetingWindow);  // pop animation, destroyed a second after closing
PROBE_WINDOW(OverlayWindow);   // camera canvas
PROBE_WINDOW(LobbyWindow);
PROBE_WINDOW(MapLobbyWindow);
#undef PROBE_WINDOW

// The defaults describe a window without animation that is kept after closing and lives under the
// windows root. Designated initialisers must follow this order of fields.
struct BuildOptions {
    bool animated = false;
    bool cache = true;
    bool cameraCanvas = false;
    std::string name;
};

template <class TWindow>
WindowTemplate ProbeTemplate(BuildOptions options) {
    // The options are captured by value because the factory runs later, when the manager builds
    // the window and the caller's options are gone.
    return WindowTemplate::Of<TWindow>([options](Node& parent) -> TWindow& {
        Node& root = parent.AddChild(options.name);
        // The window sits on the root node and its visible part on a child, so hiding the content
        // leaves the window component itself in place.
        Node& content = root.AddChild("content");
        auto& group = content.AddComponent<Engine::UI::CanvasGroup>();
        WindowAnimationController* animation = nullptr;
        if (options.animated) {
            root.AddComponent<Engine::UI::Animator>();
            animation = &root.AddComponent<WindowAnimationController>();
            animation->UsePopAnimation(content, group);
        }
        auto& window = root.AddComponent<TWindow>();
        window.animation = animation;
        window.SetContent(&content);
        window.SetNeedCache(options.cache);
        window.SetCameraCanvas(options.cameraCanvas);
        return window;
    });
}

// Positions carry meaning: a new manager registers templates from position 2 onwards, while the
// two lobbies at 0 and 1 wait for an explicit RegisterWindow. Six entries make 0 to 5 the valid
// positions.
std::vector<WindowTemplate> StandardTemplates() {
    std::vector<WindowTemplate> list;
    list.push_back(ProbeTemplate<LobbyWindow>({.name = "LobbyWindow"}));
    list.push_back(ProbeTemplate<MapLobbyWindow>({.name = "MapLobbyWindow"}));
    list.push_back(ProbeTemplate<PlainWindow>({.name = "PlainWindow"}));
    list.push_back(ProbeTemplate<PopupWindow>({.animated = true, .name = "PopupWindow"}));
    list.push_back(ProbeTemplate<FleetingWindow>(
        {.animated = true, .cache = false, .name = "FleetingWindow"}));
    list.push_back(ProbeTemplate<OverlayWindow>({.cameraCanvas = true, .name = "OverlayWindow"}));
    return list;
}

class WindowsControllerTest : public ::testing::Test {
protected:
    WindowsControllerTest() {
        journal = &notes;
        // Only screen reports are copied, into the same list as the hooks, so one comparison
        // covers the order of both.
        analytics.onSend = [this](const SentEvent& e) {
            if (e.key == "open_screen") notes.push_back("open_screen " + e["screen_id"].Text());
        };
        windowRoot = &world.canvas.Root().AddChild("windows");
        uiRoot = &world.canvas.Root().AddChild("ui");
    }
    // The list is destroyed before the world, whose canvas is cleared later still. Resetting the
    // pointer first keeps a hook run during that clearing from writing into a dead vector.
    ~WindowsControllerTest() override { journal = nullptr; }

    // Must be called before Open, which uses the stored manager. A second call replaces the
    // manager, and the old one is released only after the new one is built.
    WindowsController& Manager(std::vector<WindowTemplate> templates = StandardTemplates()) {
        manager = std::make_unique<WindowsController>(*windowRoot, *uiRoot, std::move(templates),
                                                      &analytics);
        return *manager;
    }

    template <class TWindow>
    TWindow& Open(int tag) {
        return manager->Open<TWindow>(std::make_shared<ProbeIntent>(tag));
    }

    // Enough frames for any pop animation to end.
    void FinishAnimations() { world.Seconds(0.5); }

    // Members are destroyed in reverse order, so the world, declared first, goes last and the
    // manager never outlives the nodes it refers to.
    UiWorld world;
    RecordingAnalytics analytics;
    std::vector<std::string> notes;
    Node* windowRoot = nullptr;
    Node* uiRoot = nullptr;
    std::unique_ptr<WindowsController> manager;
};

TEST(ScreenIdTest, DropsTheNamespaceAndTheWindowEnding) {
    // Everything up to the last "::" or "." is cut, then one "Window" at the end: "WinWindow"
    // gives "Win", and "NoLiveWindow" gives "NoLive".
    const struct {
        const char* fullName;
        const char* id;
    } cases[] = {
        {"GameScripts::UI::Windows::GameWindow", "Game"},
        {"GameScripts::UI::LobbyWindow", "Lobby"},
        {"WinWindow", "Win"},
        {"GameScripts::UI::Windows::NoLiveWindow", "NoLive"},
        {"GameScripts.UI.Windows.SplashWindow", "Splash"},
        {"Core::UI::Testing::Plain", "Plain"},  // no "Window" ending: kept whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsController::ScreenId(c.fullName), c.id) << c.fullName;
    // The name must come back readable and with its namespace, in the form used by the table
    // above.
    EXPECT_EQ(WindowsController::FullTypeName(typeid(WindowsController)),
              "Core::UI::WindowsController");
}

TEST_F(WindowsControllerTest, ConstructionRegistersPositionsTwoToTheEndAndStartUpPicksAMainScreen) {
    WindowsController& windows = Manager();
    EXPECT_NO_THROW(Open<PlainWindow>(1));
    EXPECT_NO_THROW(Open<PopupWindow>(1));
    try {
        Open<LobbyWindow>(1);
        FAIL() << "the lobby at position 0 must wait for start-up";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Window LobbyWindow is not registered!");
    }
    // Registers only the map lobby at position 1; the lobby at 0 still throws afterwards.
    windows.RegisterWindow(1);
    EXPECT_NO_THROW(Open<MapLobbyWindow>(1));
    EXPECT_THROW(Open<LobbyWindow>(1), std::logic_error);

    Engine::Log::Capture log;
    // With six templates, 6 is the first position past the end. It and -1 are logged rather than
    // thrown, hence two lines.
    windows.RegisterWindow(6);
    windows.RegisterWindow(-1);
    EXPECT_EQ(log.Count("outside the template list"), 2u);
}

TEST_F(WindowsControllerTest, ShortTemplateListsRegisterNothingAndTheFirstTemplateOfATypeWins) {
    // Registration starts at position 2, so lists of one or two templates leave nothing
    // registered, and the plain window at position 0 cannot be opened.
    for (int count : {1, 2}) {
        std::vector<WindowTemplate> list;
        list.push_back(ProbeTemplate<PlainWindow>({.name = "first"}));
        if (count == 2) list.push_back(ProbeTemplate<PopupWindow>({.name = "second"}));
        Manager(std::move(list));
        EXPECT_THROW(Open<PlainWindow>(1), std::logic_error) << count << " templates";
    }

    std::vector<WindowTemplate> list;
    // The two lobbies only fill positions 0 and 1, so that both plain templates land where
    // construction registers them.
    list.push_back(ProbeTemplate<LobbyWindow>({.name = "a"}));
    list.push_back(ProbeTemplate<MapLobbyWindow>({.name = "b"}));
    list.push_back(ProbeTemplate<PlainWindow>({.name = "first"}));
    list.push_back(ProbeTemplate<PlainWindow>({.name = "second"}));
    WindowsController& windows = Manager(std::move(list));
    // Asking for the second plain template by position does not replace the first one; the node
    // name shows which template was used.
    windows.RegisterWindow(3);
    EXPECT_EQ(Open<PlainWindow>(1).GetNode().Name(), "first");
}

TEST_F(WindowsControllerTest, OpeningRunsTheHooksInOrderAndReportsTheScreenAfterThem) {
    Manager();
    PlainWindow& plain = Open<PlainWindow>(1);
    // Nothing is animated, so both hooks finish inside Open and the report follows them.
    EXPECT_THAT(notes, ElementsAre("OnOpening 1", "OnOpened 1", "open_screen Plain"));
    EXPECT_TRUE(plain.IsOpened());
    EXPECT_TRUE(plain.Content()->ActiveSelf());
    EXPECT_THAT(manager->OpenedWindows(), ElementsAre(&plain));

    notes.clear();
    PopupWindow& popup = Open<PopupWindow>(2);
    // Open returns while the animation is still running: the screen is already reported, but
    // OnOpened has to wait for the animation to end.
    EXPECT_THAT(notes, ElementsAre("OnOpening 2", "open_screen Popup"));
    EXPECT_FALSE(popup.CloseTask().IsCompleted());
    FinishAnimations();
    EXPECT_THAT(notes, ElementsAre("OnOpening 2", "open_screen Popup", "OnOpened 2"));
    EXPECT_THAT(manager->OpenedWindows(), ElementsAre(&plain, &popup));
    EXPECT_EQ(&popup.GetNode().Parent()->Child(1), &popup.GetNode());
}

TEST_F(WindowsControllerTest, OpeningAnOpenWindowReplacesItsIntentAndPushesItOnly) {
    Manager();
    PopupWindow& popup = Open<PopupWindow>(1);
    FinishAnimations();
    PlainWindow& plain = Open<PlainWindow>(1);
    // Kept to show that pushing an open window keeps its close task, so whoever waited on the
    // first opening is still waiting on the right one.
    const Engine::Task<bool> firstClose = popup.CloseTask();
    notes.clear();

    PopupWindow& again = Open<PopupWindow>(2);
    EXPECT_EQ(&again, &popup);
    EXPECT_EQ(popup.Intent()->tag, 2);
    // No hook runs for a window that is already open, yet the screen is reported again.
    EXPECT_THAT(notes, ElementsAre("open_screen Popup"));
    EXPECT_EQ(windowRoot->ChildCount(), 2u);
    EXPECT_EQ(&windowRoot->Child(1), &popup.GetNode());                  // drawn on top
    EXPECT_THAT(manager->OpenedWindows(), ElementsAre(&popup, &plain));  // order kept
    EXPECT_TRUE(popup.CloseTask().State() == firstClose.State());
}

TEST_F(WindowsControllerTest, OpeningAClosingWindowPushesItAndItsOpenerSeesTheCloseComplete) {
    Manager();
    PopupWindow& popup = Open<PopupWindow>(1);
    FinishAnimations();
    popup.Close();
    // Two frames leave the animation unfinished, and a window counts as open until its close
    // animation ends.
    world.Frames(2);  // close animation under way
    ASSERT_TRUE(popup.IsOpened());
    notes.clear();

    PopupWindow& again = Open<PopupWindow>(2);
    EXPECT_EQ(&again, &popup);
    EXPECT_EQ(popup.Intent()->tag, 2);
    EXPECT_THAT(notes, ElementsAre("open_screen Popup"));
    // The new opening does not stop the close under way. Its opener gets a task that completes
    // with that close, with the result false, instead of waiting for ever.
    const Engine::Task<bool> waited = again.CloseTask();

    FinishAnimations();
    EXPECT_FALSE(popup.IsOpened());
    EXPECT_FALSE(popup.Content()->ActiveSelf());
    EXPECT_TRUE(manager->OpenedWindows().empty());
    ASSERT_TRUE(waited.IsCompleted());
    EXPECT_FALSE(waited.Result());
    EXPECT_THAT(notes, ElementsAre("open_screen Popup", "OnClosed 2"));
}

TEST_F(WindowsControllerTest, ClosingAClosedOrNeverOpenedWindowDoesNothing) {
    Manager();
    PlainWindow& plain = Open<PlainWindow>(1);
    // Without an animation the window is fully closed when this returns, so the second Close below
    // meets a closed window.
    plain.Close();
    const Engine::Task<bool> closed = plain.CloseTask();
    notes.clear();
    plain.Close();
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(plain.CloseTask().State() == closed.State());

    // A window made outside a manager, never opened: its close task is already done.
    Node loose("loose");
    auto& window = loose.AddComponent<PlainWindow>();
    EXPECT_TRUE(window.CloseTask().IsCompleted());
    EXPECT_FALSE(window.CloseTask().Result());
    window.Close();
    EXPECT_TRUE(notes.empty());
}

TEST_F(WindowsControllerTest, ASecondCloseDuringTheCloseAnimationClosesOnceWhenTheNewestEnds) {
    Manager();
    PopupWindow& popup = Open<PopupWindow>(1);
    FinishAnimations();
    popup.Close();
    world.Frames(3);
    // Starts the close animation anew and runs OnClosing a second time, but OnClosed must still
    // run only once.
    popup.Close();
    EXPECT_EQ(popup.GetNode().GetComponent<Engine::UI::Animator>()->CurrentState(), "Close");
    EXPECT_THAT(notes, ::testing::Contains("OnClosing 1").Times(2));

    // The first close animation would have ended here; only the second one counts.
    world.Seconds(WindowAnimationController::PopOutSeconds - 3.0 / 60 + 0.02);
    // Three frames took 0.05 s, and the clock is now 0.02 s past the end of the first animation.
    // The second started 0.05 s after the first, so about 0.03 s remain and the window is still
    // open.
    EXPECT_TRUE(popup.IsOpened());
    FinishAnimations();
    EXPECT_FALSE(popup.IsOpened());
    EXPECT_THAT(notes, ::testing::Contains("OnClosed 1").Times(1));
    EXPECT_TRUE(popup.CloseTask().IsCompleted());
}

TEST_F(WindowsControllerTest, ClosingDuringTheOpenAnimationEndsBothInFiniteTime) {
    Manager();
    PopupWindow& popup = Open<PopupWindow>(1);
    world.Frames(2);
    popup.Close();
    FinishAnimations();
    EXPECT_FALSE(popup.IsOpened());
    EXPECT_TRUE(popup.CloseTask().IsCompleted());
    // OnOpened is missing from the list: a close that interrupts the opening animation takes over,
    // and the opening never counts as finished.
    EXPECT_THAT(notes,
                ElementsAre("OnOpening 1", "open_screen Popup", "OnClosing 1", "OnClosed 1"));

    // It opens again from its closed pose, and the open animation ends.
    Open<PopupWindow>(2);
    FinishAnimations();
    EXPECT_EQ(notes.back(), "OnOpened 2");
    // Closing must not leave the content faded; after the second opening it is fully visible
    // again.
    EXPECT_FLOAT_EQ(popup.Content()->GetComponent<Engine::UI::CanvasGroup>()->Alpha(), 1);
}

// Suspends until the window closes and then writes its line. The window is held by reference, so
// it has to outlive the wait.
Engine::Task<> WaitAndNote(WindowBase& window, const char* what) {
    co_await window.CloseTask();
    Note(what);
}

TEST_F(WindowsControllerTest, TheCloseTaskResumesItsWaiterBeforeOnClosed) {
    Manager();
    PopupWindow& popup = Open<PopupWindow>(1);
    Engine::Task<> opener = WaitAndNote(popup, "opener resumed");
    FinishAnimations();
    popup.Close();
    FinishAnimations();
    ASSERT_TRUE(opener.IsCompleted());
    // The waiter resumes inside the closing itself, after OnClosing and before OnClosed, so an
    // opener can act before the window's last hook.
    EXPECT_THAT(notes, ElementsAre("OnOpening 1", "open_screen Popup", "OnOpened 1", "OnClosing 1",
                                   "opener resumed", "OnClosed 1"));
}

TEST_F(WindowsControllerTest, AnOpenerMayReopenTheWindowFromItsCloseContinuation) {
    Manager();
    PlainWindow& plain = Open<PlainWindow>(1);
    // The manager and the window are passed as parameters rather than captured, because a
    // coroutine keeps its parameters in its own frame while captures live in the lambda object.
    auto reopen = [](WindowsController& windows, WindowBase& window) -> Engine::Task<> {
        co_await window.CloseTask();
        windows.Open<PlainWindow>(std::make_shared<ProbeIntent>(2));
    };
    Engine::Task<> opener = reopen(*manager, plain);
    notes.clear();
    plain.Close();
    EXPECT_TRUE(opener.IsCompleted());
    // Close completes the task, which resumes the opener, which opens the window again from start
    // to finish; only then does the first close reach OnClosed. That hook reads the new intent,
    // hence "OnClosed 2" with no "OnClosed 1".
    EXPECT_THAT(notes, ElementsAre("OnClosing 1", "OnOpening 2", "OnOpened 2", "open_screen Plain",
                                   "OnClosed 2"));
    EXPECT_TRUE(plain.IsOpened());
    // The reopened window has a new pending close task; the completed one belongs to the first
    // opening.
    EXPECT_FALSE(plain.CloseTask().IsCompleted());
}

TEST_F(WindowsControllerTest, ANonCachingWindowReopenedWithinASecondIsAFreshCopy) {
    Manager();
    FleetingWindow& first = Open<FleetingWindow>(1);
    FinishAnimations();
    first.Close();
    while (first.IsOpened()) world.Frames(1);
    // The token can be asked whether the node is gone without touching the node, which may be
    // destroyed by then.
    const auto firstLife = first.GetNode().LifeToken();
    const double closedAt = world.canvas.Time();

    // Still within the second during which the closed copy waits to be destroyed. It must not be
    // reused, or the pending removal would take the new opening with it.
    world.Seconds(0.3);
    FleetingWindow& second = Open<FleetingWindow>(2);
    EXPECT_NE(&second, &first);
    EXPECT_EQ(windowRoot->ChildCount(), 2u);
    EXPECT_FALSE(firstLife.expired());

    while (world.canvas.Time() < closedAt + 0.97)
        world.Frames(1);  // the last frame before the second is up
    // At least 0.97 s have passed since closing and the old copy is still there. The next 0.05 s
    // bring that to at least 1.02 s, past the one-second delay.
    EXPECT_FALSE(firstLife.expired());
    world.Seconds(0.05);
    EXPECT_TRUE(firstLife.expired());
    EXPECT_EQ(windowRoot->ChildCount(), 1u);
    EXPECT_TRUE(second.IsOpened());
    EXPECT_THAT(manager->OpenedWindows(), ElementsAre(&second));
}

TEST_F(WindowsControllerTest, ACachingWindowIsKeptHiddenAndReused) {
    Manager();
    PlainWindow& plain = Open<PlainWindow>(1);
    plain.Close();
    // Twice the time after which a window that is not kept would be destroyed.
    world.Seconds(2);
    EXPECT_FALSE(plain.Content()->ActiveSelf());
    EXPECT_EQ(&Open<PlainWindow>(2), &plain);
    EXPECT_TRUE(plain.Content()->ActiveSelf());
    EXPECT_EQ(windowRoot->ChildCount(), 1u);
}

TEST_F(WindowsControllerTest, CameraCanvasWindowsAreCreatedUnderTheUiRoot) {
    Manager();
    OverlayWindow& overlay = Open<OverlayWindow>(1);
    PlainWindow& plain = Open<PlainWindow>(1);
    // The camera canvas flag alone decides the parent; both windows still belong to the same
    // manager.
    EXPECT_EQ(overlay.GetNode().Parent(), uiRoot);
    EXPECT_EQ(plain.GetNode().Parent(), windowRoot);
    EXPECT_EQ(overlay.WindowsController(), manager.get());
}

TEST_F(WindowsControllerTest, AWindowThatClosesWithinItsOwnOpeningLeavesNoEntryBehind) {
    Manager();
    // Opened and closed once just to get hold of the instance. It is kept, so the flag set below
    // is there at the next opening.
    PlainWindow& plain = Open<PlainWindow>(1);
    plain.Close();
    plain.closeWhenOpened = true;
    Open<PlainWindow>(2);
    EXPECT_FALSE(plain.IsOpened());
    EXPECT_TRUE(plain.CloseTask().IsCompleted());
    // OnOpened closes the window before Open has returned. The manager must not add the window to
    // its list after that, or a closed window would stay in it.
    EXPECT_TRUE(manager->OpenedWindows().empty());
}

// Raised as the content shows, before the opening animation (whose end runs OnOpened), so the
// screen is readied in its rest pose; a window only pushed raises nothing.
TEST_F(WindowsControllerTest,
       WindowOpeningIsRaisedForRealOpeningsAfterOnOpeningBeforeTheAnimation) {
    Manager();
    Engine::Subscriptions listening;
    listening.On(manager->WindowOpening, [this](WindowBase& window) {
        notes.push_back("WindowOpening " + window.GetNode().Name());
    });
    PlainWindow& plain = Open<PlainWindow>(1);
    Open<PlainWindow>(2);  // already open: only pushed (the intent is the new one)
    plain.Close();
    plain.closeWhenOpened = true;
    Open<PlainWindow>(3);  // closes within its own opening
    // The second Open adds only a report, with no WindowOpening. The third shows that the report
    // comes after everything else, even after the window has closed itself again.
    const std::vector<std::string> expected{"OnOpening 1",
                                            "WindowOpening PlainWindow",
                                            "OnOpened 1",
                                            "open_screen Plain",
                                            "open_screen Plain",
                                            "OnClosing 2",
                                            "OnClosed 2",
                                            "OnOpening 3",
                                            "WindowOpening PlainWindow",
                                            "OnOpened 3",
                                            "OnClosing 3",
                                            "OnClosed 3",
                                            "open_screen Plain"};
    EXPECT_EQ(notes, expected);
}

// Built ahead, a window stands closed (no hook, no event, its content hidden) until its first
// opening, which uses that instance; one that would not keep its instance is not built.
TEST_F(WindowsControllerTest, AWindowBuiltAheadIsClosedUntilItsOpeningUsesIt) {
    // Looks at direct children only and returns null when no child has the name, so absence can be
    // tested as well.
    const auto named = [](const Node& parent, std::string_view name) -> const Node* {
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            if (parent.Child(i).Name() == name) return &parent.Child(i);
        }
        return nullptr;
    };
    WindowsController& windows = Manager();
    windows.BuildAhead<PopupWindow>();
    windows.BuildAhead<FleetingWindow>();
    Engine::Log::Capture log;
    // Lookup goes by exact type: windows derived from Probe are registered, but Probe itself is
    // not, so this is logged and nothing is thrown.
    windows.BuildAhead<Probe>();  // never registered
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "not registered"));
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(windows.OpenedWindows().empty());
    const Node* built = named(*windowRoot, "PopupWindow");
    ASSERT_NE(built, nullptr);
    ASSERT_NE(named(*built, "content"), nullptr);
    EXPECT_FALSE(named(*built, "content")->ActiveSelf());
    // Far shorter than the one-second delay after closing, so finding no node here means it did
    // not go through that delay.
    world.Seconds(0.1);
    EXPECT_EQ(named(*windowRoot, "FleetingWindow"), nullptr) << "gone again at once";

    PopupWindow& popup = Open<PopupWindow>(4);
    EXPECT_EQ(&popup.GetNode(), built);
    EXPECT_TRUE(named(*built, "content")->ActiveSelf());
    // The live instance already serves this type, so the count below must stay at one.
    windows.BuildAhead<PopupWindow>();  // alive already: nothing new
    std::size_t popups = 0;
    for (std::size_t i = 0; i < windowRoot->ChildCount(); ++i) {
        popups += windowRoot->Child(i).Name() == "PopupWindow" ? 1 : 0;
    }
    EXPECT_EQ(popups, 1u);
}

TEST_F(WindowsControllerTest, AFailingClosingHookIsLoggedAndTheWindowStillCloses) {
    Manager();
    PlainWindow& plain = Open<PlainWindow>(1);
    plain.throwOnClosing = true;
    Engine::Log::Capture log;
    plain.Close();
    // The exception stops at the window: it is logged, Close returns normally, and the task and
    // the manager's list are settled as after any close.
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "closing broke"));
    EXPECT_FALSE(plain.IsOpened());
    EXPECT_TRUE(plain.CloseTask().IsCompleted());
    EXPECT_TRUE(manager->OpenedWindows().empty());
}

TEST_F(WindowsControllerTest, TheBackKeyGoesToTheTopmostOpenWindow) {
    WindowsController& windows = Manager();
    // With no window open nobody handles the key, and the caller is told so.
    EXPECT_FALSE(windows.HandleBackKey());
    PlainWindow& plain = Open<PlainWindow>(1);
    PopupWindow& popup = Open<PopupWindow>(1);
    EXPECT_TRUE(windows.HandleBackKey());
    EXPECT_EQ(popup.backKeys, 1);
    EXPECT_EQ(plain.backKeys, 0);
    // The popup is closing: the next press goes to the one below it... after it has closed.
    FinishAnimations();
    // The popup closed itself on the first press and has left the list, which makes the plain
    // window the topmost.
    EXPECT_TRUE(windows.HandleBackKey());
    EXPECT_EQ(plain.backKeys, 1);
}

TEST_F(WindowsControllerTest, AWindowRemovedWhileOpenReleasesItsWaiters) {
    Manager();
    PopupWindow& popup = Open<PopupWindow>(1);
    bool cancelled = false;
    // The flag is set only if the wait ends by cancellation; an ordinary completion would leave it
    // false.
    auto wait = [](WindowBase& window, bool& flag) -> Engine::Task<> {
        try {
            co_await window.CloseTask();
        } catch (const Engine::TaskCanceledException&) {
            flag = true;
        }
    };
    Engine::Task<> waiter = wait(popup, cancelled);
    // Removes the window without closing it. Its waiters must be resumed with an exception, as the
    // close they wait for can no longer happen.
    world.canvas.Clear();
    EXPECT_TRUE(waiter.IsCompleted());
    EXPECT_TRUE(cancelled);
    // The manager forgot it.
    EXPECT_TRUE(manager->OpenedWindows().empty());
}

TEST_F(WindowsControllerTest, WindowsThatOutliveTheirManagerCloseWithoutIt) {
    Manager();
    PlainWindow& plain = Open<PlainWindow>(1);
    // The manager goes first here. The window's link to it must be cleared, or the Close below
    // would reach a destroyed object.
    manager.reset();
    EXPECT_EQ(plain.WindowsController(), nullptr);
    plain.Close();
    EXPECT_FALSE(plain.IsOpened());
    EXPECT_TRUE(plain.CloseTask().IsCompleted());
}

TEST_F(WindowsControllerTest, WhileOpenSubscriptionsEndAsTheWindowFinishesClosing) {
    Manager();
    Engine::Event<> tapped;
    int heard = 0;
    PopupWindow& popup = Open<PopupWindow>(1);
    // This subscription lasts for one opening and the next for the life of the window; both listen
    // to the same event so that their counts can be compared.
    popup.WhileOpen().On(tapped, [&] { ++heard; });
    popup.ForLife().On(tapped, [&] { notes.push_back("for life"); });
    tapped.Raise();
    popup.Close();
    tapped.Raise();  // during the close animation: still open
    FinishAnimations();
    ASSERT_FALSE(popup.IsOpened());
    tapped.Raise();
    // Heard once while open and once during the close animation. The third raise comes after the
    // close and is not counted.
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(popup.WhileOpen().Empty());
    // The next opening starts with an empty set; the for-life one still listens.
    Open<PopupWindow>(2);
    FinishAnimations();
    tapped.Raise();
    EXPECT_EQ(heard, 2);
    // All four raises reach the lasting subscription, including the one made while the window was
    // closed.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "for life"), 4);
}

TEST_F(WindowsControllerTest, AWindowRemovedWithItsSceneStopsListeningFirst) {
    Manager();
    Engine::Event<> tapped;
    PlainWindow& plain = Open<PlainWindow>(1);
    plain.WhileOpen().On(tapped, [&] { notes.push_back("while open"); });
    plain.ForLife().On(tapped, [&] { notes.push_back("for life"); });
    world.canvas.Clear();
    // Cleared after the canvas, so lines written during the removal do not count; what remains to
    // be seen is whether the raise still reaches a handler of the removed window.
    notes.clear();
    tapped.Raise();
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(manager->OpenedWindows().empty());
}

}  // namespace
}  // namespace Core::UI::Testing

namespace Core::UI::Testing {
namespace {

// Uses no fixture, so the hook list is not connected and the probes write nothing; only the
// analytics recorder is examined.
TEST(WindowsControllerAnalyticsTest, WithoutAnAnalyticsEntryOpeningsGoThroughTheHost) {
    using namespace Quorvel::Foundation;
    Quorvel::Foundation::Testing::FreshHost(0);
    auto analytics = std::make_shared<RecordingAnalytics>();
    // The recorder is installed before Configure, and the manager below gets no analytics
    // argument, so a recorded event must have come through the host.
    AppHost::SetAnalytics(analytics).SetLogging(
        std::make_shared<Quorvel::Foundation::Testing::RecordingLogging>());
    AppHost::Configure();

    UiWorld world;
    Node& windows = world.canvas.Root().AddChild("windows");
    std::vector<WindowTemplate> list = StandardTemplates();
    // One node serves as both the windows root and the UI root, as parents play no part in this
    // test.
    WindowsController manager(windows, windows, std::move(list));
    manager.Open<PlainWindow>(std::make_shared<ProbeIntent>(1));
    manager.Open<PlainWindow>(std::make_shared<ProbeIntent>(2));
    manager.Open<PlainWindow>();  // no intent: not reported
    // The real opening and the push each send a report, and the opening without an intent sends
    // none, so three calls give two values.
    EXPECT_EQ(analytics->Values("open_screen", "screen_id"),
              (std::vector<std::string>{"Plain", "Plain"}));
}

}  // namespace
}  // namespace Core::UI::Testing
