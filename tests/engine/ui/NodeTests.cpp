/*
 * Checks when components are enabled, started, updated and destroyed, how event subscriptions end
 * with their component, and how nodes are reordered and moved in the tree. Most tests build nodes
 * under a canvas attached to a test frame loop, advance it by whole frames and compare a journal
 * of calls. Probe writes the lifecycle calls, while Announcer and Follower form a pair in which
 * one raises an event from its destructor and the other must not hear it. The last two tests use a
 * bare root without a canvas, where destroying a node takes effect at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"

namespace Engine::UI {
namespace {

// Writes every lifecycle call into a shared journal.
class Probe : public Component {
public:
    Probe(Node& node, std::vector<std::string>& journal, std::string tag)
        : Component(node), _journal(journal), _tag(std::move(tag)) {}
    // Counted instead of written to the journal, so that the expected journals do not depend on
    // how many frames a test runs.
    int updates = 0;

protected:
    void OnEnable() override { _journal.push_back(_tag + ".enable"); }
    void OnDisable() override { _journal.push_back(_tag + ".disable"); }
    void Start() override { _journal.push_back(_tag + ".start"); }
    void Update(float) override { ++updates; }
    void OnDestroy() override { _journal.push_back(_tag + ".destroy"); }

private:
    std::vector<std::string>& _journal;
    std::string _tag;
};

// The canvas is declared after the frame context so that it is destroyed before the loop it is
// attached to. The journal comes last and therefore goes first, so whatever writes to it must be
// done before the fixture ends.
struct CanvasFixture : ::testing::Test {
    TestFrameContext frame;
    Canvas canvas;
    std::vector<std::string> journal;
    CanvasFixture() { canvas.Attach(frame.loop); }
};

using NodeTest = CanvasFixture;

TEST_F(NodeTest, ComponentsStartOnTheNextFrameAndFollowActivity) {
    Node& panel = canvas.Root().AddChild("panel");
    Node& label = panel.AddChild("label");
    auto& a = panel.AddComponent<Probe>(journal, "panel");
    auto& b = label.AddComponent<Probe>(journal, "label");
    EXPECT_TRUE(journal.empty());  // fields are wired before anything runs

    frame.driver.Advance(1);
    // Each component is enabled and started before the next one is touched, parent before child,
    // and its first update falls in the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.enable", "panel.start", "label.enable",
                                                 "label.start"}));
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);

    journal.clear();
    // Hiding the parent disables the child's component too, though the child's own flag stays set.
    // That flag is why showing the parent again is enough to bring the child back.
    panel.SetActive(false);
    EXPECT_FALSE(label.ActiveInHierarchy());
    EXPECT_TRUE(label.ActiveSelf());
    frame.driver.Advance(2);
    EXPECT_EQ(a.updates, 1);  // no updates while hidden
    panel.SetActive(true);
    // The calls come from SetActive itself, not from a frame, and Start is missing from the second
    // round because it runs once in a component's life.
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.disable", "label.disable", "panel.enable",
                                                 "label.enable"}));
}

TEST_F(NodeTest, AComponentOnAHiddenNodeIsEnabledWhenShownAndStartsInTheNextFrame) {
    Node& hint = canvas.Root().AddChild("hint");
    hint.SetActive(false);
    hint.AddComponent<Probe>(journal, "hint");
    // Frames go by without enabling the component, as its node is hidden. Being added is not
    // enough; it has to be active as well.
    frame.driver.Advance(3);
    EXPECT_TRUE(journal.empty());
    hint.SetActive(true);  // enabled at once, so it takes part in the rest of this frame
    EXPECT_EQ(journal, (std::vector<std::string>{"hint.enable"}));
    frame.driver.Advance(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"hint.enable", "hint.start"}));
    hint.SetActive(false);
    hint.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"hint.enable", "hint.start", "hint.disable",
                                                 "hint.enable"}));
}

TEST_F(NodeTest, DestroyWaitsForTheEndOfTheFrameInWhichItIsDue) {
    Node& now = canvas.Root().AddChild("now");
    Node& later = canvas.Root().AddChild("later");
    now.AddComponent<Probe>(journal, "now");
    later.AddComponent<Probe>(journal, "later");
    frame.driver.Advance(1);
    journal.clear();

    // Destroyed from a handler in the middle of a frame: still there for the rest of it.
    bool seenInLateUpdate = false;
    // The handler must be removed after one frame: it holds a reference to a node that is gone by
    // the end of that frame, and another call would use it.
    const auto token = frame.loop.Update.Add([&](float) { now.Destroy(); });
    frame.loop.LateUpdate.Add([&](float) {
        // The flag is kept once set, so later frames, in which the node is no longer found, do not
        // clear it.
        seenInLateUpdate = seenInLateUpdate || canvas.Root().Find("now") != nullptr;
    });
    later.Destroy(1.0f);
    frame.driver.Advance(1);
    frame.loop.Update.Remove(token);
    EXPECT_TRUE(seenInLateUpdate);
    EXPECT_EQ(canvas.Root().Find("now"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"now.disable", "now.destroy"}));

    // One second at 60 frames per second: gone at the end of frame 60, not before.
    frame.driver.Advance(58);
    EXPECT_NE(canvas.Root().Find("later"), nullptr);
    frame.driver.Advance(1);
    EXPECT_EQ(canvas.Root().Find("later"), nullptr);
    EXPECT_EQ(canvas.PendingDestroyCount(), 0u);
}

TEST_F(NodeTest, DestroyingAParentTakesItsPendingChildren) {
    Node& parent = canvas.Root().AddChild("parent");
    Node& child = parent.AddChild("child");
    // The child has five seconds left when its parent goes at the end of this frame. Its waiting
    // entry must go along with it, or it would later refer to a destroyed node.
    child.Destroy(5);
    parent.Destroy();
    frame.driver.Advance(1);
    EXPECT_EQ(canvas.Root().ChildCount(), 0u);
    EXPECT_EQ(canvas.PendingDestroyCount(), 0u);  // no dangling entry for the child
}

// A component that says it is going, the way a board tells its level, from its destructor.
class Announcer : public Component {
public:
    using Component::Component;
    // The event is a member, and members are destroyed after the destructor's body, so it can
    // still be raised here.
    ~Announcer() override { Going.Raise(); }
    Event<> Going;
};

// Listens to another component's event through one of its two sets.
class Follower : public Component {
public:
    Follower(Node& node, std::vector<std::string>& journal) : Component(node), _journal(journal) {}
    // The two sets differ in how long they last: a while-enabled subscription ends with the next
    // disable, a for-life one with the component.
    void Follow(Event<>& event, bool whileEnabled) {
        (whileEnabled ? WhileEnabled() : ForLife()).On(event, this, &Follower::Heard);
    }
    // Writes to the journal while being destroyed, so a test must destroy the node and run a frame
    // before the fixture takes the journal down.
    ~Follower() override { _journal.push_back("follower.gone"); }

private:
    void Heard() { _journal.push_back(_alive ? "follower.heard" : "heard.after.gone"); }
    std::vector<std::string>& _journal;
    bool _alive = true;
};

TEST_F(NodeTest, AComponentsHandlersNeverRunOnceItIsGoneWhateverTheOrder) {
    // Components of a node are destroyed in the order they were added, its children after them;
    // the whole subtree stops listening before the first of them goes.
    enum class Layout { FollowerFirst, AnnouncerFirst, FollowerOnAChild, AnnouncerOnAChild };
    for (Layout layout : {Layout::FollowerFirst, Layout::AnnouncerFirst, Layout::FollowerOnAChild,
                          Layout::AnnouncerOnAChild}) {
        SCOPED_TRACE(static_cast<int>(layout));
        journal.clear();
        Node& node = canvas.Root().AddChild("pair");
        Node& child = node.AddChild("child");
        Follower* follower = nullptr;
        Announcer* announcer = nullptr;
        switch (layout) {
            case Layout::FollowerFirst:
                follower = &node.AddComponent<Follower>(journal);
                announcer = &node.AddComponent<Announcer>();
                break;
            case Layout::AnnouncerFirst:
                announcer = &node.AddComponent<Announcer>();
                follower = &node.AddComponent<Follower>(journal);
                break;
            case Layout::FollowerOnAChild:
                follower = &child.AddComponent<Follower>(journal);
                announcer = &node.AddComponent<Announcer>();
                break;
            case Layout::AnnouncerOnAChild:
                follower = &node.AddComponent<Follower>(journal);
                announcer = &child.AddComponent<Announcer>();
                break;
        }
        follower->Follow(announcer->Going, false);
        // Proves that the subscription works at all; without this entry, silence during the
        // destruction would prove nothing.
        announcer->Going.Raise();
        node.Destroy();
        frame.driver.Advance(1);
        // The next layout adds a node of the same name, so the loop must not go on while the old
        // one is still in the tree.
        ASSERT_EQ(canvas.Root().Find("pair"), nullptr);
        EXPECT_EQ(journal, (std::vector<std::string>{"follower.heard", "follower.gone"}));
    }
}

TEST_F(NodeTest, WhileEnabledSubscriptionsEndWithTheNextDisable) {
    Node& node = canvas.Root().AddChild("hint");
    auto& follower = node.AddComponent<Follower>(journal);
    frame.driver.Advance(1);  // enabled
    Event<> found;
    follower.Follow(found, true);
    found.Raise();
    node.SetActive(false);
    found.Raise();
    node.SetActive(true);  // showing again does not bring the subscription back
    found.Raise();
    follower.Follow(found, true);
    found.Raise();
    node.Destroy();  // before the journal goes with the fixture
    frame.driver.Advance(1);
    found.Raise();
    // Five raises give two entries: the first, while enabled, and the fourth, after following
    // again. The raises while hidden, after showing again and after the destruction are not heard.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"follower.heard", "follower.heard", "follower.gone"}));
}

TEST(NodeTreeTest, SiblingOrderAndReparenting) {
    Node root("root");
    Node& a = root.AddChild("a");
    Node& b = root.AddChild("b");
    Node& c = root.AddChild("c");
    // The order goes from a, b, c to b, c, a, and after c is moved to the front to c, b, a.
    a.SetAsLastSibling();
    EXPECT_EQ(&root.Child(0), &b);
    EXPECT_EQ(&root.Child(2), &a);
    c.SetAsFirstSibling();
    EXPECT_EQ(c.SiblingIndex(), 0);

    Node& grandchild = b.AddChild("x");
    // Accepting this would make a loop cut off from the root, so the call leaves b where it was.
    b.SetParent(grandchild);  // its own descendant: refused
    EXPECT_EQ(b.Parent(), &root);
    grandchild.SetParent(c);
    // Paths start below the node that is asked, with a slash between levels. The moved node is
    // found under its new parent and no longer under the old one.
    EXPECT_EQ(root.Find("c/x"), &grandchild);
    EXPECT_EQ(root.Find("b/x"), nullptr);
    EXPECT_TRUE(grandchild.IsDescendantOf(root));
}

TEST(NodeTreeTest, LifeTokenExpiresWithTheNode) {
    Node root("root");
    Node& child = root.AddChild("child");
    // A weak pointer lets the holder ask whether the node still exists without keeping it alive.
    // After the Destroy below, the child reference itself must not be used any more; the token is
    // what can still be asked.
    const std::weak_ptr<const void> token = child.LifeToken();
    EXPECT_FALSE(token.expired());
    child.Destroy();  // no canvas: removed at once
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(root.ChildCount(), 0u);
}

}  // namespace
}  // namespace Engine::UI
