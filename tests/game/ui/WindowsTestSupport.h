/*
 * Sets up in one fixture what a window test needs: assets on disk, store, audio, canvas, tweens
 * and a manual frame loop. The constructor prepares everything except the two parts that differ
 * between tests. A derived fixture passes its templates to Windows, and a test that needs a
 * session calls MakeGame; Tap and FindNode then drive and read the scene. The members hold
 * references to one another, so their order of declaration is also their order of dependence.
 */
#pragma once

// The game's windows on a real window manager and canvas, over a game session made from a
// small catalogue, with a save that counts its writes. Frames run on the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MemoryKeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Node.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenRunner.h"
#include "game/Audio.h"
#include "game/Game.h"
#include "game/ui/WindowKit.h"
#include "shell/MonoEventsBroadcaster.h"
#include "shell/sdk/SDK.h"
#include "shell/ui/WindowsController.h"
#include "tests/game/GameTestSupport.h"

namespace GameScripts::UI::Testing {

// A save that counts what is written to it.
class CountingStore final : public Engine::IKeyValueStore {
public:
    // Grows by one for each changing call, even if the value stays the same or the key is absent.
    // Tests compare it before and after a step, since setup may write as well.
    int writes = 0;

    // Reads pass straight through and aren't counted.
    bool HasKey(std::string_view key) const override { return _inner.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        ++writes;
        _inner.DeleteKey(key);
    }
    void DeleteAll() override {
        ++writes;
        _inner.DeleteAll();
    }
    int GetInt(std::string_view key, int defaultValue) const override {
        return _inner.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return _inner.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _inner.GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        ++writes;
        _inner.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        ++writes;
        _inner.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        ++writes;
        _inner.SetString(key, value);
    }

private:
    Engine::MemoryKeyValueStore _inner;
};

class WindowsTest : public ::testing::Test {
protected:
    WindowsTest() {
        // The files must be on disk before MakeGame, which loads the config and creates the
        // session from them.
        assets.Write("RemoteConfig.json", GameScripts::Testing::StandardConfig);
        GameScripts::Testing::WritePlayableLevels(assets, 3);
        for (int level = 1; level <= 3; ++level) {
            for (const char* side : {"_top", "_bottom"}) {
                // Two pictures for each of three levels, six files in all. Each is only a PNG
                // header that states 1928 by 1066, enough for code that reads the size but not for
                // decoding.
                assets.Write("Images/" + std::to_string(level) + side + ".png",
                             GameScripts::Testing::PngHeader(1928, 1066));
            }
        }
        // A fixed time keeps whatever depends on the clock the same from run to run.
        frames.clock.SetUtcNow(GameScripts::Testing::GameWorld::Noon());
        tweens.Attach(frames.loop);
        canvas.Attach(frames.loop);
        relay.Awake();
        relay.AttachTo(frames.loop);
        audio.Awake();
        audio.OnEnable();
        windowRoot = &canvas.Root().AddChild("windows");
        windowRoot->Transform().StretchToParent();
    }
    // The nodes are cleared first, while the windows, the game and the services they may use are
    // still alive; the members are destroyed only after this body. Detaching then takes the canvas
    // and the tweens off the frame loop.
    ~WindowsTest() override {
        canvas.Clear();
        canvas.Detach();
        tweens.Detach();
    }

    // The manager over `templates` (positions 0 and 1 are left to the lobby).
    Core::UI::WindowsController& Windows(std::vector<Core::UI::WindowTemplate> templates) {
        // The same node is passed for both roots, so all windows share one full-screen parent
        // here.
        windows = std::make_unique<Core::UI::WindowsController>(*windowRoot, *windowRoot,
                                                                std::move(templates), &analytics);
        return *windows;
    }
    // Loads the config store (its 2 s delay) and makes the session.
    Game& MakeGame() {
        sdk.Initialize();
        // The manual clock has to cover the delay of the config load, because nothing else moves
        // time forward between Initialize and Create.
        frames.driver.AdvanceSeconds(2.0);
        auto made = Game::Create(sdk, relay, services);
        EXPECT_TRUE(made.Ok()) << made.ErrorMessage();
        game = std::move(made).Value();
        return *game;
    }

    // The first active node called `name` under `from`, at any depth.
    static Engine::UI::Node* FindNode(Engine::UI::Node& from, std::string_view name) {
        // Depth first, a parent before its children and earlier siblings before later ones, so of
        // two nodes with the same name the first in that order wins. Under an inactive node
        // nothing matches, since its descendants aren't active in the hierarchy. Returns null when
        // there is no match.
        if (from.Name() == name && from.ActiveInHierarchy()) return &from;
        for (std::size_t i = 0; i < from.ChildCount(); ++i) {
            if (Engine::UI::Node* found = FindNode(from.Child(i), name)) return found;
        }
        return nullptr;
    }
    // A tap (press, then release one call later) on the centre of the node called `name`.
    void Tap(std::string_view name) {
        Engine::UI::Node* node = FindNode(canvas.Root(), name);
        // A failed assertion here ends only this helper; the calling test goes on.
        ASSERT_NE(node, nullptr) << "no active node " << name;
        // Computed once before the press, so the release comes at the same point even if the press
        // moves the node.
        const auto centre = node->Transform().WorldRect().Center();
        canvas.Events().Process({Engine::UI::PointerInput::Type::Down, 0, centre});
        canvas.Events().Process({Engine::UI::PointerInput::Type::Up, 0, centre});
    }

    // Declared first and so destroyed last: the canvas, the tweens and the relay are attached to
    // its loop, and the services refer to its clock and scheduler.
    Engine::TestFrameContext frames;
    Engine::UI::TweenRunner tweens;
    Engine::UI::ScopedTweenRunner tweenScope{tweens};
    Engine::UI::Canvas canvas;
    Engine::Testing::TempDirectory assets;
    Engine::Resources resources{assets.Path()};
    CountingStore store;
    GameScripts::Testing::RecordingHaptics haptics;
    GameScripts::Testing::RecordingAnalytics analytics;
    // Holds references to the members above, so it must stay below them.
    GameServices services{store, resources, haptics, frames.clock, frames.scheduler, analytics};
    Engine::Event<> quitting;
    Core::MonoEventsBroadcaster relay{quitting};
    GameScripts::Testing::RecordingAudioSource music;
    GameScripts::Testing::RecordingAudioSource sound;
    Audio audio{music, sound, resources, store};
    Core::SDK::SDK sdk{resources};
    WindowArt art;  // no pictures: plain rectangles
    Engine::UI::Node* windowRoot = nullptr;
    // Null until Windows is called; the game below is likewise null until MakeGame. Being last,
    // both are destroyed before the services they use, the game first.
    std::unique_ptr<Core::UI::WindowsController> windows;
    std::unique_ptr<Game> game;
};

}  // namespace GameScripts::UI::Testing
